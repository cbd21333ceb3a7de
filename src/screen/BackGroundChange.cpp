/*
 * Picks the play backdrop once, at awake, from the level number stored under "OpenLevel".
 */
#include "screen/BackGroundChange.h"

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/store.h"

// Level 27 becomes 7 and shows picture 1.
int BackGroundChange::pictureFor(int level) {
    int n = level;
    if (n > maxStageBackGround) n -= maxStageBackGround * (n / maxStageBackGround);
    if (n > 15) return 3;
    if (n > 10) return 2;
    if (n > 5) return 1;
    return 0;
}

void BackGroundChange::awake() {
    const int picture = pictureFor(engine().store().getInt("OpenLevel"));
    // With too few pictures the sprite set in the scene stays.
    if (std::size_t(picture) >= backgrounds.size()) return;
    if (auto* sprite = object().get<platform::SpriteRenderer>()) sprite->sprite = backgrounds[std::size_t(picture)];
}
