#pragma once
// Widgets: the screen-space interface under a root object carrying a Canvas ("Canvas").
//
// Sizes and positions are in reference pixels of the canvas (540 x 960 unless set); the canvas
// scale turns them into screen pixels, so a layout keeps its proportions in every window. A
// widget's anchored position is its object's local position (x, y), so tweens move widgets too, and
// its object's local scale grows or shrinks it (and its children) about its pivot.
//
// Drawing order is sibling order, depth first: a parent is drawn before its children and a later
// sibling over an earlier one. Canvases are drawn by sortOrder, over the world. Inactive objects
// are neither drawn nor hit.
#include "platform/behaviour.h"
#include "platform/event.h"
#include "platform/input.h"

#include <string>
#include <vector>

namespace platform {

class Canvas final : public Component {
public:
    Vec2 referenceResolution{540, 960};
    // 0 follows the width, 1 the height; between them the scale is a geometric blend.
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    float scaleFactor(int screenWidth, int screenHeight) const;
};

// Where a widget lies on the screen, and how many screen pixels one reference pixel is there.
struct WidgetFrame {
    Rect rect;
    Vec2 scale{1, 1};
};

// A plain widget draws nothing: it places and groups its children.
class Widget : public Component {
public:
    // Anchors in the parent's rect, 0..1 from its bottom left. Equal anchors pin the pivot to a
    // point; apart, the widget stretches with the parent and `size` is added to the stretch.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};  // of the widget's own rect, 0..1 from its bottom left
    Vec2 size{100, 100};     // reference pixels
    // Whether the pointer over it counts as over the interface (and can press a button).
    bool hitTarget = false;

    void setAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
    Vec2 anchoredPosition() const { return object().localPosition().xy(); }
    void setAnchoredPosition(Vec2 p);

    // Its place inside a parent's frame; the parent chain is not consulted.
    WidgetFrame layout(const WidgetFrame& parent) const;
    // Its place on the screen now, through the parent chain up to the canvas.
    WidgetFrame frame() const;
    Rect screenRect() const { return frame().rect; }
};

class ImageWidget final : public Widget {
public:
    ImageWidget() { hitTarget = true; }
    std::string sprite;  // empty: a plain rectangle of the colour
    Color color = Color::white();
    // Horizontal fill from the left: only that fraction of the picture is drawn.
    bool filled = false;
    float fillAmount = 1;
    bool preserveAspect = false;  // fit the sprite inside the rect instead of stretching it
};

enum class HAlign : int { Left = 0, Center = 1, Right = 2 };
enum class VAlign : int { Top = 0, Middle = 1, Bottom = 2 };

class Text final : public Widget {
public:
    std::string text;  // UTF-8; "\n" breaks lines
    float fontSize = 28;  // reference pixels
    Color color = Color::white();
    bool bold = false;
    HAlign align = HAlign::Center;
    VAlign verticalAlign = VAlign::Middle;
    float outlineWidth = 0;  // reference pixels; 0: none
    Color outlineColor = Color::black();
    bool shadow = false;
    Vec2 shadowOffset{2, -2};  // reference pixels
    Color shadowColor = Color::hex(0x000000, 0.5f);
};

// A button on a widget (its hit area is the widget under the pointer, or a child of it).
// Press over it, release anywhere: onPress, then onRelease; released over it too: onClick.
class Button final : public Behaviour {
public:
    Event<> onClick;
    Event<> onPress;
    Event<> onRelease;
    bool interactable = true;
    // Presses before this moment of the game's time are ignored (a window that has just opened).
    double pressableFrom = 0;
    Color pressedColor = Color{0.75f, 0.75f, 0.75f, 1};
    Color disabledColor = Color{0.6f, 0.6f, 0.6f, 0.7f};

    bool isPressed() const { return m_pressed; }
    // Multiplies the colours of the button's widget and its children: its pressed look.
    Color tint() const;

private:
    friend class WidgetInput;
    void onDisable() override { m_pressed = false; }
    bool m_pressed = false;
};

// Active canvases in drawing order.
std::vector<Canvas*> canvasesInDrawOrder(const Engine& engine);
WidgetFrame canvasFrame(const Canvas& canvas, int screenWidth, int screenHeight);
// The top-most active hit target under a screen point, or nullptr.
Widget* widgetAt(const Engine& engine, Vec2 screen);
// The button a widget belongs to: its own, or the nearest one above it under the canvas.
Button* buttonOf(Widget* widget);

// Engine side: turns the sampled pointer into button events, once a frame after input.
class WidgetInput {
public:
    void dispatch(Engine& engine);

private:
    Ref<Button> m_pressed;
};

} // namespace platform
