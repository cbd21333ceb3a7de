#pragma once
// Shows a sprite on whichever picture an object has: its sprite renderer, its image, or both.
#include "platform/object.h"
#include "platform/render.h"
#include "platform/widget.h"

#include <string>

inline void setPicture(platform::Object& o, const std::string& sprite) {
    if (auto* r = o.get<platform::SpriteRenderer>()) r->sprite = sprite;
    if (auto* image = o.get<platform::ImageWidget>()) image->sprite = sprite;
}
