#pragma once
// 2D physics on Box2D, behind the engine layer.
//
// Components: Rigidbody (a simulated body: velocity, impulses, forces, gravity scale, drag,
// kinematic, simulated, mass) and the colliders CircleCollider and BoxCollider (offset, size,
// trigger or solid, an enabled switch; several may sit on one object). Collider sizes and offsets
// scale with the object's lossy scale.
//
// Placement: a collider on an object with a Rigidbody is part of that body, and the physics step
// writes the body's world position and rotation back to the object. A collider on an object
// without one follows the object's world transform (also when an ancestor moves, turns or scales);
// it is moved before every step and before every query, so a query sees the board as it is now.
// Moving a Rigidbody's object by hand teleports the body to it, keeping its velocity.
//
// Body-less triggers (the board's bubbles, probes and cells) stay out of the simulation: physics
// keeps them in its own index, in the frame of their top-most ancestor, so scrolling or turning the
// board moves none of them; their world place is worked out when a query or a body needs it. The
// rules below are the same for them as for everything else. Triggers of a body (a shot, a falling
// bubble) stay out of Box2D too: the body is simulated without fixtures and physics tests its
// triggers itself, as Box2D tests sensors, so a board's worth of falling bubbles never fills
// Box2D's tree. A trigger switched off waits in the index, skipped by everything, until it is
// switched on again or goes, so switching off a whole board at once costs next to nothing.
//
// Contacts: the beginning of a touch between two objects, trigger or solid, is collected during
// the step and delivered after it to the behaviours of both objects (Behaviour::onContact), once
// per pair of objects for as long as any of their colliders keep touching. Two colliders on
// static places (objects without a body) never touch each other, nor do colliders that belong to
// the same body (an object with a Rigidbody and its body-less descendants). Fast circles are swept
// against triggers each step, so a shot flying through a trigger reports it even when no step
// ends inside it. Callbacks may change anything: world changes are applied at once, because the
// world is never mid-step when game code runs.
//
// Layers: every object is on a layer 0-31. The layer matrix says which layers make contacts
// (all by default). Queries ignore the matrix and take a mask of layers instead; they find
// triggers too, and never find disabled colliders or colliders of inactive objects or of objects
// that are asked to be removed.
#include "platform/math.h"
#include "platform/object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class b2Body;
class b2Fixture;

namespace platform {

class Collider;
class Rigidbody;
struct Place;

// What a behaviour learns of a contact that has just begun.
struct Contact {
    Ref<Object> otherRef;
    bool trigger = false;  // at least one of the two colliders is a trigger
    Vec2 point;
    Vec2 normal;  // from this object toward the other
    Object& other() const { return *otherRef; }
};

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
constexpr std::uint32_t layerBit(int layer) { return 1u << layer; }

// One collider crossed by a line cast.
struct RaycastHit {
    Collider* collider = nullptr;  // valid until the world changes; keep a Ref across frames
    Vec2 point;                    // where the line enters the collider
    Vec2 normal;                   // the collider's surface normal there
    float fraction = 0;            // along the cast, 0 at its start and 1 at its end
    float distance = 0;            // from the start of the cast
    Object& object() const;
};

class Rigidbody final : public Component {
public:
    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    // An impulse changes the velocity at once by impulse / mass; a force acts over the next step.
    void addImpulse(Vec2 impulse);
    void addForce(Vec2 force);

    float gravityScale() const { return m_gravityScale; }
    void setGravityScale(float scale);
    float linearDrag() const { return m_linearDrag; }
    void setLinearDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void setAngularDrag(float drag);
    // Kinematic: moved by its velocity or by hand, not by forces or contacts.
    bool kinematic() const { return m_kinematic; }
    void setKinematic(bool kinematic);
    // Not simulated: the body and its colliders leave the world (no contacts, not found by
    // queries) until switched back; the velocity is kept.
    bool simulated() const { return m_simulated; }
    void setSimulated(bool simulated);
    // The body's mass, whatever its colliders' sizes (1 by default).
    float mass() const { return m_mass; }
    void setMass(float mass);
    bool freezeRotation() const { return m_freezeRotation; }
    void setFreezeRotation(bool freeze);

private:
    friend class Physics;
    friend class Collider;
    friend struct PhysicsWorld;
    void onAttached() override;
    void onHierarchyActive(bool active) override;
    void onRemoving() override;
    void applyMass();
    void updateEnabled();
    void forgetPlacedTouches();

    b2Body* m_body = nullptr;
    bool m_gone = false;  // removed, or its object is: colliders no longer join it
    bool m_joining = false;  // colliders are joining at once: the mass waits for the last
    std::uint64_t m_syncedAt = 0;  // the object's transformChangedAt() when body and object agreed
    std::size_t m_index = 0;       // in the physics' list of bodies
    float m_gravityScale = 1;
    float m_linearDrag = 0;
    float m_angularDrag = 0.05f;
    float m_mass = 1;
    bool m_kinematic = false;
    bool m_simulated = true;
    bool m_freezeRotation = false;
    // Its triggers, in the order they joined: they ride the body outside Box2D (see Collider).
    std::vector<Collider*> m_carried;
};

// A shape on an object: solid (bounces bodies) or a trigger (only reports contacts).
class Collider : public Component {
public:
    ~Collider() override;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isTrigger() const { return m_trigger; }
    void setTrigger(bool trigger);
    // Centre of the shape in the object's local space (scaled with the object).
    Vec2 offset() const { return m_offset; }
    void setOffset(Vec2 offset);
    // Surface: friction is mixed as the geometric mean, restitution (bounciness) as the larger
    // of the two. A wall with restitution 1 and friction 0 returns a shot at its full speed.
    float friction() const { return m_friction; }
    void setFriction(float friction);
    float restitution() const { return m_restitution; }
    void setRestitution(float restitution);

    // Whether the collider is in the world now (enabled, object active, not removed).
    bool inWorld() const { return m_fixture != nullptr || m_placed; }
    // The shape's centre in world space, as last placed (queries place it first).
    Vec2 worldCenter() const;
    // The Rigidbody this collider belongs to: on its own object, or none.
    Rigidbody* attachedRigidbody() const;
    // Creation order, used to break ties in queries.
    std::uint64_t serial() const { return m_serial; }

protected:
    Collider();
    // Rebuilds the shape after a size change.
    void shapeChanged();

private:
    friend class Physics;
    friend class Rigidbody;
    friend struct PhysicsWorld;
    void onAttached() override;
    void onHierarchyActive(bool active) override;
    void onRemoving() override;
    // Puts the fixture in the world or takes it out, as the switches say now.
    void rebuild();
    void destroyFixture();
    void buildShape(Place& place);
    bool wanted() const;
    virtual bool isCircle() const = 0;
    virtual Vec2 extent() const = 0;  // circle: (radius, radius); box: half size

    b2Fixture* m_fixture = nullptr;
    b2Body* m_ownBody = nullptr;    // the static body of a solid collider without a Rigidbody
    // A trigger's shape outside Box2D: in physics' own index when it has no Rigidbody, carried
    // by its Rigidbody otherwise (a body of triggers alone needs no fixture, so a board's worth
    // of falling bubbles never fills Box2D's tree).
    std::unique_ptr<Place> m_place;
    bool m_placed = false;          // in that index, or carried, now
    bool m_carried = false;         // carried by m_rigidbody
    Rigidbody* m_rigidbody = nullptr;  // the body it is part of, if any
    std::uint64_t m_serial;
    std::uint64_t m_syncedAt = 0;   // object's transformChangedAt() when the shape was placed
    Vec3 m_builtScale{1, 1, 1};
    int m_builtLayer = 0;
    std::size_t m_index = 0;        // in the physics' list of colliders with a fixture
    bool m_removed = false;
    bool m_enabled = true;
    bool m_trigger = false;
    Vec2 m_offset;
    float m_friction = 0.4f;
    float m_restitution = 0;
};

class CircleCollider final : public Collider {
public:
    float radius() const { return m_radius; }
    // Scaled by the larger of the object's lossy x and y scale.
    void setRadius(float radius);

private:
    bool isCircle() const override { return true; }
    Vec2 extent() const override { return {m_radius, m_radius}; }
    float m_radius = 0.5f;
};

class BoxCollider final : public Collider {
public:
    Vec2 size() const { return m_size; }
    void setSize(Vec2 size);

private:
    bool isCircle() const override { return false; }
    Vec2 extent() const override { return m_size * 0.5f; }
    Vec2 m_size{1, 1};
};

struct PhysicsWorld;

class Physics {
public:
    explicit Physics(Engine& engine);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The engine's fixed step: places body-less colliders, simulates, writes bodies back to their
    // objects and collects the contacts that began. dispatchContacts() then delivers them. A step
    // with no body awake and nothing moved or changed since the last is skipped: it would do nothing.
    void step(float dt);
    // Steps simulated, and steps skipped as above, since the world was made.
    std::uint64_t stepsRun() const;
    std::uint64_t stepsSkipped() const;
    void dispatchContacts();

    Vec2 gravity() const;
    void setGravity(Vec2 gravity);  // (0, -9.81) by default

    // The layer matrix, symmetric; every pair collides by default. A change applies to touches
    // that begin from the next step on.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // Colliders overlapping the circle, nearest first: by distance from the centre to the
    // collider's shape centre, ties by creation order. Triggers included.
    std::vector<Collider*> overlapCircle(Vec2 center, float radius, std::uint32_t layerMask = kAllLayers);
    // The first of overlapCircle's list that `wanted` accepts, or nullptr; without the list.
    Collider* nearestOverlap(Vec2 center, float radius, std::uint32_t layerMask,
                             const std::function<bool(const Collider&)>& wanted);
    // Whether overlapCircle's list holds one that `wanted` accepts.
    bool anyOverlap(Vec2 center, float radius, std::uint32_t layerMask,
                    const std::function<bool(const Collider&)>& wanted);
    // Colliders crossed by the segment, nearest first (by fraction, ties by creation order); one
    // hit per collider. A collider holding the start is hit at fraction 0 with the normal against
    // the cast. A zero-length cast finds the colliders holding the point.
    std::vector<RaycastHit> lineCast(Vec2 from, Vec2 to, std::uint32_t layerMask = kAllLayers);
    std::vector<RaycastHit> rayCast(Vec2 origin, Vec2 direction, float distance,
                                    std::uint32_t layerMask = kAllLayers);

    // Places every body-less collider at its object and teleports bodies whose objects were moved
    // by hand. Steps and queries do it themselves; tests may call it to look at worldCenter().
    void syncTransforms();
    // Whether any awake body has a speed. One woken and at rest (its object set where it already
    // is, say) moves only when something that moves meets it.
    bool anyBodyMoving() const;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Engine;
    friend class Object;
    friend struct PhysicsWorld;
    // An object that holds or carries an indexed trigger moved; looked at before the next query or step.
    void objectMoved(Object& object);
    template <class F> void forEachOverlap(Vec2 center, float radius, std::uint32_t layerMask, F&& visit);
    // An object changed layer; its indexed triggers follow it.
    void objectLayerChanged(Object& object);
    Engine& m_engine;
    std::unique_ptr<PhysicsWorld> m_world;
};

} // namespace platform
