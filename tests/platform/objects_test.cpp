// Scene objects: hierarchy, transforms through the parent chain, finding, handles and removal.
#include "support/headless.h"

#include "platform/engine.h"

#include <gmock/gmock.h>

using namespace platform;
using testsupport::HeadlessEngine;

namespace {

// Does nothing of its own: a component type to search for and to hold handles to, with `value`
// telling one instance from another.
struct Marker final : Behaviour {
    int value = 0;
};

constexpr float kEps = 1e-4f;

// Compares axis by axis with a tolerance, since rotations through sine and cosine don't land on
// exact floats. The checks are non-fatal, so one call can report several wrong axes.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

} // namespace

using Objects = HeadlessEngine;

TEST_F(Objects, WorldTransformComposesPositionRotationAndScaleThroughParents) {
    Object& board = engine.create("-Meshes");
    board.setLocalPosition({1, 2, 0});
    board.setLocalRotation(90);
    board.setLocalScale({2, 2, 1});
    Object& cell = engine.create("cell", &board);
    cell.setLocalPosition({1, 0, 0.5f});
    cell.setLocalRotation(10);

    // (1, 0) scaled by 2 and turned a quarter counter-clockwise lands 2 units above the board.
    expectNear(cell.position(), {1, 4, 0.5f});
    EXPECT_NEAR(cell.rotation(), 100, kEps);
    expectNear(cell.lossyScale(), {2, 2, 1});

    // Setting the world place solves for the local one by undoing the parent: (-1, 2) less the
    // board's (1, 2) is (-2, 0), turned back 90 degrees is (0, 2), halved by the scale is (0, 1).
    cell.setPosition(Vec3{-1, 2, 0});
    expectNear(cell.localPosition(), {0, 1, 0});
    expectNear(cell.inverseTransformPoint(cell.transformPoint({0.3f, -0.2f, 0})), {0.3f, -0.2f, 0});
}

TEST_F(Objects, ReparentingKeepsTheWorldPlaceUnlessAskedNotTo) {
    Object& a = engine.create("a");
    a.setLocalPosition({3, 0, 0});
    a.setLocalRotation(45);
    Object& b = engine.create("b");
    b.setLocalPosition({5, 5, 0});

    b.setParent(&a);
    expectNear(b.position(), {5, 5, 0});
    EXPECT_NEAR(b.rotation(), 0, kEps);
    // A parented object leaves the root list, so only `a` is counted here; unparenting below puts
    // `b` back.
    EXPECT_EQ(engine.roots().size(), 1u);

    // With false the local values are kept and the world place changes. Under `a`, `b` had a local
    // place of about (4.95, 2.12), and that becomes its world place instead of (5, 5).
    b.setParent(nullptr, false);
    expectNear(b.position(), b.localPosition());
    EXPECT_EQ(engine.roots().size(), 2u);
}

TEST_F(Objects, ChildrenKeepTheirOrderAndCanBeFoundByNameTagAndPath) {
    Object& canvas = engine.create("Canvas");
    Object& panel = engine.create("BoosterPanel", &canvas);
    Object& first = engine.create("Booster_Panel", &panel);
    Object& second = engine.create("Other", &panel);
    second.setTag("Mesh");

    EXPECT_EQ(panel.child(0), &first);
    EXPECT_EQ(second.siblingIndex(), 1);
    first.setAsLastSibling();
    EXPECT_EQ(panel.child(0), &second);
    EXPECT_EQ(first.siblingIndex(), 1);
    // An index past the last child gives null rather than failing.
    EXPECT_EQ(panel.child(5), nullptr);

    // A path given to an object starts at its children and leaves out its own name;
    // engine.findPath below starts with the root's name.
    EXPECT_EQ(canvas.find("BoosterPanel/Booster_Panel"), &first);
    EXPECT_EQ(canvas.find("BoosterPanel/Missing"), nullptr);
    EXPECT_EQ(engine.findPath("Canvas/BoosterPanel/Other"), &second);
    EXPECT_EQ(engine.find("Booster_Panel"), &first);
    EXPECT_EQ(engine.findWithTag("Mesh"), &second);

    // Inactive objects are out of sight for name and tag searches, not for paths.
    panel.setActive(false);
    EXPECT_EQ(engine.find("Booster_Panel"), nullptr);
    EXPECT_EQ(engine.findWithTag("Mesh"), nullptr);
    EXPECT_EQ(canvas.find("BoosterPanel/Other"), &second);
    // Switching the panel off leaves the child's own flag alone: activeSelf reads that flag,
    // activeInHierarchy also needs the parents to be on.
    EXPECT_FALSE(second.activeInHierarchy());
    EXPECT_TRUE(second.activeSelf());
}

TEST_F(Objects, ComponentsByType) {
    Object& o = engine.create("o");
    Object& c = engine.create("c", &o);
    auto& m = c.add<Marker>();
    EXPECT_EQ(o.get<Marker>(), nullptr);
    EXPECT_EQ(o.getInChildren<Marker>(), &m);
    EXPECT_EQ(c.getInParent<Marker>(), &m);
    EXPECT_EQ(engine.findAll<Marker>().size(), 1u);
}

// findAll answers in the order of a walk from the roots, parents before children, whether the type
// has a handful of components or many, and after the tree is rearranged.
struct FindAllOrder : HeadlessEngine, ::testing::WithParamInterface<int> {
    // The plain reference answer that findAll is held against. Checking activeSelf alone is
    // enough: the walk starts at the roots and turns back at the first inactive object, so nothing
    // below one is reached.
    static void walk(const Object& o, bool includeInactive, std::vector<Marker*>& out) {
        if (!includeInactive && !o.activeSelf()) return;
        for (const auto& c : o.components())
            if (auto* m = dynamic_cast<Marker*>(c.get())) out.push_back(m);
        for (const Object* child : o.children()) walk(*child, includeInactive, out);
    }
    // Walks the tree as it stands at each call, so it stays right after every rearrangement the
    // test makes.
    std::vector<Marker*> expected(bool includeInactive) const {
        std::vector<Marker*> out;
        for (const Object* r : engine.roots()) walk(*r, includeInactive, out);
        return out;
    }
};

TEST_P(FindAllOrder, IsTheOrderOfAWalkFromTheRoots) {
    const int markers = GetParam();
    std::vector<Object*> objects;
    for (int i = 0; i < markers; ++i) {
        // The first three objects are roots and the rest are dealt out beneath them in turn: o3
        // goes under o0, o4 under o1, o5 under o2, o6 under o0 again.
        Object* parent = i >= 3 ? objects[std::size_t(i % 3)] : nullptr;
        objects.push_back(&engine.create("o" + std::to_string(i), parent));
        objects.back()->add<Marker>().value = i;
    }
    // Compares pointers in order, so a missing, doubled or misplaced component fails, both with
    // and without inactive objects.
    auto check = [this](const char* when) {
        for (bool inactive : {false, true}) EXPECT_EQ(engine.findAll<Marker>(inactive), expected(inactive)) << when;
    };
    check("as built");
    objects[2]->setParent(objects[0]);
    // Both markers of o0 must come before those of its children, although this one was added last.
    objects[0]->add<Marker>();  // a second one on an object that has children
    check("reparented");
    // With three markers there is no objects[4] to move.
    if (markers > 4) objects[4]->setAsFirstSibling();
    objects[1]->setActive(false);
    check("reordered, one branch off");
    // o2 was moved under o0, so its branch goes too. With three markers only the inactive o1 is
    // left: the active list is then empty and the full one has a single entry.
    engine.remove(*objects[0]);
    frames(1);
    check("a branch removed");
}
INSTANTIATE_TEST_SUITE_P(FewAndMany, FindAllOrder, ::testing::Values(3, 5, 20));

TEST_F(Objects, RemovalTakesEffectAtTheEndOfTheFrameAndHandlesThenReadNone) {
    Object& a = engine.create("a");
    Object& child = engine.create("child", &a);
    auto& marker = child.add<Marker>();
    Ref<Object> ra = ref(a);
    Ref<Marker> rm = ref(marker);

    engine.remove(a);
    EXPECT_TRUE(ra) << "still whole until the end of the frame step";
    EXPECT_TRUE(a.removing());
    frames(1);
    EXPECT_FALSE(ra);
    // Removing the parent also ends handles to components of its children, not just the handle to
    // the object named in the call.
    EXPECT_EQ(rm.get(), nullptr);
    EXPECT_EQ(engine.find("child"), nullptr);
    EXPECT_EQ(engine.objectCount(), 0u);

    // A new object may take the old slot; the old handle stays none.
    Object& b = engine.create("b");
    EXPECT_FALSE(ra);
    EXPECT_TRUE(ref(b));
}

TEST_F(Objects, ListsOfHandlesKeepRemovedEntriesAndEveryVisitSkipsThem) {
    std::vector<Ref<Marker>> list;
    for (int i = 0; i < 4; ++i) {
        auto& m = engine.create("m" + std::to_string(i)).add<Marker>();
        m.value = i;
        list.push_back(ref(m));
    }
    engine.remove(list[1]->object());
    engine.remove(list[3]->object());
    frames(1);

    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(live(list).count(), 2u);
    std::vector<int> seen;
    for (Marker* m : live(list)) seen.push_back(m->value);
    EXPECT_THAT(seen, ::testing::ElementsAre(0, 2));
    // The index counts removed entries too: the third marker is at 2, though it is only the second
    // live one.
    EXPECT_EQ(indexOf(list, list[2].get()), 2);
    EXPECT_FALSE(list[1]);
}

TEST_F(Objects, DelayedRemovalHappensOnTime) {
    Object& o = engine.create("o");
    Ref<Object> r = ref(o);
    frames(1);
    engine.remove(o, 0.5f);
    // At 60 frames a second, half a second is 30 frames: after 29 the object must still be there,
    // and the next one takes it.
    frames(29);
    EXPECT_TRUE(r);
    frames(1);
    EXPECT_FALSE(r);
}

TEST_F(Objects, TemplatesAreBuiltWithTheirFieldsSetBeforeCreationHooksRun) {
    struct Star final : Behaviour {
        // Stays -1 if awake never runs and would read 0 if it ran before the template set `speed`,
        // so the 4 expected below proves the order.
        int seenAtAwake = -1;
        int speed = 0;
        void awake() override { seenAtAwake = speed; }
    };
    engine.resources().registerTemplate("Prefabs/TargetStar", [](Object& root) {
        root.setTag("star");
        root.add<Star>().speed = 4;
        platform::Object& glow = root.engine().create("glow", &root);
        glow.setLocalPosition({0, 1, 0});
    });
    Object* star = engine.instantiate("Prefabs/TargetStar", {2, 6, 0});
    ASSERT_NE(star, nullptr);
    // The object is named after the last part of the template's path.
    EXPECT_EQ(star->name(), "TargetStar");
    EXPECT_EQ(star->get<Star>()->seenAtAwake, 4);
    expectNear(star->find("glow")->position(), {2, 7, 0});

    // Quiet or not, the line is still kept in logLines, which the check below reads.
    engine.setLogQuiet(true);
    EXPECT_EQ(engine.instantiate("Prefabs/Nothing", {}), nullptr);
    EXPECT_THAT(engine.logLines().back(), ::testing::HasSubstr("Prefabs/Nothing"));
}

TEST_F(Objects, NamedMessagesReachEveryBehaviourThatAnswers) {
    struct Fire final : Behaviour {
        int blasts = 0;
        // The return value says whether the message was answered; sendMessage gives true if some
        // behaviour did, and the Marker beside this one doesn't spoil that.
        bool onMessage(std::string_view m) override {
            if (m != "DestroyGridFireBall") return false;
            ++blasts;
            return true;
        }
    };
    Object& o = engine.create("fire");
    auto& f = o.add<Fire>();
    o.add<Marker>();
    EXPECT_TRUE(o.sendMessage("DestroyGridFireBall"));
    EXPECT_FALSE(o.sendMessage("PlayAnim"));
    EXPECT_EQ(f.blasts, 1);
}

TEST_F(Objects, ScenesReplaceObjectsButKeepThoseMarkedToSurvive) {
    engine.registerScene("map", [](Engine& e) { e.create("MapRoot"); });
    engine.registerScene("game", [](Engine& e) { e.create("GameRoot"); });
    engine.openScene("map");
    Object& keeper = engine.create("Music");
    engine.keepAcrossScenes(keeper);

    // No frame is run before the checks: the old scene's objects are gone and the new ones built
    // when the call returns.
    engine.openScene("game");
    EXPECT_EQ(engine.scene().name(), "game");
    EXPECT_EQ(engine.find("MapRoot"), nullptr);
    EXPECT_NE(engine.find("GameRoot"), nullptr);
    EXPECT_NE(engine.find("Music"), nullptr);

    auto load = engine.loadSceneAsync("map");
    float last = load->progress();
    EXPECT_EQ(last, 0);
    // Progress may stand still between frames but must never drop. `last` is read again after the
    // finishing frame, so it must end at exactly 1.
    while (!load->isDone()) {
        frames(1);
        EXPECT_GE(load->progress(), last);
        last = load->progress();
    }
    EXPECT_EQ(last, 1);
    EXPECT_NE(engine.find("MapRoot"), nullptr);
    EXPECT_EQ(engine.find("GameRoot"), nullptr);
}

// Each scene starts its clock at nought; what lives across the change keeps its waits whole.
TEST_F(Objects, AScenesClockStartsAtNoughtAndWaitsOfWhatSurvivesKeepTheirLength) {
    struct Waits final : Behaviour {
        double resumedAt = -1;  // on the run's clock
        void onStart() override { start(routine()); }
        Routine routine() {
            co_await wait(1.0);
            resumedAt = engine().time().runTime();
        }
    };
    engine.registerScene("map", [](Engine& e) { e.create("MapRoot"); });
    engine.registerScene("game", [](Engine& e) { e.create("GameRoot"); });
    engine.openScene("map");
    frames(30);
    Object& keeper = engine.create("Music");
    engine.keepAcrossScenes(keeper);
    auto& waits = keeper.add<Waits>();
    // The wait begins in this frame, when onStart runs, so the run's clock is read just after it.
    frames(1);
    const double began = engine.time().runTime();
    frames(30);
    engine.openScene("game");
    EXPECT_EQ(engine.time().time(), 0);
    frames(1);
    EXPECT_NEAR(engine.time().time(), 1.0 / 60, 1e-6);
    EXPECT_NEAR(engine.time().runTime(), began + 31.0 / 60, 1e-6) << "the run's clock goes on";
    // The wait has had 31 of its 60 frames, so 40 more see it end. Were its end left on the old
    // scene's clock, at about 1.5 seconds, the new clock would only reach 41/60 and resumedAt
    // would stay -1.
    frames(40);
    EXPECT_NEAR(waits.resumedAt - began, 1.0, 1.5 / 60) << "a second, as if no scene had changed";
}

TEST_F(Objects, TextResourcesByName) {
    engine.resources().addText("Levels/999", "MODE 0\n");
    EXPECT_EQ(engine.resources().loadText("Levels/999").value_or(""), "MODE 0\n");
    EXPECT_FALSE(engine.resources().loadText("Levels/424242").has_value());
    // A name that climbs out with ".." gives no text, just like an unknown one.
    EXPECT_FALSE(engine.resources().loadText("Levels/../../etc/passwd").has_value());
    // The resource name is turned into a file path with a lower-case folder and a .txt ending.
    EXPECT_THAT(engine.resources().pathOf("Levels/12"), ::testing::EndsWith("levels/12.txt"));
}
