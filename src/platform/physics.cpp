#include "platform/physics.h"

#include "platform/engine.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cfloat>
#include <unordered_map>

namespace platform {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Shapes closer than this count as touching (what Box2D's own overlap test allows).
constexpr float kTouch = 10.0f * FLT_EPSILON;
// A margin far above the rounding of world distances, for tests that only rule out.
constexpr float kFarSlack = 1e-3f;
// A circle that moves less than this part of its radius in a step cannot jump over anything
// Box2D's end-of-step test would not see; faster ones are swept.
constexpr float kSweepFraction = 0.25f;
constexpr int kSweepBisections = 12;
constexpr float kMinExtent = 0.001f;

// Per thread, as the engines: creation order within a run.
thread_local std::uint64_t g_nextColliderSerial = 0;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

// Box2D keeps a number with each body and fixture: the handle of our object or collider, so a
// stale entry resolves to none instead of to freed memory.
// On wasm32 Box2D is built with 64-bit user data (platform/web/b2_user_settings.h) for this.
static_assert(sizeof(b2BodyUserData::pointer) >= 8 && sizeof(b2FixtureUserData::pointer) >= 8,
              "a handle is packed into Box2D's user data");
std::uint64_t pack(HandleId id) { return (std::uint64_t(id.slot) << 32) | id.generation; }
HandleId unpack(std::uint64_t p) { return {std::uint32_t(p >> 32), std::uint32_t(p & 0xffffffffu)}; }

Collider* colliderOf(b2Fixture* f) {
    return static_cast<Collider*>(HandleTable::lookup(unpack(f->GetUserData().pointer)));
}

// The shape's own centre in world space.
Vec2 shapeCenter(const b2Fixture& f) {
    const b2Shape* s = f.GetShape();
    b2Vec2 local = s->GetType() == b2Shape::e_circle ? static_cast<const b2CircleShape*>(s)->m_p
                                                     : static_cast<const b2PolygonShape*>(s)->m_centroid;
    return fromB2(b2Mul(f.GetBody()->GetTransform(), local));
}

// A proxy of the exact shape: Box2D rounds boxes by a skin that queries should not see.
b2DistanceProxy exactProxy(const b2Shape* shape) {
    b2DistanceProxy p;
    p.Set(shape, 0);
    if (shape->GetType() == b2Shape::e_polygon) p.m_radius = 0;
    return p;
}
b2DistanceProxy exactProxy(const b2Fixture& f) { return exactProxy(f.GetShape()); }

Vec2 shapeCenter(const b2Shape* s, const b2Transform& xf) {
    b2Vec2 local = s->GetType() == b2Shape::e_circle ? static_cast<const b2CircleShape*>(s)->m_p
                                                     : static_cast<const b2PolygonShape*>(s)->m_centroid;
    return fromB2(b2Mul(xf, local));
}

b2DistanceOutput distanceBetween(const b2DistanceProxy& a, const b2Transform& xa, const b2DistanceProxy& b,
                                 const b2Transform& xb, bool useRadii) {
    b2DistanceInput in;
    in.proxyA = a;
    in.proxyB = b;
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = useRadii;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out;
}

b2Transform identity() {
    b2Transform xf;
    xf.SetIdentity();
    return xf;
}

bool goingAway(const Object& object) {
    for (const Object* o = &object; o; o = o->parent())
        if (o->removing()) return true;
    return false;
}

struct PairKey {
    std::uint64_t a = 0, b = 0;
    bool operator==(const PairKey&) const = default;
};
struct PairHash {
    std::size_t operator()(const PairKey& k) const { return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
};
PairKey orderedPair(std::uint64_t x, std::uint64_t y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }
std::uint64_t handleKey(HandleId id) { return (std::uint64_t(id.slot) << 32) | id.generation; }

// Where an object's origin is in the space of its top-most ancestor, which is returned too.
Vec2 originInRoot(const Object& object, const Object*& root) {
    Vec2 p;
    const Object* at = &object;
    for (; at->parent(); at = at->parent()) {
        const Vec3 s = at->localScale();
        p = at->localPosition().xy() + rotated({p.x * s.x, p.y * s.y}, at->localRotation());
    }
    root = at;
    return p;
}

// Below this scale a root squeezes its index to a point; its members are then all candidates.
constexpr float kMinRootScale = 1e-6f;

float smallestScale(const Object& root) {
    const Vec3 s = root.localScale();
    return std::min(std::abs(s.x), std::abs(s.y));
}

// A world point in a root's own space.
Vec2 intoRoot(const Object& root, Vec2 world) {
    const Vec3 s = root.localScale();
    Vec2 d = rotated(world - root.localPosition().xy(), -root.localRotation());
    return {d.x / s.x, d.y / s.y};
}

} // namespace

// ---- body-less triggers -------------------------------------------------------------------------

struct PlaceFrame;

// A body-less trigger in physics' own index: its shape as Box2D would hold it on a static body at
// the object's place, and a bound in the space of the object's top-most ancestor (the frame), so
// moving the frame moves nothing in the index.
struct Place {
    b2CircleShape circle;
    b2PolygonShape box;
    bool isCircle = false;
    float reach = 0;  // from the object's origin, a world distance that holds the whole shape
    b2Transform xf;   // the object's world place, recomputed when it has moved
    std::uint64_t placedAt = ~0ull;
    PlaceFrame* frame = nullptr;
    int proxy = -1;
    // The same bound again in the frame's tree of its layer, which queries for a few layers walk.
    int layer = 0;
    int layerProxy = -1;
    std::size_t member = 0;  // in the frame's list
    // Switched off but left in its tree, skipped by every walk: a board's worth of bubbles switched
    // off at once would otherwise rebalance the tree once each. Taken out for good when the
    // collider goes or is switched on again.
    bool dormant = false;
    const b2Shape* shape() const { return isCircle ? static_cast<const b2Shape*>(&circle) : &box; }
};

struct PlaceFrame {
    // Gone only when no member is in use (removal takes colliders out first); dormant members can
    // outlive it, their objects having moved elsewhere.
    Ref<Object> root;
    Vec3 scale;                    // the root's scale when the bounds were worked out
    b2DynamicTree tree;
    // The members again, one tree per layer: a query for the aim's probes would otherwise walk
    // every cell of the lattice. Walks that deliver in the index's own order use `tree`.
    std::array<std::unique_ptr<b2DynamicTree>, 32> byLayer;
    std::uint32_t layersHeld = 0;  // the layers with a tree in byLayer
    std::vector<Collider*> members;
    b2DynamicTree& layerTree(int layer) {
        auto& t = byLayer[std::size_t(layer)];
        if (!t) {
            t = std::make_unique<b2DynamicTree>();
            layersHeld |= layerBit(layer);
        }
        return *t;
    }
};

// ---- the world ------------------------------------------------------------------------------------

struct PhysicsWorld final : b2ContactListener, b2ContactFilter {
    explicit PhysicsWorld() : world(b2Vec2(0, -9.81f)) {
        layerMatrix.fill(kAllLayers);
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }

    b2World world;
    std::array<std::uint32_t, 32> layerMatrix{};
    std::vector<Collider*> colliders;  // every collider with a fixture in the world
    // The index of body-less triggers, one tree per top-most ancestor, in creation order so that
    // every walk over it is deterministic.
    std::vector<std::unique_ptr<PlaceFrame>> frames;
    std::vector<Ref<Object>> moved;  // objects that moved since the index last looked
    // Triggers switched on since the index last looked: most of a falling bubble's join its body
    // within the same call, so they are put in a tree only when a query or a step needs them.
    std::vector<Ref<Collider>> unplaced;
    // Touches between a body's collider and an indexed trigger, as Box2D would keep a sensor
    // contact: begun while the shapes overlap at the start of a step, ended when they no longer do.
    // The same for a carried trigger (the mover) and anything it meets.
    struct PlacedTouch {
        Collider* mover;  // both are taken out of this list before they leave the world
        Collider* place;
        std::uint64_t seenStep;
        bool carried;     // the mover is a carried trigger
    };
    std::unordered_map<PairKey, PlacedTouch, PairHash> placedTouches;
    std::vector<Rigidbody*> bodies;    // every Rigidbody with a b2Body
    std::uint64_t placedAt = 0;        // Object::transformCounter() when body-less colliders were placed
    std::uint64_t stepCount = 0;
    // Changes to the world outside a step that a step must see (the layer matrix, gravity, a body
    // switched on or off or of another kind), and what the counters read when the last step ended:
    // a step with nothing changed since and no body awake would do nothing (quiet()).
    std::uint64_t worldChanges = 0;
    struct Marks {
        std::uint64_t transforms = ~0ull, layers = 0, index = 0, world = 0;
        bool operator==(const Marks&) const = default;
    };
    Marks marks() const { return {Object::transformCounter(), Object::layerCounter(), indexChanges, worldChanges}; }
    Marks stepEnd;
    std::uint64_t stepsSkipped = 0;
    bool quiet() const {
        if (!(marks() == stepEnd) || !moved.empty() || !unplaced.empty() || proxiesSinceStep != 0 || !began.empty())
            return false;
        for (const Rigidbody* rb : bodies)
            if (rb->m_body->IsEnabled() && rb->m_body->IsAwake()) return false;
        for (const auto& [key, t] : touches)
            if (!t.confirmed) return false;  // a touch only swept through ends on the next step
        return true;
    }
    // Box2D keeps a list of proxies created or moved since the last step and searches it linearly
    // for every proxy destroyed; a board built and cleared between two steps makes that quadratic.
    int proxiesSinceStep = 0;
    void proxyTouched() { ++proxiesSinceStep; }
    void beforeDestroy() {
        if (proxiesSinceStep < 128 || world.IsLocked()) return;
        // Pairing the buffered proxies empties the list; contacts begin on the next step as usual.
        const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
        proxiesSinceStep = 0;
    }

    // Touching pairs of colliders, by serial. A pair found by the sweep waits for Box2D to confirm
    // it on the next step (its touch began inside the step); a pair only swept through expires.
    struct Touch {
        PairKey objects;
        bool confirmed = false;
        std::uint64_t sweptStep = 0;
    };
    std::unordered_map<PairKey, Touch, PairHash> touches;
    std::unordered_map<PairKey, int, PairHash> objectTouches;  // touching collider pairs per object pair

    struct Began {
        Ref<Object> a, b;
        bool trigger = false;
        Vec2 point, normal;  // normal from a toward b
    };
    std::vector<Began> began;

    // An object and everything under it without a body of its own belong to the nearest Rigidbody
    // up the chain; colliders of one body never touch each other.
    static const Rigidbody* owningBody(const Object& object) {
        for (const Object* o = &object; o; o = o->parent())
            if (o->m_rigidbody) return o->m_rigidbody;
        return nullptr;
    }

    bool allowed(const Collider& a, const Collider& b) const {
        const Object& oa = a.object();
        const Object& ob = b.object();
        if (!(layerMatrix[oa.layer()] & layerBit(ob.layer()))) return false;
        const Rigidbody* ra = owningBody(oa);
        return !ra || ra != owningBody(ob);
    }

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider* a = colliderOf(fa);
        Collider* b = colliderOf(fb);
        return a && b && allowed(*a, *b);
    }

    void touch(Collider& a, Collider& b, bool confirmed, bool trigger, Vec2 point, Vec2 normal) {
        PairKey key = orderedPair(a.serial(), b.serial());
        if (auto it = touches.find(key); it != touches.end()) {
            it->second.confirmed = it->second.confirmed || confirmed;
            return;
        }
        Object& oa = a.object();
        Object& ob = b.object();
        PairKey objects = orderedPair(handleKey(oa.handleId()), handleKey(ob.handleId()));
        touches.emplace(key, Touch{objects, confirmed, stepCount});
        if (++objectTouches[objects] == 1) began.push_back({ref(oa), ref(ob), trigger, point, normal});
    }

    void untouch(PairKey key) {
        auto it = touches.find(key);
        if (it == touches.end()) return;
        PairKey objects = it->second.objects;
        touches.erase(it);
        if (auto o = objectTouches.find(objects); o != objectTouches.end() && --o->second <= 0) objectTouches.erase(o);
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider* a = colliderOf(fa);
        Collider* b = colliderOf(fb);
        if (!a || !b) return;
        bool trigger = fa->IsSensor() || fb->IsSensor();
        Vec2 point, normal;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int n = contact->GetManifold()->pointCount;
        if (!trigger && n > 0) {
            normal = fromB2(wm.normal);
            for (int i = 0; i < n; ++i) point += fromB2(wm.points[i]) * (1.0f / float(n));
        } else {
            // Sensors get no manifold: take the meeting point of the shapes and the line of centres.
            b2DistanceOutput out = distanceBetween(exactProxy(*fa), fa->GetBody()->GetTransform(), exactProxy(*fb),
                                                   fb->GetBody()->GetTransform(), true);
            point = fromB2(out.pointA);
            normal = (shapeCenter(*fb) - shapeCenter(*fa)).normalized();
        }
        touch(*a, *b, true, trigger, point, normal);
    }

    void EndContact(b2Contact* contact) override {
        Collider* a = colliderOf(contact->GetFixtureA());
        Collider* b = colliderOf(contact->GetFixtureB());
        if (a && b) untouch(orderedPair(a->serial(), b->serial()));
    }

    void expireSweptTouches() {
        std::vector<PairKey> stale;
        for (auto& [key, t] : touches)
            if (!t.confirmed && t.sweptStep < stepCount) stale.push_back(key);
        for (PairKey k : stale) untouch(k);
    }

    // The carried triggers in forEachCarried's order, with their bounds where they are now.
    struct CarriedBound {
        Collider* collider;
        const b2Body* body;
        const b2Transform* xf;
        b2AABB box;
        std::uint64_t serial;
        int layer;
    };
    // Those of a list a trigger on a layer may meet by the matrix (which is symmetric), in the
    // list's order: a falling bubble then looks only at the few that can meet it, not at every
    // other falling bubble.
    class CarriedByLayer {
    public:
        CarriedByLayer(const std::vector<CarriedBound>& all, const std::array<std::uint32_t, 32>& matrix)
            : m_all(all), m_matrix(matrix) {}
        const std::vector<const CarriedBound*>& meetable(int layer) {
            auto& list = m_lists[std::size_t(layer)];
            if (!(m_built & layerBit(layer))) {
                m_built |= layerBit(layer);
                for (const CarriedBound& b : m_all)
                    if (m_matrix[std::size_t(layer)] & layerBit(b.layer)) list.push_back(&b);
            }
            return list;
        }

    private:
        const std::vector<CarriedBound>& m_all;
        const std::array<std::uint32_t, 32>& m_matrix;
        std::array<std::vector<const CarriedBound*>, 32> m_lists;
        std::uint32_t m_built = 0;
    };
    std::vector<CarriedBound> carriedBounds() {
        std::vector<CarriedBound> out;
        forEachCarried(kAllLayers, [&](Collider& c, const b2Transform& xf) {
            CarriedBound k{&c, c.m_rigidbody->m_body, &xf, {}, c.serial(), c.object().layer()};
            c.m_place->shape()->ComputeAABB(&k.box, xf, 0);
            out.push_back(k);
        });
        return out;
    }

    struct SweepStart {
        Rigidbody* body;
        b2Transform from;
    };
    void sweepCircles(const std::vector<SweepStart>& starts);

    // -- the index of body-less triggers
    PlaceFrame& frameOf(const Object& root) {
        for (auto& f : frames)
            if (f->root.is(&root)) return *f;
        frames.push_back(std::make_unique<PlaceFrame>());
        frames.back()->root = ref(const_cast<Object&>(root));
        frames.back()->scale = root.localScale();
        return *frames.back();
    }
    static b2AABB boundIn(const PlaceFrame& frame, Vec2 origin, float reach) {
        const float m = smallestScale(*frame.root);  // a frame being filled: its root is alive
        const float r = m > kMinRootScale ? reach / m + 1e-4f * (1 + reach / m) : 1e6f;
        b2AABB box;
        box.lowerBound = toB2(origin - Vec2{r, r});
        box.upperBound = toB2(origin + Vec2{r, r});
        return box;
    }
    static void watchChain(Object& object) {
        for (Object* o = &object; o; o = o->m_parent) o->m_watched = true;
    }
    void insertPlace(Collider& c);
    void removePlace(Collider& c);
    void sleepPlace(Collider& c);
    void updatePlace(Collider& c);
    void relayer(Collider& c, const b2AABB& bound);
    void placeMoved();
    bool reindexSubtree(Object& object);
    const b2Transform& placedTransform(const Collider& c);
    // Visits the indexed triggers that may be on `layers` (and some more), in the index's own order
    // when `inOrder` is set and in no particular order otherwise. `search` takes a frame's root and
    // gives what searches one of its trees.
    template <class S, class F> void forEachPlacedIn(std::uint32_t layers, bool inOrder, S&& search, F&& visit);
    std::vector<std::vector<Collider*>> collectLists;  // by depth of searches inside visits
    std::size_t collectDepth = 0;
    template <class F>
    void forEachPlaced(const b2AABB& area, F&& visit, std::uint32_t layers = kAllLayers, bool inOrder = true);
    template <class F> void forEachPlacedOnRay(Vec2 from, Vec2 to, std::uint32_t layers, F&& visit);
    void collidePlaces();
    void collideCarried();
    // The layers that fixtures, indexed triggers and carried triggers in use are on, worked out
    // again only after one of them came or went or an object changed layer: a mover that can
    // meet none of a kind looks at none of it, and a query that wants none of them skips them.
    struct LayersInUse {
        std::uint32_t fixtures = 0, placed = 0, carried = 0;
    };
    std::uint64_t indexChanges = 0;  // fixtures, indexed or carried triggers came, went or slept
    std::uint64_t layersAt = ~0ull, layersLayerAt = ~0ull;
    LayersInUse layersCache;
    const LayersInUse& layersInUse() {
        if (layersAt == indexChanges && layersLayerAt == Object::layerCounter()) return layersCache;
        LayersInUse l;
        for (const Collider* c : colliders) l.fixtures |= layerBit(c->object().layer());
        for (const auto& f : frames)
            for (const Collider* c : f->members)
                if (c->m_placed) l.placed |= layerBit(c->object().layer());
        for (const Rigidbody* rb : bodies)
            for (const Collider* c : rb->m_carried) l.carried |= layerBit(c->object().layer());
        layersCache = l;
        layersAt = indexChanges;
        layersLayerAt = Object::layerCounter();
        return layersCache;
    }
    void keepTouch(Collider& place, Collider& mover, const b2Shape* placeShape, const b2Transform& xp,
                   const b2Shape* moverShape, const b2Transform& xm, bool carried);
    void forgetPlaced(const Collider& c);

    // What a mover on `body` may meet in `box` of the other bodies' fixtures (with whether they
    // are sensors), as Box2D pairs bodies: one of the two dynamic, on a layer the mover reaches.
    // The triggers other bodies carry are met through carriedBounds(), by the same rule.
    template <class F> void forEachOtherFixture(const b2Body* body, std::uint32_t reach, const b2AABB& box, F&& visit);

    // -- triggers carried by bodies
    // Visits the carried triggers of simulated bodies, with their body's place, when any of them
    // may be on one of the layers.
    template <class F> void forEachCarried(std::uint32_t layers, F&& visit) {
        if (!(layers & layersInUse().carried)) return;
        for (Rigidbody* rb : bodies) {
            if (rb->m_carried.empty() || !rb->m_body->IsEnabled()) continue;
            const b2Transform& xf = rb->m_body->GetTransform();
            for (Collider* c : rb->m_carried) visit(*c, xf);
        }
    }
};

namespace {

bool isDynamic(const b2Body* b) { return b->GetType() == b2_dynamicBody; }

struct FixtureCollector final : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

} // namespace

template <class F>
void PhysicsWorld::forEachOtherFixture(const b2Body* body, std::uint32_t reach, const b2AABB& box, F&& visit) {
    if (!(reach & layersInUse().fixtures)) return;
    FixtureCollector near;
    world.QueryAABB(&near, box);
    for (b2Fixture* g : near.found) {
        if (g->GetBody() == body || (!isDynamic(body) && !isDynamic(g->GetBody()))) continue;
        if (Collider* other = colliderOf(g)) visit(*other, g->GetShape(), g->GetBody()->GetTransform(), g->IsSensor());
    }
}

void PhysicsWorld::insertPlace(Collider& c) {
    c.object().touchColliders();
    Place& p = *c.m_place;
    // Scaled while it waited to be placed (a launcher bubble grows on its way to the cannon): the
    // shape built then is the wrong size, and the aim line would meet a probe that is not there.
    if (c.object().lossyScale() != c.m_builtScale) c.buildShape(p);
    const Object* root = nullptr;
    const Vec2 origin = originInRoot(c.object(), root);
    PlaceFrame& f = frameOf(*root);
    p.frame = &f;
    const b2AABB bound = boundIn(f, origin, p.reach);
    p.proxy = f.tree.CreateProxy(bound, &c);
    p.layer = c.object().layer();
    p.layerProxy = f.layerTree(p.layer).CreateProxy(bound, &c);
    p.member = f.members.size();
    f.members.push_back(&c);
    p.placedAt = ~0ull;
    c.m_placed = true;
    ++indexChanges;
    watchChain(c.object());
}

void PhysicsWorld::sleepPlace(Collider& c) {
    c.object().touchColliders();
    forgetPlaced(c);
    c.m_place->dormant = true;
    c.m_placed = false;
    ++indexChanges;
}

void PhysicsWorld::removePlace(Collider& c) {
    c.object().touchColliders();
    Place& p = *c.m_place;
    p.dormant = false;
    if (c.m_carried) {
        forgetPlaced(c);
        Rigidbody* rb = c.m_rigidbody;
        std::erase(rb->m_carried, &c);
        c.m_carried = false;
        c.m_placed = false;
        c.m_rigidbody = nullptr;
        ++indexChanges;
        if (!rb->m_gone) rb->applyMass();
        return;
    }
    if (!p.frame) {  // still waiting in the unplaced list, which skips it from now on
        c.m_placed = false;
        return;
    }
    forgetPlaced(c);
    ++indexChanges;
    PlaceFrame& f = *p.frame;
    f.tree.DestroyProxy(p.proxy);
    f.byLayer[std::size_t(p.layer)]->DestroyProxy(p.layerProxy);
    p.layerProxy = -1;
    f.members[p.member] = f.members.back();
    f.members[p.member]->m_place->member = p.member;
    f.members.pop_back();
    p.frame = nullptr;
    p.proxy = -1;
    c.m_placed = false;
    if (f.members.empty())
        std::erase_if(frames, [&f](const std::unique_ptr<PlaceFrame>& x) { return x.get() == &f; });
}

// The collider's object, or something it hangs from, moved, turned, scaled or changed parent.
void PhysicsWorld::updatePlace(Collider& c) {
    Place& p = *c.m_place;
    if (!p.frame || p.dormant) return;  // placed from scratch when the unplaced list is emptied
    Object& o = c.object();
    // On its way out at the end of this frame step: every walk skips it already, and moving it
    // into a frame of its own would only be undone.
    if (goingAway(o)) return;
    if (o.lossyScale() != c.m_builtScale) c.buildShape(p);
    const Object* root = nullptr;
    const Vec2 origin = originInRoot(o, root);
    p.placedAt = ~0ull;
    if (!p.frame->root.is(root)) {
        removePlace(c);
        insertPlace(c);
        return;
    }
    const b2AABB bound = boundIn(*p.frame, origin, p.reach);
    p.frame->tree.MoveProxy(p.proxy, bound, b2Vec2(0, 0));
    if (p.layer == o.layer()) p.frame->byLayer[std::size_t(p.layer)]->MoveProxy(p.layerProxy, bound, b2Vec2(0, 0));
    else relayer(c, bound);
    watchChain(o);
}

// The collider's object changed layer: its bound goes to the tree of the new one.
void PhysicsWorld::relayer(Collider& c, const b2AABB& bound) {
    Place& p = *c.m_place;
    PlaceFrame& f = *p.frame;
    f.byLayer[std::size_t(p.layer)]->DestroyProxy(p.layerProxy);
    p.layer = c.object().layer();
    p.layerProxy = f.layerTree(p.layer).CreateProxy(bound, &c);
}

// Returns whether anything in the subtree is in the index still; an object with nothing there
// stops telling physics of its moves (placing a trigger under it again starts that anew).
bool PhysicsWorld::reindexSubtree(Object& object) {
    bool indexed = false;
    // By the object's own list of types: a bubble's other components are not looked at.
    for (std::size_t i = 0; i < object.m_componentTypes.size(); ++i)
        if (object.isA<Collider>(i))
            if (auto* c = static_cast<Collider*>(object.m_components[i].get()); c->m_placed && !c->m_carried) {
                updatePlace(*c);
                indexed = true;
            }
    // Whatever is in the index has every object up its chain watched.
    for (Object* child : object.children())
        if (child->m_watched) indexed = reindexSubtree(*child) || indexed;
    if (!indexed) object.m_watched = false;
    return indexed;
}

void PhysicsWorld::placeMoved() {
    while (!moved.empty()) {
        std::vector<Ref<Object>> list;
        list.swap(moved);
        for (const Ref<Object>& r : list) {
            Object* o = r.get();
            if (!o) continue;
            o->m_queued = false;
            const bool reparented = std::exchange(o->m_reparented, false);
            if (!o->parent() && !reparented) {
                auto it = std::find_if(frames.begin(), frames.end(),
                                       [o](const std::unique_ptr<PlaceFrame>& f) { return f->root.is(o); });
                if (it != frames.end()) {
                    // A frame that moves or turns moves nothing in its tree; a new scale changes the bounds.
                    PlaceFrame& f = **it;
                    if (f.scale != o->localScale()) {
                        f.scale = o->localScale();
                        for (Collider* c : std::vector<Collider*>(f.members)) updatePlace(*c);
                    }
                    continue;
                }
            }
            reindexSubtree(*o);
        }
    }
    std::vector<Ref<Collider>> waiting;
    waiting.swap(unplaced);
    for (const Ref<Collider>& r : waiting)
        if (Collider* c = r.get(); c && c->m_placed && !c->m_carried && !c->m_place->frame) insertPlace(*c);
}

// The place Box2D would give a static body at the object: the same numbers, so the same answers.
const b2Transform& PhysicsWorld::placedTransform(const Collider& c) {
    Place& p = *c.m_place;
    const Object& o = c.object();
    const std::uint64_t at = o.transformChangedAt();
    if (at != p.placedAt) {
        p.xf.Set(toB2(o.position().xy()), o.rotation() * kDegToRad);
        p.placedAt = at;
    }
    return p.xf;
}

namespace {
struct TreeCollect {
    const b2DynamicTree* tree;
    std::vector<Collider*> found;
    bool QueryCallback(int proxy) {
        found.push_back(static_cast<Collider*>(tree->GetUserData(proxy)));
        return true;
    }
    float RayCastCallback(const b2RayCastInput& input, int proxy) {
        found.push_back(static_cast<Collider*>(tree->GetUserData(proxy)));
        return input.maxFraction;
    }
};

// A box widened by a little more than rounding can move its corners.
b2AABB padded(b2AABB box) {
    const b2Vec2 slack(1e-4f * (1 + std::abs(box.lowerBound.x) + std::abs(box.upperBound.x)),
                       1e-4f * (1 + std::abs(box.lowerBound.y) + std::abs(box.upperBound.y)));
    box.lowerBound -= slack;
    box.upperBound += slack;
    return box;
}
} // namespace

// Visits the indexed triggers in use that `search` finds in each frame's tree, frame by frame. A
// frame whose root is scaled to nothing has no usable bounds: every member is a candidate.
template <class S, class F>
void PhysicsWorld::forEachPlacedIn(std::uint32_t layers, bool inOrder, S&& search, F&& visit) {
    for (auto& fp : frames) {
        PlaceFrame& f = *fp;
        const Object* root = f.root.get();
        if (!root) continue;  // only dormant members are left
        // The candidates go into a list kept from the last search at this depth: a query a dot of
        // the aim line makes would otherwise allocate one per frame it looks in.
        if (collectDepth == collectLists.size()) collectLists.emplace_back();
        TreeCollect collect{&f.tree, std::move(collectLists[collectDepth])};
        collect.found.clear();
        ++collectDepth;
        const std::uint32_t wanted = layers & f.layersHeld;
        if (smallestScale(*root) <= kMinRootScale) {
            collect.found = f.members;
        } else if (wanted == f.layersHeld) {
            search(*root)(f.tree, collect);
        } else if (wanted) {
            const auto query = search(*root);
            for (std::uint32_t left = wanted; left; left &= left - 1) {
                b2DynamicTree& t = *f.byLayer[std::size_t(std::countr_zero(left))];
                collect.tree = &t;
                query(t, collect);
            }
            // In order: the trees of the layers only tell whether the whole index has anything to show.
            if (inOrder && !collect.found.empty()) {
                collect.found.clear();
                collect.tree = &f.tree;
                query(f.tree, collect);
            }
        }
        for (Collider* c : collect.found)
            if (c->m_placed) visit(*c);
        --collectDepth;
        collectLists[collectDepth] = std::move(collect.found);
    }
}

// Visits every indexed trigger whose bound meets the world box (and some more).
template <class F>
void PhysicsWorld::forEachPlaced(const b2AABB& area, F&& visit, std::uint32_t layers, bool inOrder) {
    const Vec2 lo = fromB2(area.lowerBound), hi = fromB2(area.upperBound);
    forEachPlacedIn(
        layers, inOrder,
        [&](const Object& root) {
            const Vec2 corners[4] = {intoRoot(root, lo), intoRoot(root, hi), intoRoot(root, {lo.x, hi.y}),
                                     intoRoot(root, {hi.x, lo.y})};
            b2AABB local;
            local.lowerBound = local.upperBound = toB2(corners[0]);
            for (const Vec2& v : corners) {
                local.lowerBound = b2Min(local.lowerBound, toB2(v));
                local.upperBound = b2Max(local.upperBound, toB2(v));
            }
            local = padded(local);
            return [local](b2DynamicTree& tree, TreeCollect& collect) { tree.Query(&collect, local); };
        },
        visit);
}

// Visits every indexed trigger whose bound the segment may cross (and some more).
template <class F> void PhysicsWorld::forEachPlacedOnRay(Vec2 from, Vec2 to, std::uint32_t layers, F&& visit) {
    forEachPlacedIn(
        layers, false,
        [&](const Object& root) {
            const b2Vec2 a = toB2(intoRoot(root, from)), b = toB2(intoRoot(root, to));
            b2AABB box;
            box.lowerBound = b2Min(a, b);
            box.upperBound = b2Max(a, b);
            box = padded(box);
            b2RayCastInput in;
            in.p1 = a;
            in.p2 = b;
            in.maxFraction = 1;
            const bool point = (b - a).LengthSquared() <= 1e-12f;
            return [box, in, point](b2DynamicTree& tree, TreeCollect& collect) {
                if (point) tree.Query(&collect, box);
                else tree.RayCast(&collect, in);
            };
        },
        visit);
}

// Box2D's sensor rule for pairs it never sees: at the start of a step, a dynamic body that is
// awake touches an indexed trigger while their shapes overlap (skins included, as Box2D tests).
void PhysicsWorld::collidePlaces() {
    if (!frames.empty())
        for (Rigidbody* rb : bodies) {
            b2Body* body = rb->m_body;
            if (!body->GetFixtureList() || !body->IsEnabled() || !body->IsAwake() || !isDynamic(body)) continue;
            const b2Transform& xb = body->GetTransform();
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                Collider* mover = colliderOf(f);
                if (!mover) continue;
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, xb, 0);
                forEachPlaced(
                    box,
                    [&](Collider& place) {
                        if (!allowed(place, *mover)) return;
                        const b2Transform& xp = placedTransform(place);
                        const b2Shape* shape = place.m_place->shape();
                        if (b2TestOverlap(shape, 0, f->GetShape(), 0, xp, xb))
                            keepTouch(place, *mover, shape, xp, f->GetShape(), xb, false);
                    },
                    layerMatrix[std::size_t(mover->object().layer())]);
            }
        }
    collideCarried();
    // Pairs of a body that was looked at and no longer overlap end; a sleeping body keeps its own.
    std::vector<PairKey> ended;
    std::erase_if(placedTouches, [&](const auto& entry) {
        const PlacedTouch& t = entry.second;
        const b2Body* body = t.mover->m_rigidbody ? t.mover->m_rigidbody->m_body : nullptr;
        const bool lookedAt = body && body->IsEnabled() && (t.carried || (body->IsAwake() && isDynamic(body)));
        if (t.seenStep == stepCount || !lookedAt) return false;
        ended.push_back(entry.first);
        return true;
    });
    for (PairKey k : ended) untouch(k);
}

// The sensor rule for carried triggers, which Box2D never sees: at the start of a step, a carried
// trigger touches whatever it overlaps (fixtures, indexed triggers and the triggers other bodies
// carry) as long as one of the two bodies is dynamic. Sleeping bodies are looked at too, as Box2D
// keeps a sleeping body's contacts with an awake one up to date; nothing moves otherwise.
void PhysicsWorld::collideCarried() {
    if (!layersInUse().carried) return;
    // Every carried trigger against every other is a pair test per two falling bubbles: their
    // bounds are worked out once here (nothing moves until the step), and the cheap refusals come
    // before the bounds. The pairs met, and their order, are those of a walk over forEachCarried.
    const std::vector<CarriedBound> carried = carriedBounds();
    CarriedByLayer byLayer(carried, layerMatrix);
    for (Rigidbody* rb : bodies) {
        b2Body* body = rb->m_body;
        if (rb->m_carried.empty() || !body->IsEnabled()) continue;
        const b2Transform& xb = body->GetTransform();
        const bool dynamic = isDynamic(body);
        // A callback may not change the world here: contacts are delivered after the step.
        for (Collider* mover : rb->m_carried) {
            const b2Shape* shape = mover->m_place->shape();
            const std::uint32_t reach = layerMatrix[mover->object().layer()];
            b2AABB box;
            shape->ComputeAABB(&box, xb, 0);
            auto meet = [&](Collider& other, const b2Shape* otherShape, const b2Transform& xo) {
                if (allowed(other, *mover) && b2TestOverlap(otherShape, 0, shape, 0, xo, xb))
                    keepTouch(other, *mover, otherShape, xo, shape, xb, true);
            };
            forEachOtherFixture(body, reach, box, [&](Collider& other, const b2Shape* s, const b2Transform& xo, bool) {
                meet(other, s, xo);
            });
            if (dynamic && (reach & layersInUse().placed))
                forEachPlaced(
                    box, [&](Collider& place) { meet(place, place.m_place->shape(), placedTransform(place)); }, reach);
            if (!(reach & layersInUse().carried)) continue;
            const std::uint64_t moverSerial = mover->serial();
            const std::uint32_t moverBit = layerBit(mover->object().layer());
            for (const CarriedBound* otherBound : byLayer.meetable(mover->object().layer())) {
                const CarriedBound& other = *otherBound;
                // Two bodies meet once, from the side of the older trigger.
                if (other.serial <= moverSerial || other.body == body || (!dynamic && !isDynamic(other.body)) ||
                    !(layerMatrix[std::size_t(other.layer)] & moverBit) || !b2TestOverlap(box, other.box))
                    continue;
                meet(*other.collider, other.collider->m_place->shape(), *other.xf);
            }
        }
    }
}

// A pair found overlapping at the start of a step: kept, or begun with the meeting point of the
// shapes and the line of their centres.
void PhysicsWorld::keepTouch(Collider& place, Collider& mover, const b2Shape* placeShape, const b2Transform& xp,
                             const b2Shape* moverShape, const b2Transform& xm, bool carried) {
    const PairKey key = orderedPair(place.serial(), mover.serial());
    if (auto it = placedTouches.find(key); it != placedTouches.end()) {
        it->second.seenStep = stepCount;
        return;
    }
    placedTouches.emplace(key, PlacedTouch{&mover, &place, stepCount, carried});
    b2DistanceOutput out = distanceBetween(exactProxy(placeShape), xp, exactProxy(moverShape), xm, true);
    const Vec2 normal = (shapeCenter(moverShape, xm) - shapeCenter(placeShape, xp)).normalized();
    touch(place, mover, true, true, fromB2(out.pointA), normal);
}

// The collider leaves the world or its body stops touching anything: its touches with indexed
// triggers end at once, as Box2D ends a contact whose fixture or body goes.
void PhysicsWorld::forgetPlaced(const Collider& c) {
    if (placedTouches.empty()) return;
    std::vector<PairKey> ended;
    std::erase_if(placedTouches, [&](const auto& entry) {
        if (entry.second.mover != &c && entry.second.place != &c) return false;
        ended.push_back(entry.first);
        return true;
    });
    for (PairKey k : ended) untouch(k);
}

// Box2D tests sensors only where a step ends, so a fast circle can jump over a trigger. Each moving
// circle is swept from where it started the step to where it ended, against every trigger (or, for
// a trigger circle, every collider) its path crosses; the touch begins where the path first meets
// the shape. Paths bent by a bounce inside the step are taken straight.
void PhysicsWorld::sweepCircles(const std::vector<SweepStart>& starts) {
    struct Hit {
        float t;
        Collider* a;
        Collider* b;
        Vec2 point, normal;
    };
    // Bodies are where the step left them until every path is swept: the carried triggers'
    // bounds are worked out once, not once per mover and trigger.
    const std::vector<CarriedBound> carried = starts.empty() ? std::vector<CarriedBound>{} : carriedBounds();
    CarriedByLayer byLayer(carried, layerMatrix);
    for (const SweepStart& s : starts) {
        b2Body* body = s.body->m_body;
        if (!body || !body->IsEnabled()) continue;
        const bool dynamic = isDynamic(body);
        std::vector<Hit> hits;
        auto sweep = [&](Collider* mover, const b2CircleShape* circle, bool moverIsTrigger) {
            const float r = circle->m_radius;
            const b2Vec2 c0 = b2Mul(s.from, circle->m_p);
            const b2Vec2 c1 = b2Mul(body->GetTransform(), circle->m_p);
            if ((c1 - c0).Length() <= kSweepFraction * r) return;

            b2AABB box;
            box.lowerBound = b2Min(c0, c1) - b2Vec2(r, r);
            box.upperBound = b2Max(c0, c1) + b2Vec2(r, r);
            b2Vec2 path[2] = {c0, c1};
            b2DistanceProxy swept;
            swept.Set(path, 2, r);
            b2CircleShape probe;
            probe.m_radius = r;
            auto sweepAgainst = [&](Collider* other, const b2Shape* shape, const b2Transform& xg) {
                if (!allowed(*mover, *other)) return;
                b2DistanceProxy target;
                target.Set(shape, 0);
                if (distanceBetween(swept, identity(), target, xg, true).distance >= kTouch) return;
                // The first moment of touch, by bisection along the path.
                auto touchesAt = [&](float t) {
                    probe.m_p = c0 + t * (c1 - c0);
                    b2DistanceProxy p;
                    p.Set(&probe, 0);
                    return distanceBetween(p, identity(), target, xg, true).distance < kTouch;
                };
                float lo = 0, hi = 1;
                if (touchesAt(0)) hi = 0;
                for (int i = 0; i < kSweepBisections && hi > 0; ++i) {
                    float mid = 0.5f * (lo + hi);
                    (touchesAt(mid) ? hi : lo) = mid;
                }
                b2Vec2 centre = c0 + hi * (c1 - c0);
                b2CircleShape point;
                point.m_p = centre;
                point.m_radius = 0;
                b2DistanceProxy pp;
                pp.Set(&point, 0);
                b2DistanceOutput out = distanceBetween(pp, identity(), target, xg, false);
                Vec2 normal = (fromB2(out.pointB) - fromB2(centre)).normalized();
                if (normal == Vec2{}) normal = fromB2(c1 - c0).normalized();
                hits.push_back({hi, mover, other, fromB2(centre) + normal * r, normal});
            };
            const std::uint32_t reach = layerMatrix[mover->object().layer()];
            forEachOtherFixture(body, reach, box,
                                [&](Collider& other, const b2Shape* shape, const b2Transform& xg, bool otherIsTrigger) {
                                    if (moverIsTrigger || otherIsTrigger) sweepAgainst(&other, shape, xg);
                                });
            // Indexed triggers sit where a static body would: only a dynamic body reaches them.
            if (dynamic && (reach & layersInUse().placed))
                forEachPlaced(
                    box, [&](Collider& other) { sweepAgainst(&other, other.m_place->shape(), placedTransform(other)); },
                    reach);
            if (reach & layersInUse().carried)
                for (const CarriedBound* other : byLayer.meetable(mover->object().layer()))
                    if (other->body != body && (dynamic || isDynamic(other->body)) && b2TestOverlap(box, other->box))
                        sweepAgainst(other->collider, other->collider->m_place->shape(), *other->xf);
        };
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            if (Collider* mover = colliderOf(f); mover && f->GetType() == b2Shape::e_circle)
                sweep(mover, static_cast<const b2CircleShape*>(f->GetShape()), f->IsSensor());
        for (Collider* mover : s.body->m_carried)
            if (mover->m_place->isCircle) sweep(mover, &mover->m_place->circle, true);
        std::stable_sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
            return x.t != y.t ? x.t < y.t : x.b->serial() < y.b->serial();
        });
        for (Hit& h : hits) touch(*h.a, *h.b, false, true, h.point, h.normal);
    }
}

// ---- Physics ----------------------------------------------------------------------------------

Physics::Physics(Engine& engine) : m_engine(engine), m_world(std::make_unique<PhysicsWorld>()) {}

Physics::~Physics() = default;


Vec2 Physics::gravity() const { return fromB2(m_world->world.GetGravity()); }
void Physics::setGravity(Vec2 gravity) {
    m_world->world.SetGravity(toB2(gravity));
    ++m_world->worldChanges;
}

void Physics::setLayerCollision(int a, int b, bool collide) {
    assert(a >= 0 && a < 32 && b >= 0 && b < 32);
    auto& m = m_world->layerMatrix;
    if (collide) {
        m[a] |= layerBit(b);
        m[b] |= layerBit(a);
    } else {
        m[a] &= ~layerBit(b);
        m[b] &= ~layerBit(a);
    }
    // Touches already under way are looked at again on the next step.
    for (Collider* c : m_world->colliders) c->m_fixture->Refilter();
    ++m_world->worldChanges;
}

bool Physics::layersCollide(int a, int b) const {
    assert(a >= 0 && a < 32 && b >= 0 && b < 32);
    return (m_world->layerMatrix[a] & layerBit(b)) != 0;
}

void Physics::objectMoved(Object& object) { m_world->moved.push_back(ref(object)); }

void Physics::objectLayerChanged(Object& object) {
    for (auto& comp : object.components())
        if (auto* c = detail::componentAs<Collider>(comp.get()); c && c->m_place && c->m_place->frame) {
            Place& p = *c->m_place;
            if (p.layer != object.layer()) m_world->relayer(*c, p.frame->tree.GetFatAABB(p.proxy));
        }
}

void Physics::syncTransforms() {
    PhysicsWorld& w = *m_world;
    w.placeMoved();
    for (Rigidbody* rb : w.bodies) {
        Object& o = rb->object();
        std::uint64_t at = o.transformChangedAt();
        if (at == rb->m_syncedAt) continue;
        rb->m_syncedAt = at;
        rb->m_body->SetTransform(toB2(o.position().xy()), o.rotation() * kDegToRad);
        w.proxyTouched();
        rb->m_body->SetAwake(true);
        for (Collider* c : o.getAll<Collider>())
            if (c->m_rigidbody == rb && c->m_builtScale != o.lossyScale()) c->rebuild();
    }
    if (Object::transformCounter() == w.placedAt) return;
    // A rebuild re-registers the collider; walk a copy.
    std::vector<Collider*> statics;
    for (Collider* c : w.colliders)
        if (c->m_ownBody && c->object().transformChangedAt() != c->m_syncedAt) statics.push_back(c);
    for (Collider* c : statics) {
        Object& o = c->object();
        if (c->m_builtScale != o.lossyScale()) {
            c->rebuild();
            continue;
        }
        c->m_syncedAt = o.transformChangedAt();
        c->m_ownBody->SetTransform(toB2(o.position().xy()), o.rotation() * kDegToRad);
        w.proxyTouched();
    }
    w.placedAt = Object::transformCounter();
}

void Physics::step(float dt) {
    PhysicsWorld& w = *m_world;
    // Nothing awake and nothing changed since the last step: Box2D would move nothing and begin or
    // end no touch, and neither would the sweeps.
    if (w.quiet()) {
        ++w.stepsSkipped;
        return;
    }
    syncTransforms();
    for (Collider* c : w.colliders)
        if (c->object().layer() != c->m_builtLayer) {
            c->m_builtLayer = c->object().layer();
            c->m_fixture->Refilter();
        }

    std::vector<PhysicsWorld::SweepStart> starts;
    for (Rigidbody* rb : w.bodies)
        if (rb->m_body->IsEnabled() && rb->m_body->IsAwake()) starts.push_back({rb, rb->m_body->GetTransform()});

    ++w.stepCount;
    // Where Box2D updates its sensor contacts: before the bodies move.
    w.collidePlaces();
    w.world.Step(dt, kVelocityIterations, kPositionIterations);
    w.proxiesSinceStep = 0;

    // Bodies back to their objects. Nothing but Box2D moved since the sync, so a body's object is
    // in agreement with it once written.
    for (Rigidbody* rb : w.bodies) {
        b2Body* body = rb->m_body;
        if (!body->IsEnabled() || !body->IsAwake()) continue;
        Object& o = rb->object();
        b2Vec2 p = body->GetPosition();
        o.setPosition(Vec3{p.x, p.y, o.position().z});
        if (!rb->m_freezeRotation) o.setRotation(body->GetAngle() * kRadToDeg);
        rb->m_syncedAt = o.transformChangedAt();
    }

    w.sweepCircles(starts);
    w.expireSweptTouches();
    w.stepEnd = w.marks();
}

std::uint64_t Physics::stepsRun() const { return m_world->stepCount; }
std::uint64_t Physics::stepsSkipped() const { return m_world->stepsSkipped; }

bool Physics::anyBodyMoving() const {
    for (const Rigidbody* rb : m_world->bodies) {
        const b2Body* body = rb->m_body;
        if (body->IsEnabled() && body->IsAwake() &&
            (body->GetLinearVelocity().LengthSquared() > 0 || body->GetAngularVelocity() != 0))
            return true;
    }
    return false;
}

void Physics::dispatchContacts() {
    std::vector<PhysicsWorld::Began> began;
    began.swap(m_world->began);
    for (const auto& b : began) {
        if (Object* a = b.a.get(); a && b.b) m_engine.deliverContact(*a, Contact{b.b, b.trigger, b.point, b.normal});
        if (Object* o = b.b.get(); o && b.a) m_engine.deliverContact(*o, Contact{b.a, b.trigger, b.point, -b.normal});
    }
}

namespace {
bool findable(const Collider& c, std::uint32_t layerMask) {
    const Object& o = c.object();
    return (layerMask & layerBit(o.layer())) && !goingAway(o);
}
} // namespace

template <class F> void Physics::forEachOverlap(Vec2 center, float radius, std::uint32_t layerMask, F&& visit) {
    syncTransforms();
    radius = std::max(radius, 0.0f);
    FixtureCollector near;
    b2AABB box;
    box.lowerBound = toB2(center - Vec2{radius, radius});
    box.upperBound = toB2(center + Vec2{radius, radius});
    m_world->world.QueryAABB(&near, box);

    b2CircleShape probe;
    probe.m_p = toB2(center);
    probe.m_radius = radius;
    b2DistanceProxy probeProxy;
    probeProxy.Set(&probe, 0);
    // Each collider overlapping the circle goes to `visit` with its distance; a true answer stops the walk.
    bool stop = false;
    auto consider = [&](Collider* c, const b2Shape* shape, const b2Transform& xf) {
        if (stop || distanceBetween(probeProxy, identity(), exactProxy(shape), xf, true).distance >= kTouch) return;
        stop = visit(c, distance(center, shapeCenter(shape, xf)));
    };
    for (b2Fixture* f : near.found) {
        Collider* c = colliderOf(f);
        if (c && findable(*c, layerMask)) consider(c, f->GetShape(), f->GetBody()->GetTransform());
    }
    PhysicsWorld& w = *m_world;
    w.forEachPlaced(
        box,
        [&](Collider& c) {
            if (!findable(c, layerMask)) return;
            const b2Transform& xf = w.placedTransform(c);
            // The shape lies within its reach of the object's origin: a circle that far off, by far
            // more than rounding, cannot touch it, and the exact test need not say so.
            const float apart = (radius + c.m_place->reach) * (1 + kFarSlack) + kFarSlack;
            if ((xf.p - probe.m_p).LengthSquared() > apart * apart) return;
            consider(&c, c.m_place->shape(), xf);
        },
        layerMask, false);
    w.forEachCarried(layerMask, [&](Collider& c, const b2Transform& xf) {
        if (!findable(c, layerMask)) return;
        b2AABB bound;
        c.m_place->shape()->ComputeAABB(&bound, xf, 0);
        if (b2TestOverlap(padded(bound), box)) consider(&c, c.m_place->shape(), xf);
    });
}

namespace {
struct Found {
    float distance;
    Collider* collider;
};
// overlapCircle's order: nearest first, ties by creation.
bool nearer(const Found& a, const Found& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider->serial() < b.collider->serial();
}
} // namespace

std::vector<Collider*> Physics::overlapCircle(Vec2 center, float radius, std::uint32_t layerMask) {
    std::vector<Found> found;
    forEachOverlap(center, radius, layerMask, [&](Collider* c, float d) {
        found.push_back({d, c});
        return false;
    });
    std::sort(found.begin(), found.end(), nearer);
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.collider);
    return out;
}

Collider* Physics::nearestOverlap(Vec2 center, float radius, std::uint32_t layerMask,
                                  const std::function<bool(const Collider&)>& wanted) {
    Found best{0, nullptr};
    forEachOverlap(center, radius, layerMask, [&](Collider* c, float d) {
        if ((!best.collider || nearer({d, c}, best)) && wanted(*c)) best = {d, c};
        return false;
    });
    return best.collider;
}

bool Physics::anyOverlap(Vec2 center, float radius, std::uint32_t layerMask,
                         const std::function<bool(const Collider&)>& wanted) {
    bool any = false;
    forEachOverlap(center, radius, layerMask, [&](Collider* c, float) { return any = wanted(*c); });
    return any;
}

std::vector<RaycastHit> Physics::lineCast(Vec2 from, Vec2 to, std::uint32_t layerMask) {
    syncTransforms();
    std::vector<RaycastHit> hits;
    const Vec2 along = to - from;
    const float length = along.length();
    if (length > 1e-6f) {
        struct Caster final : b2RayCastCallback {
            std::uint32_t mask;
            std::vector<RaycastHit>* hits;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
                if (Collider* c = colliderOf(f); c && findable(*c, mask))
                    hits->push_back({c, fromB2(point), fromB2(normal), fraction, 0});
                return 1;  // keep going: every crossing is wanted
            }
        } caster;
        caster.mask = layerMask;
        caster.hits = &hits;
        m_world->world.RayCast(&caster, toB2(from), toB2(to));
        // The same sum as Box2D's own ray cast, on the indexed triggers.
        PhysicsWorld& w = *m_world;
        b2RayCastInput in;
        in.p1 = toB2(from);
        in.p2 = toB2(to);
        in.maxFraction = 1;
        w.forEachPlacedOnRay(from, to, layerMask, [&](Collider& c) {
            if (!findable(c, layerMask)) return;
            b2RayCastOutput out;
            if (!c.m_place->shape()->RayCast(&out, in, w.placedTransform(c), 0)) return;
            const b2Vec2 point = (1.0f - out.fraction) * in.p1 + out.fraction * in.p2;
            hits.push_back({&c, fromB2(point), fromB2(out.normal), out.fraction, 0});
        });
        w.forEachCarried(layerMask, [&](Collider& c, const b2Transform& xf) {
            if (!findable(c, layerMask)) return;
            b2AABB bound;
            c.m_place->shape()->ComputeAABB(&bound, xf, 0);
            b2RayCastOutput out;
            if (!padded(bound).RayCast(&out, in) || !c.m_place->shape()->RayCast(&out, in, xf, 0)) return;
            const b2Vec2 point = (1.0f - out.fraction) * in.p1 + out.fraction * in.p2;
            hits.push_back({&c, fromB2(point), fromB2(out.normal), out.fraction, 0});
        });
    }
    // Box2D does not report shapes that hold the start of the ray.
    FixtureCollector at;
    b2AABB box;
    box.lowerBound = toB2(from);
    box.upperBound = toB2(from);
    m_world->world.QueryAABB(&at, box);
    auto holdsStart = [&](Collider* c, bool holds) {
        if (!holds) return;
        if (std::any_of(hits.begin(), hits.end(), [c](const RaycastHit& h) { return h.collider == c; })) return;
        hits.push_back({c, from, length > 1e-6f ? -(along / length) : Vec2{}, 0, 0});
    };
    for (b2Fixture* f : at.found) {
        Collider* c = colliderOf(f);
        if (c && findable(*c, layerMask)) holdsStart(c, f->TestPoint(toB2(from)));
    }
    {
        PhysicsWorld& w = *m_world;
        w.forEachPlaced(
            box,
            [&](Collider& c) {
                if (findable(c, layerMask)) holdsStart(&c, c.m_place->shape()->TestPoint(w.placedTransform(c), toB2(from)));
            },
            layerMask, false);
        w.forEachCarried(layerMask, [&](Collider& c, const b2Transform& xf) {
            if (findable(c, layerMask)) holdsStart(&c, c.m_place->shape()->TestPoint(xf, toB2(from)));
        });
    }
    for (auto& h : hits) h.distance = h.fraction * length;
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->serial() < b.collider->serial();
    });
    return hits;
}

std::vector<RaycastHit> Physics::rayCast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) {
    Vec2 d = direction.normalized();
    return lineCast(origin, origin + d * std::max(distance, 0.0f), layerMask);
}

Object& RaycastHit::object() const { return collider->object(); }

// ---- Rigidbody --------------------------------------------------------------------------------

void Rigidbody::onAttached() {
    PhysicsWorld& w = *engine().physics().m_world;
    Object& o = object();
    b2BodyDef def;
    def.type = m_kinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position = toB2(o.position().xy());
    def.angle = o.rotation() * kDegToRad;
    def.gravityScale = m_gravityScale;
    def.linearDamping = m_linearDrag;
    def.angularDamping = m_angularDrag;
    def.fixedRotation = m_freezeRotation;
    def.enabled = m_simulated && o.activeInHierarchy();
    def.userData.pointer = pack(o.handleId());
    m_body = w.world.CreateBody(&def);
    if (!o.m_rigidbody) o.m_rigidbody = this;
    m_syncedAt = o.transformChangedAt();
    m_index = w.bodies.size();
    w.bodies.push_back(this);
    // Colliders already on the object leave their static places and join the body; the mass is
    // worked out once they all have.
    m_joining = true;
    for (const auto& comp : o.components())
        if (auto* c = detail::componentAs<Collider>(comp.get()); c && c->inWorld()) c->rebuild();
    m_joining = false;
    applyMass();
}

void Rigidbody::onHierarchyActive(bool) { updateEnabled(); }

void Rigidbody::onRemoving() {
    if (!m_body) return;
    PhysicsWorld& w = *engine().physics().m_world;
    m_gone = true;
    Object& o = object();
    if (o.m_rigidbody == this) {
        o.m_rigidbody = nullptr;
        for (const auto& c : o.components())
            if (auto* other = detail::componentAs<Rigidbody>(c.get()); other && !other->m_gone && other->m_body) {
                o.m_rigidbody = other;
                break;
            }
    }
    std::vector<Collider*> mine;
    for (Collider* c : o.getAll<Collider>())
        if (c->m_rigidbody == this) {
            c->destroyFixture();
            mine.push_back(c);
        }
    w.bodies[m_index] = w.bodies.back();
    w.bodies[m_index]->m_index = m_index;
    w.bodies.pop_back();
    w.beforeDestroy();
    w.world.DestroyBody(m_body);
    m_body = nullptr;
    // Only the body goes: its colliders stay, on static places.
    if (!goingAway(o))
        for (Collider* c : mine) c->rebuild();
}

void Rigidbody::updateEnabled() {
    if (!m_body) return;
    bool want = m_simulated && object().activeInHierarchy();
    if (m_body->IsEnabled() == want) return;
    if (!want) forgetPlacedTouches();
    if (want) {
        m_body->SetTransform(toB2(object().position().xy()), object().rotation() * kDegToRad);
        m_syncedAt = object().transformChangedAt();
    }
    m_body->SetEnabled(want);
    ++engine().physics().m_world->worldChanges;
}

void Rigidbody::forgetPlacedTouches() {
    PhysicsWorld& w = *engine().physics().m_world;
    for (b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext())
        if (Collider* c = colliderOf(f)) w.forgetPlaced(*c);
    for (Collider* c : m_carried) w.forgetPlaced(*c);
}

void Rigidbody::applyMass() {
    if (!m_body || m_kinematic) return;
    // What Box2D would work out from the shapes, fixtures and carried triggers alike, at density 1.
    float mass = 0, inertia = 0;
    b2Vec2 centre(0, 0);
    auto add = [&](const b2MassData& part) {
        mass += part.mass;
        centre += part.mass * part.center;
        inertia += part.I;
    };
    for (b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData part;
        f->GetMassData(&part);
        add(part);
    }
    for (const Collider* c : m_carried) {
        b2MassData part;
        c->m_place->shape()->ComputeMass(&part, 1);
        add(part);
    }
    b2MassData md;
    if (mass > 0) {
        md.center = (1.0f / mass) * centre;
        md.I = inertia * (m_mass / mass);  // keeps the shape of the inertia, scaled to the chosen mass
    } else {
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = m_mass;
    m_body->SetMassData(&md);
}

Vec2 Rigidbody::velocity() const { return m_body ? fromB2(m_body->GetLinearVelocity()) : Vec2{}; }
void Rigidbody::setVelocity(Vec2 v) {
    if (m_body) m_body->SetLinearVelocity(toB2(v));
}
float Rigidbody::angularVelocity() const { return m_body ? m_body->GetAngularVelocity() * kRadToDeg : 0.0f; }
void Rigidbody::setAngularVelocity(float degreesPerSecond) {
    if (m_body) m_body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}
void Rigidbody::addImpulse(Vec2 impulse) {
    if (m_body) m_body->ApplyLinearImpulseToCenter(toB2(impulse), true);
}
void Rigidbody::addForce(Vec2 force) {
    if (m_body) m_body->ApplyForceToCenter(toB2(force), true);
}
void Rigidbody::setGravityScale(float scale) {
    m_gravityScale = scale;
    if (m_body) {
        m_body->SetGravityScale(scale);
        m_body->SetAwake(true);
    }
}
void Rigidbody::setLinearDrag(float drag) {
    m_linearDrag = drag;
    if (m_body) m_body->SetLinearDamping(drag);
}
void Rigidbody::setAngularDrag(float drag) {
    m_angularDrag = drag;
    if (m_body) m_body->SetAngularDamping(drag);
}
void Rigidbody::setKinematic(bool kinematic) {
    m_kinematic = kinematic;
    if (!m_body) return;
    forgetPlacedTouches();  // a new body type starts its contacts afresh
    m_body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    ++engine().physics().m_world->worldChanges;
    applyMass();
}
void Rigidbody::setSimulated(bool simulated) {
    m_simulated = simulated;
    updateEnabled();
}
void Rigidbody::setMass(float mass) {
    assert(mass > 0);
    m_mass = mass;
    applyMass();
}
void Rigidbody::setFreezeRotation(bool freeze) {
    m_freezeRotation = freeze;
    if (m_body) m_body->SetFixedRotation(freeze);
}

// ---- Collider ---------------------------------------------------------------------------------

Collider::Collider() : m_serial(++g_nextColliderSerial) {}

Collider::~Collider() {
    if (m_fixture || m_placed || (m_place && m_place->dormant)) destroyFixture();
}

void Collider::onAttached() { rebuild(); }
void Collider::onHierarchyActive(bool) { rebuild(); }
void Collider::onRemoving() {
    m_removed = true;
    destroyFixture();
}

void Collider::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    rebuild();
}
void Collider::setTrigger(bool trigger) {
    m_trigger = trigger;
    shapeChanged();
}
void Collider::setOffset(Vec2 offset) {
    m_offset = offset;
    shapeChanged();
}
void Collider::setFriction(float friction) {
    m_friction = friction;
    if (m_fixture) m_fixture->SetFriction(friction);
}
void Collider::setRestitution(float restitution) {
    m_restitution = restitution;
    if (m_fixture) m_fixture->SetRestitution(restitution);
}
void Collider::shapeChanged() {
    if (inWorld()) rebuild();
}

bool Collider::wanted() const { return m_enabled && !m_removed && !goingAway(object()) && object().activeInHierarchy(); }

Rigidbody* Collider::attachedRigidbody() const { return m_rigidbody; }

Vec2 Collider::worldCenter() const {
    if (m_fixture) return shapeCenter(*m_fixture);
    if (m_placed) {
        const Object& o = object();
        b2Transform xf(toB2(o.position().xy()), b2Rot(o.rotation() * kDegToRad));
        return shapeCenter(m_place->shape(), xf);
    }
    return object().transformPoint(Vec3{m_offset.x, m_offset.y, 0}).xy();
}

void Collider::rebuild() {
    PhysicsWorld& w = *engine().physics().m_world;
    object().touchColliders();
    assert(!w.world.IsLocked() && "colliders change between steps only");
    if (!m_enabled && m_placed && !m_carried && m_place->frame && !m_removed && !goingAway(object())) {
        w.sleepPlace(*this);
        return;
    }
    destroyFixture();
    if (!wanted()) return;
    Object& o = object();
    Rigidbody* rb = o.m_rigidbody;
    if (rb && !rb->m_body) rb = nullptr;
    if (rb && m_trigger) {
        // A trigger of a body rides it outside Box2D.
        if (!m_place) m_place = std::make_unique<Place>();
        buildShape(*m_place);
        m_builtLayer = o.layer();
        m_syncedAt = o.transformChangedAt();
        m_placed = true;
        m_carried = true;
        m_rigidbody = rb;
        rb->m_carried.push_back(this);
        ++w.indexChanges;
        if (!rb->m_joining) rb->applyMass();
        return;
    }
    if (!rb && m_trigger) {
        // A body-less trigger only needs finding: physics' own index holds it.
        if (!m_place) m_place = std::make_unique<Place>();
        buildShape(*m_place);
        m_builtLayer = o.layer();
        m_syncedAt = o.transformChangedAt();
        m_placed = true;
        w.unplaced.push_back(ref(this));
        return;
    }
    b2Body* body = nullptr;
    if (rb) {
        body = rb->m_body;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = toB2(o.position().xy());
        def.angle = o.rotation() * kDegToRad;
        def.userData.pointer = pack(o.handleId());
        m_ownBody = w.world.CreateBody(&def);
        body = m_ownBody;
    }

    const Vec3 scale = o.lossyScale();
    const Vec2 centre{m_offset.x * scale.x, m_offset.y * scale.y};
    const Vec2 half = extent();
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (isCircle()) {
        circle.m_p = toB2(centre);
        circle.m_radius = std::max(half.x * std::max(std::abs(scale.x), std::abs(scale.y)), kMinExtent);
        def.shape = &circle;
    } else {
        box.SetAsBox(std::max(half.x * std::abs(scale.x), kMinExtent), std::max(half.y * std::abs(scale.y), kMinExtent),
                     toB2(centre), 0);
        def.shape = &box;
    }
    def.isSensor = m_trigger;
    def.friction = m_friction;
    def.restitution = m_restitution;
    // Bounces at any speed and any angle are kept; Box2D would drop slow ones.
    def.restitutionThreshold = 0;
    def.density = 1;
    def.userData.pointer = pack(handleId());
    m_fixture = body->CreateFixture(&def);
    w.proxyTouched();
    m_rigidbody = rb;
    if (rb && !rb->m_joining) rb->applyMass();
    m_builtScale = scale;
    m_builtLayer = o.layer();
    m_syncedAt = o.transformChangedAt();
    m_index = w.colliders.size();
    w.colliders.push_back(this);
    ++w.indexChanges;
}

void Collider::buildShape(Place& place) {
    const Vec3 scale = object().lossyScale();
    const Vec2 centre{m_offset.x * scale.x, m_offset.y * scale.y};
    const Vec2 half = extent();
    place.isCircle = isCircle();
    if (place.isCircle) {
        place.circle.m_p = toB2(centre);
        place.circle.m_radius = std::max(half.x * std::max(std::abs(scale.x), std::abs(scale.y)), kMinExtent);
        place.reach = centre.length() + place.circle.m_radius;
    } else {
        const float hx = std::max(half.x * std::abs(scale.x), kMinExtent);
        const float hy = std::max(half.y * std::abs(scale.y), kMinExtent);
        place.box.SetAsBox(hx, hy, toB2(centre), 0);
        place.reach = centre.length() + std::sqrt(hx * hx + hy * hy) + place.box.m_radius;
    }
    m_builtScale = scale;
}

void Collider::destroyFixture() {
    PhysicsWorld& w = *engine().physics().m_world;
    object().touchColliders();
    if (m_placed || (m_place && m_place->dormant)) {
        w.removePlace(*this);
        return;
    }
    if (!m_fixture) return;
    assert(!w.world.IsLocked() && "colliders change between steps only");
    w.forgetPlaced(*this);
    w.colliders[m_index] = w.colliders.back();
    w.colliders[m_index]->m_index = m_index;
    w.colliders.pop_back();
    ++w.indexChanges;
    b2Fixture* f = std::exchange(m_fixture, nullptr);
    w.beforeDestroy();
    if (m_ownBody) {
        w.world.DestroyBody(std::exchange(m_ownBody, nullptr));
    } else if (m_rigidbody && m_rigidbody->m_body) {
        m_rigidbody->m_body->DestroyFixture(f);
        m_rigidbody->applyMass();
    }
    m_rigidbody = nullptr;
}

void CircleCollider::setRadius(float radius) {
    m_radius = radius;
    shapeChanged();
}

void BoxCollider::setSize(Vec2 size) {
    m_size = size;
    shapeChanged();
}

} // namespace platform
