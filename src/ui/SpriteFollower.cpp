/*
 * On each update, passes the source renderer's sprite to the follower if both exist.
 */
#include "ui/SpriteFollower.h"

#include "platform/render.h"
#include "ui/picture.h"

void SpriteFollower::update() {
    platform::Object* from = source.get();
    platform::Object* to = follower.get();
    auto* r = from ? from->get<platform::SpriteRenderer>() : nullptr;
    if (r && to) setPicture(*to, r->sprite);
}
