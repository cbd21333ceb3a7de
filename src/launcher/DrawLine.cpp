#include "launcher/DrawLine.h"

#include "platform/runValue.h"
#include "bubble/ball.h"
#include "launcher/LauncherSlot.h"
#include "launcher/LinePoint.h"
#include "level/Grid.h"
#include "launcher/ShootFx.h"
#include "level/ColorBallScript.h"
#include "level/creatorBall.h"
#include "level/layers.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <algorithm>
#include <string>

namespace {
constexpr float kDotScale = 0.1f;
// The bounce is drawn this far at most; the dots run out long before.
constexpr float kBounceLength = 100;
constexpr double kFadeAfter = 1;
// Beyond its dots the line is followed off this many walls at most, over this length in all:
// enough for the steepest aim to reach the top of the board.
constexpr int kScanBounces = 8;
constexpr float kScanReach = 40;
// A new stretch starts just off the wall it left, so the wall is not met again at once.
constexpr float kOffWall = 0.01f;

platform::SpriteRenderer* spriteOf(const platform::Ref<platform::Object>& dot) {
    platform::Object* o = dot.get();
    return o ? o->get<platform::SpriteRenderer>() : nullptr;
}

// Side walls bounce the line; the other borders (the top, the game-over line, the rim of a
// Rounded board) are looked through.
bool isSideWall(const platform::Object& o) {
    return o.layer() == layers::Border && o.name() != "GameOverBorder" && o.name() != "borderForRoundedLevels" &&
           o.name() != "TopBorder";
}
} // namespace

void DrawLine::awake() {
    Instance = this;
    landingBounces.clear();  // class-wide: nothing of the last scene's aim may steer a shot here
}

void DrawLine::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DrawLine::onStart() {
    createDots(pointers, "Pointer_");
    createDots(pointers2, "Pointer2_");
    const platform::Vec2 here = object().position().xy();
    waypoints = {here, here, here};
    GeneratePositionsPoints();
    HidePoints();
    waypoints[0] = here;
    waypoints[1] = here + platform::Vec2{0, 5};
    start(fadeLateBounceDots());
}

void DrawLine::createDots(std::vector<platform::Ref<platform::Object>>& dots, const char* prefix) {
    for (std::size_t i = 0; i < dots.size(); ++i) {
        platform::Object* dot = engine().instantiate(pointer, object().position(), &object());
        if (!dot) return;
        dot->setName(prefix + std::to_string(i));
        dot->setLocalRotation(0);
        if (auto* point = dot->get<LinePoint>()) point->EndBar = EndBar;
        dots[i] = platform::ref(dot);
    }
}

platform::Routine DrawLine::fadeLateBounceDots() {
    co_await platform::wait(kFadeAfter);
    for (std::size_t i = fadeBounceFrom; i < pointers2.size(); ++i)
        if (auto* sprite = spriteOf(pointers2[i])) sprite->color.a = 0;
}

void DrawLine::update() {
    const ShootFx* cannon = ShootFx::instance;
    // Aiming counts only while shots are accepted: no line over a paused or finished game.
    draw = cannon && cannon->isReadyShoot && GamePlay::acceptsShots();
    if (!draw) {
        lastMousePos = {};
        HidePoints();
        // The ghost goes with the line, unless a shot is taking it (let go this frame or on its way).
        const creatorBall* builder = creatorBall::Instance;
        if (builder && !ball::shotOnItsWay() && !engine().input().released())
            if (platform::Object* ghost = builder->ballGPS.get()) ghost->setPosition(platform::Vec3{-999, -999, 0});
        if (platform::LineRenderer* polyline = line.get()) polyline->points.clear();
        return;
    }
    platform::Object* aim = MousePoint.get();
    if (!aim) return;
    // A shot is on its way: the line stays as it was.
    if (mainscript::StopControl) return;
    const platform::Vec3 m = aim->position();
    lastMousePos = {m.x, m.y, 0};
    waypoints[0] = object().position().xy();
    castAim(waypoints[0], (m.xy() - waypoints[0]).normalized());
    if (!startAnim) GeneratePositionsPoints();
    if (platform::LineRenderer* polyline = line.get())
        polyline->points = {platform::Vec3{waypoints[0]}, platform::Vec3{waypoints[1]}, platform::Vec3{waypoints[2]}};
}

void DrawLine::castAim(platform::Vec2 from, platform::Vec2 direction) {
    const platform::Vec2 reach = from + direction * kCastLength;
    // Only walls and bubbles end the line: the cells and probes it crosses are looked at only
    // when nothing ends it.
    const std::uint32_t stops = platform::layerBit(layers::Border) | platform::layerBit(layers::Ball);
    bool crossed = false;
    for (const platform::RaycastHit& hit : engine().physics().lineCast(from, reach, stops)) {
        const platform::Object& o = hit.object();
        if (isSideWall(o)) {
            waypoints[1] = hit.point;
            waypoints[2] = hit.point + platform::Vec2{-direction.x, direction.y} * kBounceLength;
            return;
        }
        // Water gives way to a shot: the line goes on through it.
        if (o.layer() == layers::Ball && !o.hasTag("water")) {
            waypoints[1] = waypoints[2] = hit.point;
            return;
        }
        crossed = true;
    }
    // A line that crosses nothing at all keeps its last end points.
    if (crossed || !engine().physics().lineCast(from, reach).empty()) waypoints[1] = waypoints[2] = reach;
}

Grid* DrawLine::predictLanding(float degrees) {
    ShootFx* fx = ShootFx::instance;
    platform::Object* head = fx ? fx->cannon_head.get() : nullptr;
    platform::Object* aim = MousePoint.get();
    if (!head || !aim) return nullptr;
    // Turn the head for a moment to read where the mouth and the aim point would be.
    const float was = head->localRotation();
    head->setLocalRotation(std::clamp(-degrees, -ShootFx::kMaxTurn, ShootFx::kMaxTurn));
    const platform::Vec2 from = object().position().xy();
    const platform::Vec2 toward = aim->position().xy();
    head->setLocalRotation(was);

    const std::array<platform::Vec2, 3> saved = waypoints;
    castAim(from, (toward - from).normalized());
    std::array<platform::Vec2, 3> path = waypoints;
    path[0] = from;
    waypoints = saved;

    // The dots know the waiting slot and their probe's size.
    const LinePoint* dot = !pointers.empty() && pointers[0] ? pointers[0]->get<LinePoint>() : nullptr;
    platform::Object* waitingSlot = dot ? dot->boxSecond.get() : engine().find("boxSecond");
    const Grid* waiting = waitingSlot ? waitingSlot->get<Grid>() : nullptr;
    const float probe = dot ? dot->radius : LinePoint::maxRadius;
    std::vector<platform::Vec2> spots;
    auto walk = [&](platform::Vec2 a, platform::Vec2 b, std::size_t dots, std::size_t firstLanding) -> int {
        const platform::Vec2 along = (b - a).normalized();
        const float length = platform::distance(a, b);
        spots.clear();
        for (std::size_t i = firstLanding; i < dots; ++i) {
            const float t = float(i) / kDotsPerUnit;
            if (t >= length) break;
            spots.push_back(a + along * t);
        }
        const int hit = LinePoint::firstTouch(engine(), spots, probe, waiting);
        return hit < 0 ? -1 : hit + int(firstLanding);
    };
    const platform::Vec2* segment = nullptr;
    int hit = walk(path[0], path[1], pointers.size(), 2);
    if (hit >= 0) segment = &path[0];
    else if ((hit = walk(path[1], path[2], pointers2.size(), 0)) >= 0) segment = &path[1];
    if (!segment) {
        std::vector<platform::Vec2> bounces;
        const auto beyond = endOfDots(path, bounces);
        const std::optional<platform::Vec2> spot =
            beyond ? scanOn(beyond->first, beyond->second, probe, waiting, bounces) : std::nullopt;
        return spot ? LinePoint::freeCellAt(engine(), *spot) : nullptr;
    }
    const platform::Vec2 along = (segment[1] - segment[0]).normalized();
    return LinePoint::freeCellAt(engine(), segment[0] + along * (float(hit) / kDotsPerUnit));
}

void DrawLine::HidePoints() {
    if (!engine().config().shown) return;
    for (auto* dots : {&pointers, &pointers2})
        for (const auto& dot : *dots)
            if (auto* sprite = spriteOf(dot)) sprite->enabled = false;
}

void DrawLine::GeneratePositionsPoints() {
    const ball* shot = LauncherSlot::currentBall();
    if (shot) col = platform::Color::white();
    HidePoints();
    positionScanBall = -1;
    scanInBounce = false;
    placeSegment(pointers, waypoints[0], waypoints[1], false);
    placeSegment(pointers2, waypoints[1], waypoints[2], true);

    creatorBall* builder = creatorBall::Instance;
    if (!builder || builder->prevScanMesh) return;  // a shot is on its way: keep its prediction
    if (positionScanBall == -1) {
        // The dots ran out first: the shot flies on, and the landing is looked for as far as it goes.
        const LinePoint* probe = !pointers.empty() && pointers[0] ? pointers[0]->get<LinePoint>() : nullptr;
        const platform::Object* waitingSlot = probe ? probe->boxSecond.get() : nullptr;
        std::vector<platform::Vec2> bounces;
        const std::optional<std::pair<platform::Vec2, platform::Vec2>> beyond = endOfDots(waypoints, bounces);
        const std::optional<platform::Vec2> spot =
            beyond ? scanOn(beyond->first, beyond->second, probe ? probe->radius : LinePoint::maxRadius,
                            waitingSlot ? waitingSlot->get<Grid>() : nullptr, bounces)
                   : std::nullopt;
        if (!spot) {
            builder->ResetScan();
            landingBounces.clear();
        } else if (LinePoint::placeLandingAt(engine(), *spot)) {
            landingBounces = std::move(bounces);
        }
        return;
    }
    const auto& scanned = scanInBounce ? pointers2 : pointers;
    landingBounces.clear();
    platform::Object* dot = scanned[std::size_t(positionScanBall)].get();
    auto* point = dot ? dot->get<LinePoint>() : nullptr;
    // The line meets the board where no cell could hold the shot: no landing is shown, nor is one
    // left over from an earlier aim.
    if (!point || !point->ScanMeshPlaceBall()) builder->ResetScan();
    else if (scanInBounce) landingBounces.push_back(waypoints[1]);
}

std::optional<std::pair<platform::Vec2, platform::Vec2>>
DrawLine::endOfDots(const std::array<platform::Vec2, 3>& path, std::vector<platform::Vec2>& bounces) const {
    const platform::Vec2 first = (path[1] - path[0]).normalized();
    const float firstReach = float(pointers.size()) / kDotsPerUnit;
    if (platform::distance(path[0], path[1]) > firstReach)
        return std::pair{path[0] + first * firstReach, first};
    // The line ended on a bubble, or where its cast gave up: nothing lies beyond.
    if (path[1] == path[2]) return std::nullopt;
    const platform::Vec2 second = (path[2] - path[1]).normalized();
    bounces.push_back(path[1]);
    const float secondReach =
        std::min(float(pointers2.size()) / kDotsPerUnit, platform::distance(path[1], path[2]));
    return std::pair{path[1] + second * secondReach, second};
}

std::optional<platform::Vec2> DrawLine::scanOn(platform::Vec2 from, platform::Vec2 direction, float probe,
                                               const Grid* waiting, std::vector<platform::Vec2>& bounces) {
    constexpr float step = 1 / kDotsPerUnit;
    float left = kScanReach;
    for (int walls = 0; walls <= kScanBounces && left > 0; ++walls) {
        float length = left;
        std::optional<platform::Vec2> wall;
        for (const platform::RaycastHit& hit :
             engine().physics().lineCast(from, from + direction * left, platform::layerBit(layers::Border)))
            if (isSideWall(hit.object())) {
                wall = hit.point;
                length = hit.distance;
                break;
            }
        std::vector<platform::Vec2> spots;
        for (float t = 0; t < length; t += step) spots.push_back(from + direction * t);
        if (const int hit = LinePoint::firstTouch(engine(), spots, probe, waiting); hit >= 0)
            return spots[std::size_t(hit)];
        if (!wall) return std::nullopt;
        left -= length;
        bounces.push_back(*wall);
        direction.x = -direction.x;
        from = *wall + direction * kOffWall;
    }
    return std::nullopt;
}

void DrawLine::placeSegment(std::vector<platform::Ref<platform::Object>>& dots, platform::Vec2 from,
                            platform::Vec2 to, bool bounce) {
    const ball* shot = LauncherSlot::currentBall();
    const ColorBallScript* look = shot ? shot->appearance() : nullptr;
    const platform::Object* bar = EndBar.get();
    const platform::Vec2 along = (to - from).normalized();
    const float length = platform::distance(from, to);
    LinePoint* previous = nullptr;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        const float t = float(i) / kDotsPerUnit;
        platform::Object* dot = dots[i].get();
        if (t >= length || !dot) continue;
        auto* sprite = dot->get<platform::SpriteRenderer>();
        auto* point = dot->get<LinePoint>();
        if (!sprite || !point) continue;
        const platform::Vec2 at = from + along * t;
        sprite->enabled = true;
        dot->setPosition(platform::Vec3{at, dot->position().z});
        dot->setLocalScale({kDotScale, kDotScale, 1});
        dot->setActive(!bar || at.y < bar->position().y);
        // The dots show the bubble about to be shot.
        if (look && look->face()) sprite->sprite = look->face()->sprite;
        sprite->color.r = col.r;
        sprite->color.g = col.g;
        sprite->color.b = col.b;
        point->startPoint = point->nextPoint = at;
        if (previous) previous->nextPoint = at;
        previous = point;

        const bool touches = point->ScanBall();
        const int index = int(i);
        if (!bounce) {
            // The first two dots sit in the cannon's mouth, on the bubble being shot: never a landing.
            if (touches && index >= 2 && positionScanBall == -1) positionScanBall = index;
            if (positionScanBall != -1 && index > positionScanBall) sprite->enabled = false;
        } else {
            if (touches && positionScanBall == -1) {
                positionScanBall = index;
                scanInBounce = true;
            }
            if (positionScanBall != -1) sprite->enabled = false;
        }
    }
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local DrawLine* DrawLine::Instance =
    platform::runValue<DrawLine*>(nullptr, []() -> auto& { return Instance; });
thread_local std::array<platform::Vec2, 3> DrawLine::waypoints =
    platform::runValue<std::array<platform::Vec2, 3>>({}, []() -> auto& { return waypoints; });
thread_local std::vector<platform::Vec2> DrawLine::landingBounces =
    platform::runValue<std::vector<platform::Vec2>>({}, []() -> auto& { return landingBounces; });
