#include "content/launcherContent.h"

#include "launcher/Button.h"
#include "launcher/ColliderToTheSide.h"
#include "launcher/DrawLine.h"
#include "launcher/LauncherSlot.h"
#include "launcher/LinePoint.h"
#include "launcher/ShootFx.h"
#include "content/playfield.h"
#include "level/Grid.h"
#include "level/creatorBall.h"
#include "level/layers.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/widget.h"

#include <cmath>

namespace content {

namespace {

using platform::Object;
using platform::Vec2;
using platform::Vec3;

// The cannon stands at the bottom centre; its head turns about the ring where it meets the drum,
// and the bubble to be shot sits in its mouth.
constexpr Vec3 kCannonBase{0, -4.85f, 0};
constexpr Vec3 kHeadPivot{0, -4.5f, 0};
constexpr Vec3 kMouthOnHead{0, 0.42f, 0};
// The aim point rides on the head's axis, ahead of the mouth; only its direction matters.
constexpr Vec3 kAimPointOnHead{0, 2.5f, 0};
constexpr float kRecoil = 0.08f;
constexpr float kRecoilTime = 0.25f;
// The next bubble waits to the left of the cannon; the extra slot further out.
constexpr Vec3 kNextSlot{-1.25f, -4.75f, 0};
constexpr Vec3 kFirstSlot{-2.3f, -4.75f, 0};
constexpr Vec3 kSlotPlateBelow{0, -0.12f, 0};
// Between the next bubble and the cannon, low enough to leave the aim to the cannon.
constexpr Vec2 kSwapAt{-0.62f, -5.15f};
constexpr float kSwapSize = 0.55f;  // world units; touchable on a phone
constexpr float kNextTouchSize = 0.7f;
// Side walls: tall solid boxes, moved to the lattice's edges at the start.
constexpr Vec2 kWallSize{1, 30};
constexpr float kWallStartX = 3.9f;
// Dots above this are not shown: the top of the visible field.
constexpr float kEndBarY = 6.2f;
// Enough dots to reach the top of the board from the cannon. After a bounce only the first three
// stay in sight; the rest fade out a second in and only carry the landing scan on.
constexpr int kLineDots = 36;
constexpr int kBounceDots = 24;
constexpr std::size_t kBounceDotsSeen = 3;
constexpr int kDotOrder = 6;  // over the ghost

// The canvas maps its 960 reference pixels onto the camera's 12 world units.
constexpr float kCanvasPixelsPerUnit = 960.0f / (2 * playfield::kCameraHalfHeight);

void buildDot(Object& dot) {
    auto& sprite = dot.add<platform::SpriteRenderer>();
    sprite.sprite = "aimDot";
    sprite.sortingLayer = "MiddleGround";
    sprite.order = kDotOrder;
    sprite.enabled = false;
    dot.add<LinePoint>();
}

Object& sprite(platform::Engine& e, const char* name, const char* picture, Vec3 at, int order,
               Object* parent = nullptr) {
    Object& o = e.create(name, parent);
    o.setPosition(at);
    auto& s = o.add<platform::SpriteRenderer>();
    s.sprite = picture;
    s.order = order;
    return o;
}

Object& slot(platform::Engine& e, const char* name, Vec3 at) {
    Object& o = e.create(name);
    o.setPosition(at);
    o.add<Grid>();
    o.add<LauncherSlot>();
    return o;
}

void buildWall(platform::Engine& e, const char* name, float factor) {
    Object& wall = e.create(name);
    wall.setLayer(layers::Border);
    wall.setPosition(Vec3{factor * kWallStartX, playfield::kCameraY, 0});
    auto& box = wall.add<platform::BoxCollider>();
    box.setSize(kWallSize);
    // The shot comes off at full speed and keeps sliding along nothing.
    box.setRestitution(1);
    box.setFriction(0);
    wall.add<ColliderToTheSide>().factor = factor;
}

void buildSwap(platform::Engine& e) {
    Object& canvasRoot = e.create("CanvasLauncher");
    canvasRoot.add<platform::Canvas>();
    Object& change = e.create("Change", &canvasRoot);
    auto& image = change.add<platform::ImageWidget>();
    image.sprite = "swap";
    image.preserveAspect = true;
    image.setAnchor({0.5f, 0});
    image.size = {kSwapSize * kCanvasPixelsPerUnit, kSwapSize * kCanvasPixelsPerUnit};
    image.setAnchoredPosition(
        {kSwapAt.x * kCanvasPixelsPerUnit, (kSwapAt.y - (playfield::kCameraY - playfield::kCameraHalfHeight)) *
                                               kCanvasPixelsPerUnit});
    // The waiting bubble is part of the control: a tap on it swaps too, and never aims.
    Object& overNext = e.create("NextBubble", &change);
    auto& area = overNext.add<platform::Widget>();
    area.hitTarget = true;
    area.size = {kNextTouchSize * kCanvasPixelsPerUnit, kNextTouchSize * kCanvasPixelsPerUnit};
    area.setAnchoredPosition(Vec2{kNextSlot.x - kSwapAt.x, kNextSlot.y - kSwapAt.y} * kCanvasPixelsPerUnit);
    change.add<platform::Button>();
    change.add<Button>();
}

} // namespace

void registerLauncherTemplates(platform::Resources& resources) {
    resources.registerTemplate("Prefabs/AimDot", buildDot);
}

void buildLauncher(platform::Engine& e) {
    mainscript* controller = e.findFirst<mainscript>(true);
    Object* creator = e.find("Creator");
    creatorBall* builder = creator ? creator->get<creatorBall>() : nullptr;

    Object& current = slot(e, "boxCatapult", kHeadPivot + kMouthOnHead);
    Object& next = slot(e, "boxSecond", kNextSlot);
    Object& first = slot(e, "boxFirst", kFirstSlot);
    current.get<Grid>()->boxSecond = platform::ref(next);
    next.get<Grid>()->boxCatapult = platform::ref(current);
    sprite(e, "Plate", "launcherSlot", kNextSlot + kSlotPlateBelow, -1, &next);
    if (controller) {
        controller->boxCatapult = platform::ref(current);
        controller->boxSecond = platform::ref(next);
        controller->boxFirst = platform::ref(first);
    }

    Object& cannon = sprite(e, "Cannon", "cannonBase", kCannonBase, -2);
    Object& head = sprite(e, "CannonHead", "cannonHead", kHeadPivot, -1, &cannon);
    auto& recoil = head.add<platform::Animator>();
    const Vec3 rest = head.localPosition();
    recoil.addClip({"shoot", kRecoilTime, false, [rest](Object& o, float t) {
                        o.setLocalPosition(rest - Vec3{0, kRecoil * std::sin(platform::kPi * t), 0});
                    }});
    auto& fx = cannon.add<ShootFx>();
    fx.cannon_head = platform::ref(head);
    fx.cannon_animator = platform::ref(recoil);

    Object& aimPoint = e.create("MousePoint", &head);
    aimPoint.setLocalPosition(kAimPointOnHead);
    Object& endBar = e.create("EndBar");
    endBar.setPosition(Vec3{0, kEndBarY, 0});

    Object& aim = e.create("AimLine", &head);
    aim.setLocalPosition(kMouthOnHead);
    auto& polyline = aim.add<platform::LineRenderer>();
    polyline.enabled = false;  // the dots are the line
    auto& line = aim.add<DrawLine>();
    line.pointer = {"Prefabs/AimDot"};
    line.pointers.resize(kLineDots);
    line.pointers2.resize(kBounceDots);
    line.fadeBounceFrom = kBounceDotsSeen;
    line.EndBar = platform::ref(endBar);
    line.MousePoint = platform::ref(aimPoint);
    line.line = platform::ref(polyline);
    // The bubble to be shot rides in the cannon's mouth.
    if (builder) builder->cannon = platform::ref(aim);

    buildWall(e, "LeftWall", -1);
    buildWall(e, "RightWall", 1);
    buildSwap(e);
}

} // namespace content
