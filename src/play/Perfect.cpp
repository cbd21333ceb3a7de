/*
 * Draws a random picture on every enable and lets a routine switch the object off again; an empty
 * list leaves the sprite as it was.
 */
#include "play/Perfect.h"

#include "platform/engine.h"
#include "platform/widget.h"

namespace {
constexpr double kShown = 2;
}

void Perfect::onEnable() {
    if (!images.empty())
        if (auto* image = object().get<platform::ImageWidget>())
            image->sprite = images[std::size_t(engine().random().range(0, int(images.size())))];
    start(hideLater());
}

platform::Routine Perfect::hideLater() {
    co_await platform::wait(kShown);
    object().setActive(false);
}
