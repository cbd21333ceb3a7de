#include "platform/physics.h"

#include "platform/behaviour.h"
#include "support/headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using platform::BoxCollider;
using platform::CircleCollider;
using platform::Collider;
using platform::Contact;
using platform::layerBit;
using platform::Object;
using platform::Rigidbody;
using platform::Vec2;
using platform::Vec3;

namespace {

// Remembers every contact its object is told about.
class ContactLog final : public platform::Behaviour {
public:
    std::vector<Contact> seen;
    int countWith(const Object& other) const {
        int n = 0;
        for (const Contact& c : seen) n += c.otherRef.is(&other);
        return n;
    }

private:
    void onContact(const Contact& contact) override { seen.push_back(contact); }
};

struct PhysicsTest : testsupport::HeadlessEngine {
    platform::Physics& physics = engine.physics();

    Object& box(std::string name, Vec2 at, Vec2 size, bool trigger = false, Object* parent = nullptr) {
        Object& o = engine.create(std::move(name), parent);
        o.setLocalPosition(Vec3{at});
        auto& c = o.add<BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        o.add<ContactLog>();
        return o;
    }
    Object& ring(std::string name, Vec2 at, float radius, bool trigger = true) {
        Object& o = engine.create(std::move(name));
        o.setLocalPosition(Vec3{at});
        auto& c = o.add<CircleCollider>();
        c.setRadius(radius);
        c.setTrigger(trigger);
        o.add<ContactLog>();
        return o;
    }
    // A bubble in flight: no gravity, no drag, unit mass, a solid circle.
    Object& shot(Vec2 at, Vec2 velocity, float radius = 0.25f, bool trigger = false) {
        Object& o = engine.create("shot");
        o.setLocalPosition(Vec3{at});
        auto& rb = o.add<Rigidbody>();
        rb.setGravityScale(0);
        rb.setLinearDrag(0);
        rb.setAngularDrag(0);
        auto& c = o.add<CircleCollider>();
        c.setRadius(radius);
        c.setTrigger(trigger);
        o.add<ContactLog>();
        rb.addImpulse(velocity * rb.mass());
        return o;
    }
    static ContactLog& log(Object& o) { return *o.get<ContactLog>(); }
    std::vector<Object*> overlapObjects(Vec2 at, float radius, std::uint32_t mask = platform::kAllLayers) {
        std::vector<Object*> out;
        for (Collider* c : physics.overlapCircle(at, radius, mask)) out.push_back(&c->object());
        return out;
    }
};

TEST_F(PhysicsTest, CircleQueryFindsCellUnderMovedTurnedAndScaledContainer) {
    Object& board = engine.create("board");
    Object& cell = box("cell", {2, 0}, {2, 0.2f}, true, &board);  // a long bar shows the turn

    EXPECT_EQ(overlapObjects({2.9f, 0}, 0.05f), std::vector<Object*>{&cell});

    // Same frame, no step in between: the query must see the container's new place.
    board.setLocalPosition({1, 1, 0});
    board.setLocalRotation(90);
    EXPECT_TRUE(overlapObjects({2.9f, 0}, 0.05f).empty());
    EXPECT_EQ(overlapObjects({1, 3.9f}, 0.05f), std::vector<Object*>{&cell});  // the bar now stands upright
    EXPECT_TRUE(overlapObjects({1.9f, 3}, 0.05f).empty());

    board.setLocalScale(2);
    // Centre (1, 5), half length 2, half width 0.2.
    EXPECT_EQ(overlapObjects({1, 6.9f}, 0.05f), std::vector<Object*>{&cell});
    EXPECT_TRUE(overlapObjects({1, 2.9f}, 0.05f).empty());
    EXPECT_EQ(overlapObjects({1.25f, 5}, 0.06f), std::vector<Object*>{&cell});
}

TEST_F(PhysicsTest, OverlapIsExactAndNearestFirstWithTiesInCreationOrder) {
    Object& right = ring("right", {1, 0}, 0.3f);
    Object& left = ring("left", {-1, 0}, 0.3f);
    Object& near = box("near", {0, 0.5f}, {0.5f, 0.5f});
    EXPECT_EQ(overlapObjects({0, 0}, 0.75f), (std::vector<Object*>{&near, &right, &left}));
    EXPECT_TRUE(overlapObjects({0.75f, 0.25f}, 0.02f).empty());  // in the ring's bounding box only
    EXPECT_TRUE(overlapObjects({0.26f, 0.5f}, 0.005f).empty());  // a hair off the box's face
    EXPECT_EQ(overlapObjects({0.26f, 0.5f}, 0.011f), std::vector<Object*>{&near});
}

struct FastShot {
    const char* name;
    float speed;
    bool shotIsTrigger;
};
struct FastShotThroughTriggers : PhysicsTest, ::testing::WithParamInterface<FastShot> {};

TEST_P(FastShotThroughTriggers, ReportsEachTriggerOnceEach) {
    const FastShot& c = GetParam();
    // Bubbles of the board along the path, gaps wider than a bubble, one only grazed, one a box.
    std::vector<Object*> passed;
    for (int i = 0; i < 5; ++i)
        passed.push_back(&ring("bubble" + std::to_string(i), {0, 1.0f + 1.1f * float(i)}, 0.25f, !c.shotIsTrigger));
    passed.push_back(&ring("grazed", {0.47f, 7}, 0.25f, !c.shotIsTrigger));
    passed.push_back(&box("cell", {0, 8.5f}, {0.3f, 0.3f}, !c.shotIsTrigger));
    Object& aside = ring("aside", {0.55f, 4}, 0.25f, !c.shotIsTrigger);
    Object& s = shot({0, -1}, {0, c.speed}, 0.25f, c.shotIsTrigger);

    advance(12.0 / c.speed + 0.1);
    ASSERT_GT(s.position().y, 9.5f);
    for (Object* o : passed) {
        EXPECT_EQ(log(*o).countWith(s), 1) << o->name();
        EXPECT_EQ(log(s).countWith(*o), 1) << o->name();
        EXPECT_TRUE(log(*o).seen.front().trigger);
    }
    EXPECT_TRUE(log(aside).seen.empty());
    EXPECT_EQ(log(s).seen.size(), passed.size());
    // The shot flew straight on: triggers never deflect it.
    EXPECT_NEAR(engine.find("shot")->position().x, 0, 1e-4f);
    EXPECT_NEAR(s.get<Rigidbody>()->velocity().y, c.speed, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastShotThroughTriggers,
                         ::testing::Values(FastShot{"Launch", 25, false}, FastShot{"Fast", 60, false},
                                           FastShot{"Fastest", 100, false}, FastShot{"TriggerShotFastest", 100, true},
                                           FastShot{"Slow", 3, false}),
                         [](const auto& test) { return std::string(test.param.name); });

struct Bounce {
    const char* name;
    float speed;
    float degreesFromWall;  // 90: straight at it
};
struct BounceOffWall : PhysicsTest, ::testing::WithParamInterface<Bounce> {};

TEST_P(BounceOffWall, KeepsItsSpeed) {
    const Bounce& c = GetParam();
    Object& wall = box("wall", {3.5f, 0}, {1, 40});  // inner face at x = 3
    auto& material = *wall.get<BoxCollider>();
    material.setRestitution(1);
    material.setFriction(0);
    const float a = c.degreesFromWall * platform::kDegToRad;
    const Vec2 v0{c.speed * std::sin(a), c.speed * std::cos(a)};
    Object& s = shot({2.6f, -10}, v0);  // 0.15 from the wall: shallow shots meet it soon

    auto& rb = *s.get<Rigidbody>();
    for (int i = 0; i < 600 && log(s).seen.empty(); ++i) frames(1);
    ASSERT_EQ(log(s).seen.size(), 1u);
    frames(5);
    EXPECT_NEAR(rb.velocity().length(), c.speed, c.speed * 0.01f);
    EXPECT_NEAR(rb.velocity().x, -v0.x, c.speed * 0.01f);
    EXPECT_LT(s.position().x, 3 - 0.25f);
    const Contact& hit = log(s).seen.front();
    EXPECT_FALSE(hit.trigger);
    EXPECT_NEAR(hit.normal.x, 1, 1e-3f);  // from the shot toward the wall
    EXPECT_NEAR(log(wall).seen.at(0).normal.x, -1, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Angles, BounceOffWall,
                         ::testing::Values(Bounce{"HeadOn", 25, 90}, Bounce{"Diagonal", 25, 45},
                                           Bounce{"Shallow", 25, 4}, Bounce{"SlowShallow", 1, 8},
                                           Bounce{"Slow", 0.5f, 90}, Bounce{"Fastest", 100, 30}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsTest, OneContactPerPairOfObjectsWhateverTheirColliders) {
    Object& target = ring("target", {0, 2}, 0.25f);
    target.add<BoxCollider>().setSize({0.4f, 0.4f});
    Object& s = shot({0, 0}, {0, 5});
    s.add<BoxCollider>().setSize({0.5f, 0.5f});
    advance(1);
    ASSERT_EQ(log(s).seen.size(), 1u);
    ASSERT_EQ(log(target).seen.size(), 1u);
    EXPECT_TRUE(log(target).seen[0].otherRef.is(&s));
    EXPECT_NEAR(log(s).seen[0].normal.y, 1, 1e-3f);
    EXPECT_NEAR(log(target).seen[0].normal.y, -1, 1e-3f);
}

TEST_F(PhysicsTest, BodylessChildOfAShotFollowsItAndNeverTouchesIt) {
    Object& s = shot({0, 0}, {10, 0});
    Object& search = engine.create("search", &s);
    search.setLayer(3);
    auto& probe = search.add<CircleCollider>();
    probe.setRadius(0.3f);
    probe.setTrigger(true);
    advance(0.5);
    EXPECT_TRUE(log(s).seen.empty());
    EXPECT_NEAR(s.position().x, 5, 0.05f);
    auto found = physics.overlapCircle(s.position().xy(), 0.01f, layerBit(3));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &probe);
    EXPECT_NEAR(probe.worldCenter().x, s.position().x, 1e-4f);
}

TEST_F(PhysicsTest, SwitchedOffCollidersAreNeitherFoundNorTouched) {
    Object& off = box("off", {0, 2}, {1, 0.5f}, true);
    off.get<BoxCollider>()->setEnabled(false);
    Object& parent = engine.create("hidden");
    Object& hidden = box("hiddenCell", {0, 4}, {1, 0.5f}, true, &parent);
    parent.setActive(false);
    Object& s = shot({0, 0}, {0, 25});

    EXPECT_TRUE(overlapObjects({0, 2}, 0.5f).empty());
    EXPECT_TRUE(overlapObjects({0, 4}, 0.5f).empty());
    EXPECT_TRUE(physics.lineCast({0, 1}, {0, 5}).empty());
    advance(0.5);
    EXPECT_TRUE(log(s).seen.empty());
    EXPECT_TRUE(log(off).seen.empty());

    off.get<BoxCollider>()->setEnabled(true);
    parent.setActive(true);
    EXPECT_EQ(overlapObjects({0, 2}, 0.5f), std::vector<Object*>{&off});
    EXPECT_EQ(overlapObjects({0, 4}, 0.5f), std::vector<Object*>{&hidden});
}

TEST_F(PhysicsTest, LayerMasksFilterQueriesAndTheMatrixFiltersContacts) {
    Object& bubble = ring("bubble", {0, 2}, 0.25f);
    bubble.setLayer(9);
    Object& cell = box("cell", {0, 4}, {0.5f, 0.5f}, true);
    cell.setLayer(10);
    Object& later = ring("later", {0, 6}, 0.25f);
    later.setLayer(9);

    EXPECT_EQ(overlapObjects({0, 3}, 1.2f, layerBit(10)), std::vector<Object*>{&cell});
    EXPECT_EQ(overlapObjects({0, 3}, 1.2f, layerBit(9) | layerBit(10)).size(), 2u);
    auto hits = physics.lineCast({0, 0}, {0, 7}, layerBit(9));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(&hits[0].object(), &bubble);
    EXPECT_EQ(&hits[1].object(), &later);

    physics.setLayerCollision(17, 9, false);
    EXPECT_FALSE(physics.layersCollide(9, 17));
    EXPECT_TRUE(physics.layersCollide(10, 17));
    Object& s = shot({0, 0}, {0, 5});
    s.setLayer(17);
    advance(0.9);  // past the bubble, into the cell
    EXPECT_TRUE(log(bubble).seen.empty());
    EXPECT_EQ(log(cell).countWith(s), 1);
    s.setLayer(13);  // a shot changing layer mid-flight meets layer 9 again
    advance(0.6);
    EXPECT_EQ(log(later).countWith(s), 1);
    EXPECT_EQ(log(s).seen.size(), 2u);
}

TEST_F(PhysicsTest, ATriggerThatChangesLayerIsFoundOnItsNewLayerOnly) {
    // Triggers of several layers under one board, as the lattice, the bubbles and their probes are.
    Object& board = engine.create("board");
    Object& cell = box("cell", {0, 2}, {0.5f, 0.5f}, true, &board);
    cell.setLayer(10);
    Object& moving = box("moving", {0, 4}, {0.5f, 0.5f}, true, &board);
    moving.setLayer(9);
    Object& sleeper = box("sleeper", {0, 6}, {0.5f, 0.5f}, true, &board);
    sleeper.setLayer(9);
    EXPECT_EQ(overlapObjects({0, 4}, 0.3f, layerBit(9)), std::vector<Object*>{&moving});

    moving.setLayer(11);
    auto* sleeping = sleeper.get<BoxCollider>();
    sleeping->setEnabled(false);
    sleeper.setLayer(11);
    sleeping->setEnabled(true);
    board.setLocalPosition({1, 0, 0});  // the board scrolls: its members move with it
    for (Object* o : {&moving, &sleeper}) {
        const Vec2 at = o->position().xy();
        EXPECT_TRUE(overlapObjects(at, 0.3f, layerBit(9)).empty()) << o->name();
        EXPECT_EQ(overlapObjects(at, 0.3f, layerBit(11)), std::vector<Object*>{o}) << o->name();
    }
    auto hits = physics.lineCast({1, 0}, {1, 7}, layerBit(11) | layerBit(10));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(&hits[0].object(), &cell);
    EXPECT_EQ(&hits[1].object(), &moving);
    EXPECT_EQ(&hits[2].object(), &sleeper);
    EXPECT_TRUE(physics.lineCast({1, 0}, {1, 7}, layerBit(9)).empty());
}

TEST_F(PhysicsTest, NearestAndAnyOverlapAnswerAsTheFirstAcceptedOfOverlapCircle) {
    // Two at the same distance (ties go by creation), a solid wall and a trigger box, on two layers.
    Object& a = ring("a", {-0.3f, 0}, 0.25f);
    Object& b = ring("b", {0.3f, 0}, 0.25f);
    Object& wall = box("wall", {0, 0.6f}, {2, 0.2f});
    Object& cell = box("cell", {0, -0.4f}, {0.3f, 0.3f}, true);
    cell.setLayer(10);
    const std::vector<std::function<bool(const Collider&)>> filters = {
        [](const Collider&) { return true; },
        [](const Collider&) { return false; },
        [&](const Collider& c) { return &c.object() != &a; },
        [&](const Collider& c) { return &c.object() == &wall || &c.object() == &cell; },
    };
    for (const Vec2 at : {Vec2{0, 0}, Vec2{0.1f, 0.3f}, Vec2{-0.5f, -0.5f}, Vec2{3, 3}})
        for (const std::uint32_t mask : {platform::kAllLayers, layerBit(10), layerBit(0)})
            for (std::size_t f = 0; f < filters.size(); ++f) {
                Collider* first = nullptr;
                for (Collider* c : physics.overlapCircle(at, 0.5f, mask))
                    if (filters[f](*c)) {
                        first = c;
                        break;
                    }
                EXPECT_EQ(physics.nearestOverlap(at, 0.5f, mask, filters[f]), first) << at.x << "," << at.y << " filter " << f;
                EXPECT_EQ(physics.anyOverlap(at, 0.5f, mask, filters[f]), first != nullptr) << at.x << "," << at.y << " filter " << f;
            }
    EXPECT_EQ(&physics.nearestOverlap({0, 0}, 0.1f, platform::kAllLayers, filters[0])->object(), &a);
    EXPECT_EQ(&physics.nearestOverlap({0, 0}, 0.1f, platform::kAllLayers, filters[2])->object(), &b);
}

// Pops whatever touches it and puts a new falling bubble in the world, from inside the callback.
class Popper final : public platform::Behaviour {
private:
    void onContact(const Contact& contact) override {
        engine().remove(contact.other());
        Object& spawned = engine().create("spawned");
        spawned.setPosition(object().position());
        spawned.add<Rigidbody>();
        spawned.add<CircleCollider>().setRadius(0.2f);
        object().get<Collider>()->setEnabled(false);
    }
};

TEST_F(PhysicsTest, RemovedObjectsLeaveQueriesAtOnceAndCallbacksMayChangeTheWorld) {
    Object& a = ring("a", {0, 0}, 0.25f);
    Object& b = ring("b", {0.3f, 0}, 0.25f);
    engine.remove(a);
    EXPECT_EQ(overlapObjects({0, 0}, 0.3f), std::vector<Object*>{&b});
    frames(1);
    EXPECT_EQ(overlapObjects({0, 0}, 0.3f), std::vector<Object*>{&b});
    EXPECT_EQ(physics.lineCast({-1, 0}, {1, 0}).size(), 1u);

    Object& trap = ring("trap", {5, 2}, 0.3f);
    trap.add<Popper>();
    Object& s = shot({5, 0}, {0, 25});
    platform::Ref<Object> shotRef = platform::ref(s);
    frames(30);
    EXPECT_FALSE(shotRef);
    ASSERT_NE(engine.find("spawned"), nullptr);
    EXPECT_LT(engine.find("spawned")->position().y, 2);  // falls under the default gravity
    EXPECT_TRUE(overlapObjects({5, 2}, 0.1f).empty());
}

TEST_F(PhysicsTest, LineCastHitsNearestFirstOnTheNearFace) {
    Object& far = box("far", {3, 0}, {0.5f, 0.5f});
    Object& near = box("near", {1, 0}, {0.5f, 0.5f}, true);
    Object& middle = ring("middle", {2, 0}, 0.25f);
    Object& start = box("start", {-1, 0}, {0.5f, 0.5f});

    auto hits = physics.lineCast({-1, 0}, {5, 0});
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(&hits[0].object(), &start);  // holds the start of the cast
    EXPECT_FLOAT_EQ(hits[0].fraction, 0);
    const Object* order[] = {&near, &middle, &far};
    const float faces[] = {0.75f, 1.75f, 2.75f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(&hits[i + 1].object(), order[i]);
        EXPECT_NEAR(hits[i + 1].point.x, faces[i], 1e-4f);
        EXPECT_NEAR(hits[i + 1].normal.x, -1, 1e-4f);
        EXPECT_NEAR(hits[i + 1].distance, faces[i] + 1, 1e-4f);
    }
    auto ray = physics.rayCast({0, 0}, {2, 0}, 2.0f);  // stops short of the far box
    ASSERT_EQ(ray.size(), 2u);
    EXPECT_EQ(&ray[1].object(), &middle);
    EXPECT_NEAR(ray[1].distance, 1.75f, 1e-4f);
}

// A slow body drifting through a trigger: the touch begins once while it is inside, ends when it
// is out, and begins again each time the trigger's container carries the trigger back onto it.
TEST_F(PhysicsTest, SlowBodyTouchesTriggerOnceEachTimeItIsInside) {
    Object& board = engine.create("board");
    Object& cell = box("cell", {0, 1}, {0.5f, 0.5f}, true, &board);
    Object& s = shot({0, 0}, {0, 1}, 0.1f);  // 0.02 a step: well under the sweep's reach
    advance(1.5);
    EXPECT_EQ(log(cell).countWith(s), 1);
    ASSERT_EQ(log(s).seen.size(), 1u);
    EXPECT_NEAR(log(s).seen[0].normal.y, 1, 1e-3f);  // toward the cell, which was above the shot

    for (int visit = 2; visit <= 3; ++visit) {
        board.setLocalPosition({0, s.position().y - 1, 0});  // the cell onto the shot
        advance(0.05);
        EXPECT_EQ(log(cell).countWith(s), visit);
        board.setLocalPosition({0, s.position().y + 5, 0});  // and far ahead of it
        advance(0.05);
        EXPECT_EQ(log(cell).countWith(s), visit);
    }
    EXPECT_EQ(log(s).seen.size(), 3u);
}

// Triggers keep their places when they change container, when a container becomes a root of its
// own and when a bubble leaves the board; a size set after creation is the size queries see.
TEST_F(PhysicsTest, TriggersFollowReparentingAndNewSizes) {
    Object& left = engine.create("left");
    left.setLocalPosition({-5, 0, 0});
    Object& right = engine.create("right");
    right.setLocalPosition({5, 0, 0});
    right.setLocalRotation(90);
    Object& row = engine.create("row", &left);
    Object& cell = box("cell", {1, 0}, {0.2f, 0.2f}, true, &row);
    EXPECT_EQ(overlapObjects({-4, 0}, 0.05f), std::vector<Object*>{&cell});

    row.setParent(&right, false);  // same local place under a turned container
    EXPECT_TRUE(overlapObjects({-4, 0}, 0.05f).empty());
    EXPECT_EQ(overlapObjects({5, 1}, 0.05f), std::vector<Object*>{&cell});

    row.setParent(nullptr);  // keeps its world place, now a root
    right.setLocalPosition({50, 0, 0});
    EXPECT_EQ(overlapObjects({5, 1}, 0.05f), std::vector<Object*>{&cell});
    row.setLocalPosition({0, 0, 0});
    EXPECT_EQ(overlapObjects({0, 1}, 0.05f), std::vector<Object*>{&cell});

    cell.get<BoxCollider>()->setSize({2, 2});
    EXPECT_EQ(overlapObjects({0.9f, 1}, 0.05f), std::vector<Object*>{&cell});
    EXPECT_EQ(physics.lineCast({3, 1}, {0, 1}).size(), 1u);
    EXPECT_NEAR(physics.lineCast({3, 1}, {0, 1})[0].point.x, 1, 1e-4f);
}

// A trigger switched off while placed is gone from queries and contacts at once, whatever happens
// to it and to the container it left before it is switched on again or removed.
TEST_F(PhysicsTest, SwitchedOffTriggerStaysOutUntilSwitchedOnWhereverItWent) {
    Object& board = engine.create("board");
    Object& cell = box("cell", {0, 2}, {0.5f, 0.5f}, true, &board);
    Object& other = box("other", {1, 2}, {0.5f, 0.5f}, true, &board);
    ASSERT_EQ(overlapObjects({0, 2}, 0.1f), std::vector<Object*>{&cell});
    cell.get<BoxCollider>()->setEnabled(false);
    EXPECT_TRUE(overlapObjects({0, 2}, 0.1f).empty());
    EXPECT_TRUE(physics.lineCast({-1, 2}, {0.5f, 2}).empty());

    const platform::Ref<Object> otherRef = platform::ref(other);
    cell.setParent(nullptr);  // leaves the board, which then goes
    engine.remove(board);
    frames(2);
    EXPECT_FALSE(otherRef);
    Object& s = shot({0, 0}, {0, 5});
    advance(0.6);  // through where the cell is
    EXPECT_TRUE(log(s).seen.empty());

    cell.setPosition(Vec2{3, -1});
    cell.get<BoxCollider>()->setEnabled(true);
    EXPECT_EQ(overlapObjects({3, -1}, 0.1f), std::vector<Object*>{&cell});
    EXPECT_TRUE(overlapObjects({0, 2}, 0.1f).empty());
    cell.get<BoxCollider>()->setEnabled(false);
    engine.remove(cell);
    frames(2);
    EXPECT_TRUE(overlapObjects({3, -1}, 0.1f).empty());
}

// A trigger switched on and given a body in one go is part of the body from the start.
TEST_F(PhysicsTest, TriggerSwitchedOnAndGivenABodyMovesWithIt) {
    Object& board = engine.create("board");
    Object& bubble = engine.create("bubble", &board);
    auto& circle = bubble.add<CircleCollider>();
    circle.setRadius(0.25f);
    circle.setTrigger(true);
    circle.setEnabled(false);
    circle.setEnabled(true);
    bubble.setParent(nullptr);
    bubble.add<Rigidbody>();
    EXPECT_EQ(overlapObjects({0, 0}, 0.05f), std::vector<Object*>{&bubble});
    EXPECT_EQ(circle.attachedRigidbody(), bubble.get<Rigidbody>());
    advance(0.5);
    EXPECT_TRUE(overlapObjects({0, 0}, 0.05f).empty());
    EXPECT_EQ(overlapObjects(bubble.position().xy(), 0.05f), std::vector<Object*>{&bubble});
}

// Bodies whose colliders are all triggers (falling bubbles) meet what a sensor body would: the
// body-less triggers and solid colliders they cross, and the trigger bodies they overlap, once per
// pair; a kinematic one meets only dynamic bodies, and the layer matrix holds for all of them.
TEST_F(PhysicsTest, TriggerBodiesMeetTriggersSolidsAndEachOther) {
    auto faller = [&](const char* name, Vec2 at, int layer) -> Object& {
        Object& o = ring(name, at, 0.25f);
        o.setLayer(layer);
        o.add<Rigidbody>();
        return o;
    };
    Object& pot = box("pot", {0, -3}, {2, 0.5f}, true);
    pot.setLayer(18);
    Object& floor = box("floor", {4, -3}, {2, 0.5f});
    floor.setLayer(18);
    physics.setLayerCollision(13, 13, false);
    Object& a = faller("a", {0, 0}, 13);
    Object& b = faller("b", {0.2f, 0.5f}, 13);  // overlaps a all the way down, on a layer that ignores itself
    Object& c = faller("c", {4, 0}, 13);
    Object& rising = faller("rising", {4.1f, -6}, 12);
    rising.get<Rigidbody>()->setGravityScale(0);
    rising.get<Rigidbody>()->setVelocity({0, 8});
    Object& drifter = faller("drifter", {-0.1f, -3}, 12);
    drifter.get<Rigidbody>()->setKinematic(true);  // sits in the pot: kinematic meets no static trigger

    advance(1.2);
    EXPECT_LT(a.position().y, -4);  // fell through: triggers never stop anything
    EXPECT_EQ(log(pot).countWith(a), 1);
    EXPECT_EQ(log(pot).countWith(b), 1);
    EXPECT_EQ(log(a).countWith(pot), 1);
    EXPECT_EQ(log(a).countWith(b), 0);
    EXPECT_EQ(log(floor).countWith(c), 1);
    EXPECT_EQ(log(c).countWith(rising), 1);  // two trigger bodies crossing, one falling, one rising
    EXPECT_EQ(log(rising).countWith(c), 1);
    EXPECT_EQ(log(rising).countWith(floor), 1);
    EXPECT_EQ(log(pot).countWith(drifter), 0);
    EXPECT_EQ(log(drifter).countWith(a), 1);  // a dynamic body passing the kinematic one
    EXPECT_NEAR(a.get<Rigidbody>()->velocity().y, -9.81f * 1.2f, 0.1f);
}

TEST_F(PhysicsTest, BodiesFallWriteBackAndFollowHandMoves) {
    Object& holder = engine.create("holder");
    holder.setLocalPosition({10, 0, 0});
    Object& ball = engine.create("ball", &holder);
    auto& rb = ball.add<Rigidbody>();
    ball.add<CircleCollider>().setRadius(0.25f);
    advance(1);
    EXPECT_NEAR(rb.velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(ball.position().y, -4.9f, 0.15f);
    EXPECT_NEAR(ball.position().x, 10, 1e-4f);

    ball.setPosition(Vec2{0, 20});  // moved by hand: the body follows and keeps falling
    EXPECT_EQ(overlapObjects({0, 20}, 0.1f), std::vector<Object*>{&ball});
    frames(3);
    EXPECT_LT(ball.position().y, 20 - 0.1f);
    EXPECT_LT(rb.velocity().y, -9.81f);

    rb.setSimulated(false);
    const float y = ball.position().y;
    advance(0.5);
    EXPECT_FLOAT_EQ(ball.position().y, y);
    EXPECT_TRUE(overlapObjects(ball.position().xy(), 0.1f).empty());
}

} // namespace
