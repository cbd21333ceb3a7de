#pragma once
// The orthographic camera: it shows `halfHeight` world units above and below its position, and as
// much across as the screen's aspect allows.
#include "platform/behaviour.h"
#include "platform/input.h"

namespace platform {

class Camera final : public Component {
public:
    float halfHeight = 5;
    Color background = Color::hex(0x1b2a49);

    Vec2 screenToWorld(Vec2 screen, int screenWidth, int screenHeight) const;
    Vec2 worldToScreen(Vec2 world, int screenWidth, int screenHeight) const;
    float halfWidth(int screenWidth, int screenHeight) const {
        return screenHeight > 0 ? halfHeight * float(screenWidth) / float(screenHeight) : halfHeight;
    }
};

} // namespace platform
