#pragma once
// The rendering model: what is drawn, not how. Backends draw it; headless keeps the data only.
// Drawing order: sorting layer (Engine sorting layer list), then order, then creation order.
#include "platform/behaviour.h"
#include "platform/math.h"

#include <string>
#include <vector>

namespace platform {

class SpriteRenderer final : public Component {
public:
    std::string sprite;  // a name in the sprite library; empty draws nothing
    Color color = Color::white();
    std::string sortingLayer = "Default";
    int order = 0;
    bool flipX = false;
    bool flipY = false;
    bool enabled = true;
};

// A polyline through points (world space, or the object's space when worldSpace is false).
class LineRenderer final : public Component {
public:
    std::vector<Vec3> points;
    float width = 0.05f;
    Color color = Color::white();
    std::string sortingLayer = "Default";
    int order = 0;
    bool worldSpace = true;
    bool enabled = true;
};

} // namespace platform
