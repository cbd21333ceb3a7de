#include "platform/physics.h"

#include "platform/engine.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cfloat>
#include <unordered_map>

namespace platform {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Shapes closer than this count as touching (what Box2D's own overlap test allows).
constexpr float kTouch = 10.0f * FLT_EPSILON;
// A circle that moves less than this part of its radius in a step cannot jump over anything
// Box2D's end-of-step test would not see; faster ones are swept.
constexpr float kSweepFraction = 0.25f;
constexpr int kSweepBisections = 12;
constexpr float kMinExtent = 0.001f;

std::uint64_t g_nextColliderSerial = 0;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

// Box2D keeps a number with each body and fixture: the handle of our object or collider, so a
// stale entry resolves to none instead of to freed memory.
static_assert(sizeof(std::uintptr_t) >= 8, "a handle is packed into Box2D's user data");
std::uintptr_t pack(HandleId id) { return (std::uintptr_t(id.slot) << 32) | id.generation; }
HandleId unpack(std::uintptr_t p) { return {std::uint32_t(p >> 32), std::uint32_t(p & 0xffffffffu)}; }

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

// A proxy of the fixture's exact shape: Box2D rounds boxes by a skin that queries should not see.
b2DistanceProxy exactProxy(const b2Fixture& f) {
    b2DistanceProxy p;
    p.Set(f.GetShape(), 0);
    if (f.GetShape()->GetType() == b2Shape::e_polygon) p.m_radius = 0;
    return p;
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
    std::size_t operator()(const PairKey& k) const {
        return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
    }
};
PairKey orderedPair(std::uint64_t x, std::uint64_t y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }
std::uint64_t handleKey(HandleId id) { return (std::uint64_t(id.slot) << 32) | id.generation; }

} // namespace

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
    std::vector<Rigidbody*> bodies;    // every Rigidbody with a b2Body
    std::uint64_t placedAt = 0;        // Object::transformCounter() when body-less colliders were placed
    std::uint64_t stepCount = 0;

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
            if (const Rigidbody* rb = o->get<Rigidbody>(); rb && !rb->m_gone) return rb;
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
        int n = contact->GetManifold()->pointCount;
        if (!trigger && n > 0) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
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

    struct SweepStart {
        Rigidbody* body;
        b2Transform from;
    };
    void sweepCircles(const std::vector<SweepStart>& starts);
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
    for (const SweepStart& s : starts) {
        b2Body* body = s.body->m_body;
        if (!body || !body->IsEnabled()) continue;
        std::vector<Hit> hits;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->GetType() != b2Shape::e_circle) continue;
            Collider* mover = colliderOf(f);
            if (!mover) continue;
            const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
            const float r = circle->m_radius;
            const b2Vec2 c0 = b2Mul(s.from, circle->m_p);
            const b2Vec2 c1 = b2Mul(body->GetTransform(), circle->m_p);
            if ((c1 - c0).Length() <= kSweepFraction * r) continue;

            FixtureCollector near;
            b2AABB box;
            box.lowerBound = b2Min(c0, c1) - b2Vec2(r, r);
            box.upperBound = b2Max(c0, c1) + b2Vec2(r, r);
            world.QueryAABB(&near, box);
            b2Vec2 path[2] = {c0, c1};
            b2DistanceProxy swept;
            swept.Set(path, 2, r);
            b2CircleShape probe;
            probe.m_radius = r;
            for (b2Fixture* g : near.found) {
                if (g->GetBody() == body || !(f->IsSensor() || g->IsSensor())) continue;
                if (!isDynamic(body) && !isDynamic(g->GetBody())) continue;
                Collider* other = colliderOf(g);
                if (!other || !allowed(*mover, *other)) continue;
                b2DistanceProxy target;
                target.Set(g->GetShape(), 0);
                const b2Transform& xg = g->GetBody()->GetTransform();
                if (distanceBetween(swept, identity(), target, xg, true).distance >= kTouch) continue;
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
            }
        }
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
void Physics::setGravity(Vec2 gravity) { m_world->world.SetGravity(toB2(gravity)); }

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
}

bool Physics::layersCollide(int a, int b) const {
    assert(a >= 0 && a < 32 && b >= 0 && b < 32);
    return (m_world->layerMatrix[a] & layerBit(b)) != 0;
}

void Physics::syncTransforms() {
    PhysicsWorld& w = *m_world;
    for (Rigidbody* rb : w.bodies) {
        Object& o = rb->object();
        std::uint64_t at = o.transformChangedAt();
        if (at == rb->m_syncedAt) continue;
        rb->m_syncedAt = at;
        rb->m_body->SetTransform(toB2(o.position().xy()), o.rotation() * kDegToRad);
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
    }
    w.placedAt = Object::transformCounter();
}

void Physics::step(float dt) {
    PhysicsWorld& w = *m_world;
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
    w.world.Step(dt, kVelocityIterations, kPositionIterations);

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

std::vector<Collider*> Physics::overlapCircle(Vec2 center, float radius, std::uint32_t layerMask) {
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
    struct Found {
        float distance;
        Collider* collider;
    };
    std::vector<Found> found;
    for (b2Fixture* f : near.found) {
        Collider* c = colliderOf(f);
        if (!c || !findable(*c, layerMask)) continue;
        const b2Transform& xf = f->GetBody()->GetTransform();
        if (distanceBetween(probeProxy, identity(), exactProxy(*f), xf, true).distance >= kTouch) continue;
        found.push_back({distance(center, shapeCenter(*f)), c});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->serial() < b.collider->serial();
    });
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.collider);
    return out;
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
    }
    // Box2D does not report shapes that hold the start of the ray.
    FixtureCollector at;
    b2AABB box;
    box.lowerBound = toB2(from);
    box.upperBound = toB2(from);
    m_world->world.QueryAABB(&at, box);
    for (b2Fixture* f : at.found) {
        Collider* c = colliderOf(f);
        if (!c || !findable(*c, layerMask) || !f->TestPoint(toB2(from))) continue;
        if (std::any_of(hits.begin(), hits.end(), [c](const RaycastHit& h) { return h.collider == c; })) continue;
        hits.push_back({c, from, length > 1e-6f ? -(along / length) : Vec2{}, 0, 0});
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
    assert(o.getAll<Rigidbody>().size() == 1 && "one Rigidbody per object");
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
    m_syncedAt = o.transformChangedAt();
    m_index = w.bodies.size();
    w.bodies.push_back(this);
    // Colliders already on the object leave their static places and join the body.
    for (Collider* c : o.getAll<Collider>())
        if (c->inWorld()) c->rebuild();
    applyMass();
}

void Rigidbody::onHierarchyActive(bool) { updateEnabled(); }

void Rigidbody::onRemoving() {
    if (!m_body) return;
    PhysicsWorld& w = *engine().physics().m_world;
    m_gone = true;
    Object& o = object();
    std::vector<Collider*> mine;
    for (Collider* c : o.getAll<Collider>())
        if (c->m_rigidbody == this) {
            c->destroyFixture();
            mine.push_back(c);
        }
    w.bodies[m_index] = w.bodies.back();
    w.bodies[m_index]->m_index = m_index;
    w.bodies.pop_back();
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
    if (want) {
        m_body->SetTransform(toB2(object().position().xy()), object().rotation() * kDegToRad);
        m_syncedAt = object().transformChangedAt();
    }
    m_body->SetEnabled(want);
}

void Rigidbody::applyMass() {
    if (!m_body || m_kinematic) return;
    m_body->ResetMassData();
    b2MassData md;
    m_body->GetMassData(&md);
    if (md.mass > 0) {
        md.I *= m_mass / md.mass;  // keeps the shape of the inertia, scaled to the chosen mass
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
    m_body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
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
    if (m_fixture) destroyFixture();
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
    if (m_fixture) rebuild();
}

bool Collider::wanted() const {
    return m_enabled && !m_removed && !goingAway(object()) && object().activeInHierarchy();
}

Rigidbody* Collider::attachedRigidbody() const { return m_rigidbody; }

Vec2 Collider::worldCenter() const {
    if (m_fixture) return shapeCenter(*m_fixture);
    return object().transformPoint(Vec3{m_offset.x, m_offset.y, 0}).xy();
}

void Collider::rebuild() {
    PhysicsWorld& w = *engine().physics().m_world;
    assert(!w.world.IsLocked() && "colliders change between steps only");
    destroyFixture();
    if (!wanted()) return;
    Object& o = object();
    Rigidbody* rb = nullptr;
    for (Rigidbody* r : o.getAll<Rigidbody>())
        if (!r->m_gone && r->m_body) rb = r;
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
    m_rigidbody = rb;
    if (rb) rb->applyMass();
    m_builtScale = scale;
    m_builtLayer = o.layer();
    m_syncedAt = o.transformChangedAt();
    m_index = w.colliders.size();
    w.colliders.push_back(this);
}

void Collider::destroyFixture() {
    if (!m_fixture) return;
    PhysicsWorld& w = *engine().physics().m_world;
    assert(!w.world.IsLocked() && "colliders change between steps only");
    w.colliders[m_index] = w.colliders.back();
    w.colliders[m_index]->m_index = m_index;
    w.colliders.pop_back();
    b2Fixture* f = std::exchange(m_fixture, nullptr);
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
