// The play controller's sweep of detached bubbles: everything no anchor reaches any more falls, and
// goal items fly to the goal instead.
#include "play/mainscript.h"

#include "bubble/ball.h"
#include "creatures/ThunderParticleMove.h"
#include "level/BallMeshRegister.h"
#include "level/ColorBallScript.h"
#include "level/Grid.h"
#include "level/creatorBall.h"
#include "level/lattice.h"
#include "level/layers.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {
// A sweep repeats after a falling fire or thunder bubble blasts; a board has at most 770 bubbles,
// so this many rounds can only mean a fault.
constexpr int kMaxSweepRounds = 800;

// A bubble touching the ceiling hangs even with no neighbour left; only a Vertical level's goal
// bubbles there (special) leave the board when they are alone.
bool hangsFromLine(const ball& b) {
    return b.isTopBorder && LevelData::mode != ModeGame::Rounded && !b.ballSpecial();
}

bool goingAway(const platform::Object& o) {
    for (const platform::Object* p = &o; p; p = p->parent())
        if (p->removing()) return true;
    return false;
}

} // namespace

namespace sweep {
// What hangs from the anchors, worked out over the lattice: a bubble's neighbours can only be in
// the eight cells around its own, so a sweep needs no circle query per bubble. The answer must be
// the one the queries would give: a bubble off the lattice (a large panda between its cells) is
// weighed against every other, and the lattice declines (the sweep then asks the physics) when a
// bubble the queries could find sits in a body, or a pair is too close to the search circle's
// edge to call without the physics' own arithmetic.
class LatticeReach {
public:
    // Reads the board; `shapes` keeps what it read of each object for the next sweep.
    bool build(platform::Engine& engine, const creatorBall& builder, float radius, std::vector<mainscript::SweepShape>& shapes);
    // Every bubble reached from the anchors by stepping from a bubble to one its search circle
    // finds, into reached(); false, with reached() undefined, when a pair is too close to call.
    bool reach(const std::vector<ball*>& anchors);
    const std::vector<ball*>& reached() const { return m_reached; }

private:
    static constexpr int kRows = creatorBall::rows + 1;
    static constexpr int kColumns = creatorBall::columns;
    static constexpr int kPoints = kRows * kColumns;
    // A resting bubble stands this close to its cell's centre; farther, it is off the lattice.
    static constexpr float kOffCell = 0.05f;
    // Far more than rounding, far less than the gaps between near and far neighbours.
    static constexpr float kMargin = 0.02f;
    static constexpr float kSkin = 0.01f;  // the physics' polygon skin: a box reaches this far out
    static constexpr float kHair = 1e-4f;  // far more than the rounding of one distance
    static constexpr std::size_t kMostStrays = 32;
    struct Node {
        ball* b = nullptr;
        platform::Vec2 at;
        float inner = 0;  // a point nearer than this plus the search radius finds the bubble for sure
        float outer = 0;  // a point farther than this plus the search radius never does
        platform::Vec2 half;  // the box's half size, zero without one
        float circle = -1;    // the circle's radius, negative without one
        bool seen = false;
    };
    // Whether the search circle of `from` finds `to`; false in `decided` when too close to call.
    bool finds(const Node& from, const Node& to, bool& decided) const;
    static mainscript::SweepShape readShape(platform::Object& o);
    int pointOf(platform::Vec2 at) const;  // the lattice point within kOffCell, or -1
    int nodeOf(const ball& b) const;       // its node, or -1 when queries cannot find it
    Node& node(int id) { return const_cast<Node&>(std::as_const(*this).node(id)); }
    const Node& node(int id) const {
        return id < kPoints ? m_nodes[std::size_t(m_pointNode[std::size_t(id)])] : m_strays[std::size_t(id - kPoints)];
    }
    bool occupied(int point) const { return m_pointNode[std::size_t(point)] >= 0; }
    // Calls visit(id) for every bubble the search circle of node `id` may find, itself excluded.
    template <class F> void forEachCandidate(int id, F&& visit);

    // By lattice point, row by row: the place of its bubble in m_nodes, or -1. Small to clear.
    std::vector<int> m_pointNode;
    std::vector<Node> m_nodes;
    std::vector<Node> m_strays;  // findable bubbles off the lattice
    std::vector<int> m_occupied;
    // Kept from sweep to sweep with their storage.
    std::vector<int> m_open;
    std::vector<ball*> m_reached;
    float m_radius = 0;
    // The lattice in world space: row 0 and row 1 start at m_even and m_odd, columns step by
    // m_column, and two rows down by m_twoRows.
    platform::Vec2 m_even, m_odd, m_column, m_twoRows;
    float m_toRow = 0, m_toColumn = 0;  // from the cross and dot products with m_column to rows and columns
};

bool LatticeReach::build(platform::Engine& engine, const creatorBall& builder, float radius,
                         std::vector<mainscript::SweepShape>& shapes) {
    m_radius = radius;
    const Grid* cells[] = {builder.matrixGrid[0][0].get(), builder.matrixGrid[0][1].get(),
                           builder.matrixGrid[1][0].get(), builder.matrixGrid[2][0].get()};
    for (const Grid* g : cells)
        if (!g) return false;
    m_even = cells[0]->object().position().xy();
    m_column = cells[1]->object().position().xy() - m_even;
    m_odd = cells[2]->object().position().xy();
    m_twoRows = cells[3]->object().position().xy() - m_even;
    // A hexagonal lattice: a cell and its neighbours in the next row make triangles of equal sides.
    const float pitch = m_column.length();
    const float down = platform::distance(m_even, m_odd);
    const float aside = std::min(platform::distance(m_odd, m_even + m_column), platform::distance(m_odd, m_even - m_column));
    const float tolerance = 1e-3f * pitch;
    if (pitch <= 0 || std::abs(down - pitch) > tolerance || std::abs(aside - pitch) > tolerance ||
        std::abs(m_twoRows.length() - std::sqrt(3.0f) * pitch) > tolerance)
        return false;

    m_pointNode.assign(std::size_t(kPoints), -1);
    m_nodes.clear();
    m_strays.clear();
    m_occupied.clear();
    engine.physics().syncTransforms();  // as a query would, so inWorld() tells what it would find
    // Lattice points beyond the eight around a point are at least sqrt(3) pitches away, so a
    // bubble on a point no farther than this from its edge is found only from those eight.
    const float onLatticeReach = std::sqrt(3.0f) * pitch - 2 * kOffCell - radius - kMargin;
    const std::vector<platform::Object*>& objects = engine.objectsOnLayer(layers::Ball);
    shapes.resize(objects.size());
    m_nodes.reserve(objects.size());
    m_toRow = 2 / platform::cross(m_column, m_twoRows);
    m_toColumn = 1 / m_column.lengthSquared();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        platform::Object* o = objects[i];
        if (goingAway(*o)) continue;  // skipped by every query
        mainscript::SweepShape& shape = shapes[i];
        if (shape.object != o || shape.movedAt != o->transformChangedAt() || shape.changedAt != o->collidersChangedAt())
            shape = readShape(*o);
        if (shape.kind == mainscript::SweepShape::Kind::InABody) return false;
        if (shape.kind == mainscript::SweepShape::Kind::Unfound) continue;
        Node n;
        n.b = shape.bubble;
        n.at = shape.at;
        n.inner = shape.inner;
        n.outer = shape.outer;
        n.half = shape.half;
        n.circle = shape.circle;
        const int point = n.outer < onLatticeReach ? pointOf(n.at) : -1;
        if (point < 0 || occupied(point)) {
            m_strays.push_back(n);
            continue;
        }
        m_pointNode[std::size_t(point)] = int(m_nodes.size());
        m_nodes.push_back(n);
        m_occupied.push_back(point);
    }
    // Each stray is weighed against the whole board: past a few, the physics' index is cheaper.
    return m_strays.size() <= kMostStrays;
}

mainscript::SweepShape LatticeReach::readShape(platform::Object& o) {
    using Kind = mainscript::SweepShape::Kind;
    mainscript::SweepShape shape;
    shape.object = &o;
    shape.movedAt = o.transformChangedAt();
    shape.changedAt = o.collidersChangedAt();
    // A bubble carries its template's two colliders: a box on the board, a circle in flight
    // (and on the centre bubble of a Rounded board).
    ball* bubble;
    platform::BoxCollider* box;
    platform::CircleCollider* circle;
    o.getEach(bubble, box, circle);
    const bool boxIn = box && box->inWorld(), circleIn = circle && circle->inWorld();
    if (!bubble || (!boxIn && !circleIn)) return shape;  // found by no query
    // A body's colliders are found where the body is, and not at all while it is switched off.
    if ((boxIn && (box->offset() != platform::Vec2{} || box->attachedRigidbody())) ||
        (circleIn && (circle->offset() != platform::Vec2{} || circle->attachedRigidbody()))) {
        shape.kind = Kind::InABody;
        return shape;
    }
    shape.kind = Kind::Found;
    const platform::Vec3 scale = o.lossyScale();
    shape.bubble = bubble;
    shape.at = o.position().xy();
    if (boxIn) {
        const float hx = box->size().x / 2 * std::abs(scale.x), hy = box->size().y / 2 * std::abs(scale.y);
        shape.half = {hx, hy};
        shape.inner = std::min(hx, hy);
        shape.outer = std::sqrt(hx * hx + hy * hy) + kSkin;
    }
    if (circleIn) {
        const float r = circle->radius() * std::max(std::abs(scale.x), std::abs(scale.y));
        shape.circle = r;
        shape.inner = std::max(shape.inner, r);
        shape.outer = std::max(shape.outer, r);
    }
    return shape;
}

int LatticeReach::pointOf(platform::Vec2 at) const {
    const platform::Vec2 d = at - m_even;
    // Rounded by truncating v + 0.5: it differs from lround only below -0.5 or on an exact half,
    // and both are then at least half a pitch from the point it names, which the check below refuses.
    const int row = int(platform::cross(m_column, d) * m_toRow + 0.5f);
    if (row < 0 || row >= kRows) return -1;
    const platform::Vec2 start = (lattice::shiftedRight(row) ? m_odd : m_even) + m_twoRows * float(row / 2);
    const int column = int(platform::dot(at - start, m_column) * m_toColumn + 0.5f);
    if (column < 0 || column >= kColumns) return -1;
    if ((at - start - m_column * float(column)).lengthSquared() > kOffCell * kOffCell) return -1;
    return row * kColumns + column;
}

bool LatticeReach::finds(const Node& from, const Node& to, bool& decided) const {
    decided = true;
    // Most pairs are plainly in or out of reach: told apart on squared distances, without a root.
    const float squared = (from.at - to.at).lengthSquared();
    const float surelyIn = m_radius - kMargin + to.inner, surelyOut = m_radius + kMargin + to.outer;
    if (surelyIn > 0 && squared < surelyIn * surelyIn) return true;
    if (squared > surelyOut * surelyOut) return false;
    const float d = std::sqrt(squared);
    if (d - to.inner < m_radius - kMargin) return true;
    if (d - to.outer > m_radius + kMargin) return false;
    // Near the edge (a large panda's box, turned with the board): the distance to the shapes
    // themselves, as the physics measures it, leaving only a hair's breadth to decline on.
    float gap = to.circle >= 0 ? d - to.circle : std::numeric_limits<float>::max();
    if (to.half.x > 0) {
        const float turn = -to.b->object().rotation() * platform::kDegToRad;
        const platform::Vec2 v = from.at - to.at;
        const platform::Vec2 local{v.x * std::cos(turn) - v.y * std::sin(turn), v.x * std::sin(turn) + v.y * std::cos(turn)};
        const platform::Vec2 outside{std::max(std::abs(local.x) - to.half.x, 0.0f), std::max(std::abs(local.y) - to.half.y, 0.0f)};
        gap = std::min(gap, outside.length() - kSkin);
    }
    if (gap < m_radius - kHair) return true;
    if (gap > m_radius + kHair) return false;
    decided = false;
    return false;
}

int LatticeReach::nodeOf(const ball& b) const {
    const int at = pointOf(b.object().position().xy());
    if (at >= 0 && occupied(at) && node(at).b == &b) return at;
    for (std::size_t i = 0; i < m_strays.size(); ++i)
        if (m_strays[i].b == &b) return kPoints + int(i);
    return -1;
}

template <class F> void LatticeReach::forEachCandidate(int id, F&& visit) {
    for (std::size_t i = 0; i < m_strays.size(); ++i)
        if (kPoints + int(i) != id) visit(kPoints + int(i));
    if (id >= kPoints) {
        for (int at : m_occupied) visit(at);
        return;
    }
    const int r = id / kColumns, c = id % kColumns;
    for (int nr = std::max(r - 1, 0); nr <= std::min(r + 1, kRows - 1); ++nr)
        for (int nc = std::max(c - 1, 0); nc <= std::min(c + 1, kColumns - 1); ++nc)
            if (const int n = nr * kColumns + nc; n != id && occupied(n)) visit(n);
}

bool LatticeReach::reach(const std::vector<ball*>& anchors) {
    std::vector<int>& open = m_open;
    std::vector<ball*>& reached = m_reached;
    open.clear();
    reached.clear();
    auto arrive = [&](int id) {
        Node& n = node(id);
        if (n.seen) return;
        n.seen = true;
        reached.push_back(n.b);
        open.push_back(id);
    };
    for (ball* anchor : anchors) {
        if (const int id = nodeOf(*anchor); id >= 0) {
            open.push_back(id);  // an anchor is reached only by a step from another bubble
            continue;
        }
        // An anchor no query finds (on its way down, say) still looks around where it is now.
        for (ball* o : anchor->bubblesAround(m_radius)) {
            if (o == anchor) continue;
            const int id = nodeOf(*o);
            if (id < 0) return false;
            arrive(id);
        }
    }
    bool decided = true;
    for (std::size_t head = 0; head < open.size() && decided; ++head) {
        const int id = open[head];
        const Node from = node(id);
        forEachCandidate(id, [&](int other) {
            if (!decided || node(other).seen) return;
            if (finds(from, node(other), decided)) arrive(other);
        });
    }
    return decided;
}
} // namespace sweep

mainscript::mainscript() = default;
mainscript::~mainscript() = default;

bool mainscript::isConnected(const ball& b) const { return m_connectedPass && b.connectedInPass == m_connectedPass; }

void mainscript::addConnected(ball& b) {
    if (!m_connectedPass) m_connectedPass = ++ball::sweepPasses;
    b.connectedInPass = m_connectedPass;
    connectedBalls.push_back(platform::ref(b));
}

void mainscript::clearConnected() {
    connectedBalls.clear();
    m_connectedPass = ++ball::sweepPasses;
}

bool mainscript::reachOverLattice(const ::creatorBall& builder, const std::vector<ball*>& anchors) {
    if (anchors.empty() || !BallMeshRegister::instance) return false;
    if (!m_lattice) m_lattice = std::make_unique<sweep::LatticeReach>();
    sweep::LatticeReach& lattice = *m_lattice;
    if (!lattice.build(engine(), builder, BallMeshRegister::instance->radiusSearch, m_sweepShapes) || !lattice.reach(anchors))
        return false;
    for (ball* anchor : anchors) anchor->connectTopBalls = true;
    for (ball* b : lattice.reached()) {
        addConnected(*b);
        b->connectTopBalls = true;
    }
    return true;
}

void mainscript::connectNearBallsGlobalNew() {
    if (!creatorBall) return;
    // Only neighbour lists change here, never the board's list.
    for (ball* p : platform::live(creatorBall->CreatedBalls)) {
        if (p->object().layer() != layers::Popped) continue;
        for (ball* n : platform::live(p->nearBalls)) {
            if (n == p) continue;
            std::erase(n->nearBalls, platform::ref(p));
            n->countNEarBalls = static_cast<int>(n->nearBalls.size());
        }
        p->nearBalls.clear();
    }
}

void mainscript::destroyAloneBall() {
    ::creatorBall* builder = creatorBall.get();
    if (!builder) return;
    for (int round = 0; round < kMaxSweepRounds; ++round) {
        connectNearBallsGlobalNew();
        arraycounter = 0;
        controlArray.clear();
        std::erase_if(builder->CreatedBalls, [](const platform::Ref<ball>& b) { return !b; });
        colorBalls.clear();
        clearConnected();
        if (LevelData::mode == ModeGame::Rounded) {
            if (ball* centre = centerBall.get()) {
                centre->GetConnectedBalls();
                auto isCentre = [](const platform::Ref<ball>& b) {
                    ColorBallScript* look = b ? b->appearance() : nullptr;
                    return look && look->mainColor == BallColor::centerball;
                };
                if (auto it = std::find_if(connectedBalls.begin(), connectedBalls.end(), isCentre);
                    it != connectedBalls.end()) {
                    (*it)->connectedInPass = 0;
                    connectedBalls.erase(it);
                }
                if (auto it = std::find_if(colorBalls.begin(), colorBalls.end(), isCentre); it != colorBalls.end())
                    colorBalls.erase(it);
            }
        }
        std::vector<platform::Ref<ball>> dropList;
        if (!topBorderBalls.empty()) {
            clearConnected();
            for (ball* b : platform::live(builder->CreatedBalls)) b->connectTopBalls = false;
            std::vector<ball*> anchors;
            for (ball* anchor : platform::live(topBorderBalls).snapshot())
                if (!anchor->Destroyed()) anchors.push_back(anchor);
            if (!reachOverLattice(*builder, anchors))
                for (ball* anchor : anchors) {
                    anchor->connectTopBalls = true;
                    anchor->connectNearTopBalls();
                }
            // The drop list as marks: looking each bubble up in the list itself is quadratic on a full board.
            const std::uint64_t pass = ++ball::sweepPasses;
            for (ball* c : platform::live(colorBalls)) c->listedInPass = pass;
            for (ball* c : platform::live(builder->CreatedBalls)) {
                if (c->listedInPass == pass) continue;
                if (!c->connectTopBalls || (c->BallDropWhenNoBallAround() && !hangsFromLine(*c))) {
                    colorBalls.push_back(platform::ref(c));
                    c->listedInPass = pass;
                }
            }
        }
        dropList.reserve(colorBalls.size());
        for (auto it = colorBalls.rbegin(); it != colorBalls.rend(); ++it) {
            ball* b = it->get();
            if (!b) continue;
            if (auto* box = b->object().get<platform::BoxCollider>()) box->setEnabled(false);
            dropList.push_back(*it);
        }
        std::erase_if(colorBalls, [](const platform::Ref<ball>& b) { return !b; });
        if (dropList.empty()) break;
        // A falling bubble is retagged "Ball", so the first blaster is picked before the drop.
        ball* blaster = nullptr;
        for (ball* b : platform::live(dropList))
            if (b->object().hasTag("thunder") || b->object().hasTag("fire")) {
                blaster = b;
                break;
            }
        const bool thunder = blaster && blaster->object().hasTag("thunder");
        destroy(dropList);
        if (!blaster) break;
        if (thunder) {
            ThunderParticleMove::startIn(engine(), blaster->object().position().y);
            blaster->DestroyGridThunderBall();
        } else {
            blaster->object().sendMessage("DestroyGridFireBall");
        }
    }
    dropingDown = false;
    if (LevelData::mode == ModeGame::Rounded) CheckBallsBorderCross();
    else builder->MoveLevelDown();
    GetColorsInGame();
    SetColorsForNewBall();
}

void mainscript::destroy(const std::vector<platform::Ref<ball>>& list) {
    // Taken off the board's list in one pass at the end: one search per bubble is quadratic when
    // the whole board falls, and nothing below reads the list.
    const std::uint64_t pass = ++ball::sweepPasses;
    bool anyGone = false;
    auto takeOff = [&](ball* g) {
        g->goneInPass = pass;
        anyGone = true;
    };
    for (ball* g : platform::live(list).snapshot()) {
        if (g->ballSpecial()) {
            g->FlyToTarget();
            takeOff(g);
            TargetCounter += 1;
            WriteTargetText();
            if (LevelData::mode == ModeGame::Animals || LevelData::mode == ModeGame::Rounded)
                CreateCharacterFall(g->object().position());
            continue;
        }
        if (ball::isBubbleName(g->object())) g->object().setLayer(layers::Popped);
        if (!g->Destroyed()) {
            g->StartFall();
            takeOff(g);
        }
    }
    if (creatorBall && anyGone)
        std::erase_if(creatorBall->CreatedBalls, [pass](const platform::Ref<ball>& b) { return b && b->goneInPass == pass; });
    CheckFreeChicken();
}

void mainscript::destroy(ball& single) {
    if (ball::isBubbleName(single.object())) single.object().setLayer(layers::Popped);
    single.setDestroyed(true);
    single.growUp();
}

void mainscript::CheckBallsBorderCross() {
    if (platform::Object* container = Balls.get())
        for (platform::Object* o : std::vector<platform::Object*>(container->children()))
            if (ball* b = o->get<ball>()) b->CheckBallCrossedBorder();
}
