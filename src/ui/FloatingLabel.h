#pragma once
// A score label that floats up from where points were earned and fades out. It lives under a
// canvas but stands over a world point: it places itself there each frame. A new label steps
// down out of the way of the labels still rising and of the banners it would hide behind, so
// that every one can be read.
#include "platform/behaviour.h"
#include "platform/input.h"
#include "platform/math.h"

#include <string>
#include <vector>

class FloatingLabel final : public platform::Behaviour {
public:
    platform::Vec2 worldAt;
    float rise = 70;   // reference pixels over its life
    float life = 1;    // seconds
    // Widgets under "Canvas" (paths) drawn over the labels: a label keeps clear of them while shown.
    std::vector<std::string> avoid;

    // Where its letters stand now, in screen pixels (about: the width of its digits, not its rect).
    platform::Rect footprint() const;

private:
    void awake() override;
    void update() override;
    void place();
    platform::Vec2 anchorAt(float lift) const;
    float m_age = 0;
    float m_drop = 0;  // reference pixels below its point, chosen once
    bool m_placed = false;
};
