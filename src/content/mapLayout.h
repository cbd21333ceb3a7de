#pragma once
// Where things lie on the level map, in world units (y up). The map is a column of themed screens,
// each kScreenHeight tall; the path winds up through them as a sine that crosses the middle at
// every seam, so the screens join whatever their order. Ten levels sit on each screen.
#include "platform/math.h"

#include <cmath>

namespace maplayout {
inline constexpr float kScreenWidth = 8.6f;
inline constexpr float kScreenHeight = 16.0f;
inline constexpr int kLevelsPerScreen = 10;
inline constexpr float kLevelSpacing = kScreenHeight / kLevelsPerScreen;
inline constexpr float kPathAmplitude = 2.0f;
inline constexpr int kPathWiggles = 2;
inline constexpr int kThemes = 5;
inline constexpr float kFirstLevelDrop = 0.0f;
// The map camera's own width: the camera sizer makes the view about 7.96 units wide whatever the
// window's shape, so the screens are a little wider than that.
inline constexpr float kViewWidth = 7.96f;

// The path's offset from the middle at a height on a screen (-kScreenHeight/2 .. +kScreenHeight/2).
inline float pathX(float yOnScreen) {
    const float t = (yOnScreen + kScreenHeight / 2) / kScreenHeight;
    return kPathAmplitude * std::sin(2 * platform::kPi * kPathWiggles * t);
}
// The centre of screen i (0 at the bottom).
inline float screenCentreY(int screen) { return float(screen) * kScreenHeight; }
// Level n's place on the path.
inline platform::Vec2 levelPosition(int level) {
    const int i = level - 1;
    const int screen = i / kLevelsPerScreen, slot = i % kLevelsPerScreen;
    // The first level of a screen stands clear of the bottom of the view.
    const float y = -kScreenHeight / 2 + kLevelSpacing * (float(slot) + 1) - kFirstLevelDrop;
    return {pathX(y), screenCentreY(screen) + y};
}
inline int screensFor(int levels) { return levels < 1 ? 1 : (levels + kLevelsPerScreen - 1) / kLevelsPerScreen; }
} // namespace maplayout

namespace maplayout {
// The path's point at a height anywhere on the map.
inline platform::Vec2 pathAt(float y) {
    const float local = y - kScreenHeight * std::floor((y + kScreenHeight / 2) / kScreenHeight);
    return {pathX(local), y};
}
} // namespace maplayout
