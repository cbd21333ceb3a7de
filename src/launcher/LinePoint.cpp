#include "launcher/LinePoint.h"

#include "bubble/ball.h"
#include "launcher/DrawLine.h"
#include "launcher/LauncherSlot.h"
#include "level/ColorBallScript.h"
#include "level/Grid.h"
#include "level/LevelData.h"
#include "level/creatorBall.h"
#include "level/layers.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <algorithm>

namespace {
// Cells this close to the dot are candidates for the landing.
constexpr float kCellProbe = 0.15f;
// Pitches from a dot on a side wall to the free cell under a full outer column.
constexpr float kOffLatticeReach = 2;

bool isWater(const ball& b) {
    const ColorBallScript* look = b.appearance();
    return look && look->mainColor == BallColor::water;
}

// Water gives way to the shot, which pops it on the way in: its cell is as good as free. A cell
// past the walls is no landing, free or not.
Grid* nearestFreeCell(platform::Engine& engine, platform::Vec2 at, float reach) {
    const creatorBall* builder = creatorBall::Instance;
    auto isFree = [builder](const platform::Collider& c) {
        const Grid* g = c.object().get<Grid>();
        return g && (!g->busy || isWater(*g->busy)) && (!builder || builder->inField(c.object()));
    };
    platform::Collider* free = engine.physics().nearestOverlap(at, reach, platform::layerBit(layers::Mesh), isFree);
    return free ? free->object().get<Grid>() : nullptr;
}

bool waterNear(platform::Engine& engine, platform::Vec2 at, float reach) {
    const unsigned probes = platform::layerBit(layers::BallSearch);
    for (platform::Collider* c : engine.physics().overlapCircle(at, reach, probes))
        if (const platform::Object* owner = c->object().parent())
            if (const ball* b = owner->get<ball>(); b && isWater(*b)) return true;
    return false;
}

bool atTopBorder(platform::Engine& engine, platform::Vec2 at) {
    if (LevelData::mode == ModeGame::Rounded) return false;
    const unsigned borders = platform::layerBit(layers::Border);
    for (platform::Collider* c : engine.physics().overlapCircle(at, LinePoint::maxRadius, borders))
        if (c->object().name() == "TopBorder") return true;
    return false;
}
// What can stop the line: a bubble's probe, or the top border of a board that has one. Of those
// the probe touches, the nearest decides.
bool stopsTheLine(const platform::Collider& c) {
    const platform::Object& o = c.object();
    if (o.layer() == layers::BallSearch) {
        const platform::Object* owner = o.parent();
        return owner && owner->get<ball>();
    }
    return o.name() == "TopBorder" && LevelData::mode != ModeGame::Rounded;
}
constexpr unsigned kStopLayers = platform::layerBit(layers::BallSearch) | platform::layerBit(layers::Border);

// Whether something that stops the line could lie anywhere in the circle: with nothing there,
// touchesAt() is false at every point whose probe the circle holds, since a query finds
// everything a smaller circle inside it finds.
bool mayStopWithin(platform::Engine& engine, platform::Vec2 centre, float radius) {
    return engine.physics().anyOverlap(centre, radius, kStopLayers, stopsTheLine);
}

// Far more than the rounding of a query's distances, far less than a probe.
constexpr float kHoldSlack = 1e-3f;
// Points asked about at once: a circle over more finds so much of the board that it costs more
// than it saves.
constexpr std::size_t kPointsAtOnce = 4;
} // namespace

int LinePoint::firstTouch(platform::Engine& engine, const std::vector<platform::Vec2>& points, float probeRadius,
                          const Grid* waiting) {
    for (std::size_t from = 0; from < points.size(); from += kPointsAtOnce) {
        const std::size_t to = std::min(points.size(), from + kPointsAtOnce);
        if (to - from > 1) {
            const platform::Vec2 centre = (points[from] + points[to - 1]) * 0.5f;
            float reach = 0;
            for (std::size_t i = from; i < to; ++i) reach = std::max(reach, platform::distance(centre, points[i]));
            if (!mayStopWithin(engine, centre, reach + probeRadius + kHoldSlack)) continue;
        }
        for (std::size_t i = from; i < to; ++i)
            if (touchesAt(engine, points[i], probeRadius, waiting)) return int(i);
    }
    return -1;
}

void LinePoint::onStart() {
    object().setPosition(platform::Vec3{DrawLine::waypoints[0], object().position().z});
    radius = maxRadius;
    // The play controller holds the one waiting slot of the scene: searching the whole scene for
    // it, dot after dot, would cost more the deeper the board.
    platform::Object* slot = mainscript::Instance ? mainscript::Instance->boxSecond.get() : nullptr;
    boxSecond = platform::ref(slot && slot->activeInHierarchy() ? slot : engine().find("boxSecond"));
}

void LinePoint::update() {
    if (!engine().config().shown) return;  // the creep only shows
    auto* sprite = object().get<platform::SpriteRenderer>();
    if (startPoint == nextPoint) {
        if (sprite) sprite->enabled = false;
        return;
    }
    const platform::Vec2 span = nextPoint - startPoint;
    const float length = span.length();
    m_travelled += speed * engine().time().deltaTime();
    if (m_travelled >= length) {
        m_travelled = std::fmod(m_travelled, length);
        nextWayPoint = 0;
    }
    const platform::Vec2 at = startPoint + span * (m_travelled / length);
    object().setPosition(platform::Vec3{at, object().position().z});
    if (platform::Object* bar = EndBar.get()) object().setActive(at.y < bar->position().y);
}

bool LinePoint::touchesAt(platform::Engine& engine, platform::Vec2 at, float probeRadius, const Grid* waiting,
                          bool* topBorder) {
    platform::Collider* c = engine.physics().nearestOverlap(at, probeRadius, kStopLayers, stopsTheLine);
    if (!c) return false;
    platform::Object& o = c->object();
    if (o.layer() == layers::BallSearch) {
        ball* b = o.parent()->get<ball>();
        if (waiting && waiting->busy.is(b)) return false;
        // Water gives way to a shot, so the line looks past it.
        if (isWater(*b)) return false;
        return !b->Destroyed();
    }
    if (topBorder) *topBorder = true;
    return true;
}


Grid* LinePoint::freeCellAt(platform::Engine& engine, platform::Vec2 at) {
    if (Grid* g = nearestFreeCell(engine, at, kCellProbe)) return g;
    // A dot that meets the top border may stop up to a probe's reach above the top row, between
    // its cells, one that has looked through water stops in or beyond the water's cell, and one that
    // meets a bubble in the outer column as the line comes off a wall stops past the column's
    // middle: the shot still lands in the free cell nearest to it.
    const creatorBall* builder = creatorBall::Instance;
    const mainscript* m = mainscript::Instance;
    const bool pastSide = m && (at.x < m->leftBorder || at.x > m->rightBorder);
    if (!builder) return nullptr;
    if (atTopBorder(engine, at) || waterNear(engine, at, builder->box_width) || pastSide)
        if (Grid* g = nearestFreeCell(engine, at, builder->box_width)) return g;
    // A dot on the wall beside a full outer column (a long line meets it so) has the free cell below
    // the column further off.
    return pastSide ? nearestFreeCell(engine, at, kOffLatticeReach * builder->box_width) : nullptr;
}

bool LinePoint::ScanBall() {
    platform::Object* waitingSlot = boxSecond.get();
    bool topBorder = false;
    const bool touches =
        touchesAt(engine(), object().position().xy(), radius, waitingSlot ? waitingSlot->get<Grid>() : nullptr, &topBorder);
    if (topBorder)
        if (creatorBall* builder = creatorBall::Instance) builder->topBorderBall = true;
    return touches;
}

bool LinePoint::ScanMeshPlaceBall() { return placeLandingAt(engine(), object().position().xy()); }

bool LinePoint::placeLandingAt(platform::Engine& engine, platform::Vec2 at) {
    creatorBall* builder = creatorBall::Instance;
    if (!builder) return false;
    Grid* landing = freeCellAt(engine, at);
    if (!landing) return false;
    builder->targetBall = platform::ref(landing->object());
    platform::Object* ghost = builder->ballGPS.get();
    if (ball* shot = LauncherSlot::currentBall()) {
        shot->stopBallNearTarget = true;
        if (ColorBallScript* look = shot->appearance(); look && ghost)
            if (auto* ghostFace = ghost->get<platform::SpriteRenderer>(); ghostFace && look->face())
                ghostFace->sprite = look->face()->sprite;
    }
    if (ghost) ghost->setPosition(landing->object().position());
    return true;
}
