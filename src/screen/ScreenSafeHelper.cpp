/*
 * Moves a widget clear of the parts of the screen lost to notches, down for tallScreen and left
 * for wideScreen. awake records the scene position before the first Fit, and each Fit starts from
 * that position, so repeated fits do not add up. update fits again when the screen size or the
 * safe area changes.
 */
#include "screen/ScreenSafeHelper.h"

#include "platform/engine.h"
#include "platform/widget.h"

#include <algorithm>
#include <string>

void ScreenSafeHelper::awake() {
    originPosition = object().localPosition().xy();
    const platform::Input& in = engine().input();
    const platform::Rect a = in.safeArea();
    engine().log("Width : " + std::to_string(in.screenWidth()) + " - Height: " + std::to_string(in.screenHeight()));
    engine().log("Safe Area Width : " + std::to_string(int(a.width)) + " - Height: " + std::to_string(int(a.height)));
    Fit();
}

// A difference of zero or less becomes 1, so the shift is neither divided by zero nor turned
// around.
float ScreenSafeHelper::divisor() const {
    const float d = ratio - addDistanceAndroid;
    return d > 0 ? d : 1;
}

// The safe area is in screen pixels; the widget moves in reference pixels of its canvas.
namespace {
// The floor keeps a zero scale out of the division; without a widget, pixels count one to one.
float canvasScale(const platform::Object& o) {
    const platform::Widget* w = o.get<platform::Widget>();
    return w ? std::max(w->frame().scale.y, 1e-3f) : 1.0f;
}
} // namespace

platform::Vec2 ScreenSafeHelper::GetTallScreenSafe() const {
    const platform::Input& in = engine().input();
    // Only what the notch takes from the top: a cut-out at the bottom leaves a top bar in place.
    const platform::Rect a = in.safeArea();
    // Zero or negative: on a screen 2400 high whose safe area ends at 2300 this is -100, and a
    // canvas scale of 2 with a divisor of 1 moves the widget down 50.
    const float lack = (a.y + a.height) - float(in.screenHeight());
    return {originPosition.x, originPosition.y + lack / canvasScale(object()) / divisor()};
}

platform::Vec2 ScreenSafeHelper::GetWideScreenSafe() const {
    const platform::Input& in = engine().input();
    // Counts the width lost on both sides together.
    const float lack = in.safeArea().width - float(in.screenWidth());
    return {originPosition.x + lack / canvasScale(object()) / divisor(), originPosition.y};
}

void ScreenSafeHelper::Fit() {
    const platform::Input& in = engine().input();
    m_fittedWidth = in.screenWidth();
    m_fittedHeight = in.screenHeight();
    m_fittedArea = in.safeArea();
    platform::Vec2 p = originPosition;
    if (tallScreen) p.y = GetTallScreenSafe().y;
    if (wideScreen) p.x = GetWideScreenSafe().x;
    object().setLocalPosition({p.x, p.y, object().localPosition().z});
}

void ScreenSafeHelper::update() {
    const platform::Input& in = engine().input();
    if (in.screenWidth() != m_fittedWidth || in.screenHeight() != m_fittedHeight || !(in.safeArea() == m_fittedArea)) Fit();
}
