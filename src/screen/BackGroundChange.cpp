/*
 * Turns the stored "OpenLevel" into a picture index and puts that picture on the object's own
 * sprite and on each side's.
 */
#include "screen/BackGroundChange.h"

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/store.h"

int BackGroundChange::pictureFor(int level) {
    int n = level;
    // Level 47 becomes 47 - 20 * 2 = 7, which is above 5 but not above 10, so picture 1.
    if (n > maxStageBackGround) n -= maxStageBackGround * (n / maxStageBackGround);
    if (n > 15) return 3;
    if (n > 10) return 2;
    if (n > 5) return 1;
    return 0;
}

void BackGroundChange::awake() { show(); }

// The scene sets the sides after creating this behaviour.
void BackGroundChange::onStart() { show(); }

void BackGroundChange::show() {
    const std::size_t picture = std::size_t(pictureFor(engine().store().getInt("OpenLevel")));
    // A list too short for the index leaves its sprite as it was.
    if (picture < backgrounds.size())
        if (auto* sprite = object().get<platform::SpriteRenderer>()) sprite->sprite = backgrounds[picture];
    for (const Side& side : sides)
        if (platform::SpriteRenderer* sprite = side.sprite.get(); sprite && picture < side.pictures.size())
            sprite->sprite = side.pictures[picture];
}
