#include "creatures/Rain.h"

#include "platform/engine.h"

#include <cmath>

void Rain::onEnable() { place(); }

void Rain::fixedUpdate() { place(); }

void Rain::place() {
    const double scrolled = engine().time().time() * double(speed);
    m_offset = float(scrolled - std::floor(scrolled));
    // The first tile starts one height up, so the column covers the screen at every offset.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (platform::Object* tile = tiles[i].get())
            tile->setLocalPosition({0, (float(i) - 1 - m_offset) * tileHeight, tile->localPosition().z});
}
