#include "play/TargetStarCustom.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "screen/PlayFieldFit.h"

void TargetStarCustom::update() {
    const platform::Vec3 p = object().localPosition();
    // In the top bar's strip, which a taller window lifts above the field.
    const platform::Camera* camera = engine().mainCamera();
    const PlayFieldFit* fit = camera ? camera->object().get<PlayFieldFit>() : nullptr;
    object().setLocalPosition({p.x, height + (fit ? fit->roomAbove() : 0), p.z});
}
