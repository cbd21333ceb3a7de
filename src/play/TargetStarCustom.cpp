/*
 * Resets the local y to height every frame, leaving x and z alone.
 */
#include "play/TargetStarCustom.h"

void TargetStarCustom::update() {
    const platform::Vec3 p = object().localPosition();
    object().setLocalPosition({p.x, height, p.z});
}
