// The window's idle decision: what the engine reports as still going after a frame, and when the
// pacer starts the next frame from it.
#include "support/headless.h"

#include "platform/pacing.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <cmath>
#include <limits>

namespace {

using platform::Engine;
using platform::FramePacer;

// Each routine waits in a different way. The first two can only be settled by looking again every
// frame, so they count as moving. The last has a known end, so it is reported as a timer instead.
struct Waiter final : platform::Behaviour {
    platform::Routine everyFrame() {
        for (;;) co_await platform::nextFrame();
    }
    // Nothing here sets the flag, so this wait is still pending whenever the activity is read.
    platform::Routine untilFlag() { co_await platform::waitUntil([this] { return flag; }); }
    platform::Routine sleepFor(double seconds) { co_await platform::wait(seconds); }
    bool flag = false;
};

// A still scene but for one thing set going; `moving` is what the window must see after it.
struct Source {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture; whatever they need must
    // come through the two arguments.
    void (*setUp)(Engine&, platform::Object&);
    bool moving;
};

struct StillUnlessSomethingGoes : testsupport::HeadlessEngine, ::testing::WithParamInterface<Source> {};

TEST_P(StillUnlessSomethingGoes, ActivityAfterTheFrame) {
    platform::Object& o = engine.create("thing");
    // Every case has a sprite on screen, so "Nothing" also shows that drawing an unchanging
    // picture doesn't count as moving.
    o.add<platform::SpriteRenderer>().sprite = "a";
    GetParam().setUp(engine, o);
    frames(2);
    EXPECT_EQ(engine.activity().moving, GetParam().moving);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, StillUnlessSomethingGoes,
    ::testing::Values(
        Source{"Nothing", [](Engine&, platform::Object&) {}, false},
        Source{"Tween", [](Engine& e, platform::Object& o) { e.tweens().move(o, {3, 0, 0}, 1); }, true},
        Source{"FallingBody", [](Engine&, platform::Object& o) { o.add<platform::Rigidbody>(); }, true},
        Source{"FrameAnimation",
               [](Engine&, platform::Object& o) { o.add<platform::SpriteAnimation>().frames = {"a", "b"}; }, true},
        Source{"StoppedFrameAnimation",
               [](Engine&, platform::Object& o) {
                   auto& a = o.add<platform::SpriteAnimation>();
                   a.frames = {"a", "b"};
                   // The two pictures alone must not count; only an animation that is playing
                   // does.
                   a.playOnStart = false;
               },
               false},
        Source{"AnimatorClip",
               [](Engine&, platform::Object& o) {
                   auto& a = o.add<platform::Animator>();
                   // The clip loops, so it is still playing after two frames. Its callback changes
                   // nothing: a playing clip counts as moving whatever it does to the object.
                   a.addClip({"pulse", 1, true, [](platform::Object&, float) {}});
                   a.defaultClip = "pulse";
               },
               true},
        Source{"Particles", [](Engine&, platform::Object& o) { o.add<platform::ParticleBurst>().playOnStart = true; }, true},
        Source{"PointerHeld", [](Engine& e, platform::Object&) { e.input().pointerDown({10, 10}); }, true},
        Source{"RoutineEveryFrame",
               [](Engine&, platform::Object& o) {
                   auto& w = o.add<Waiter>();
                   w.start(w.everyFrame());
               },
               true},
        Source{"RoutineOnACondition",
               [](Engine&, platform::Object& o) {
                   auto& w = o.add<Waiter>();
                   w.start(w.untilFlag());
               },
               true},
        Source{"RoutineWaitingSeconds",
               [](Engine&, platform::Object& o) {
                   auto& w = o.add<Waiter>();
                   // Five seconds far outlast the two frames, so the routine is still waiting when
                   // the activity is read, and yet nothing is moving.
                   w.start(w.sleepFor(5));
               },
               false},
        Source{"BehaviourOnAnInactiveObject",
               [](Engine&, platform::Object& o) {
                   o.setActive(false);
                   o.add<Waiter>();
               },
               false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(EngineActivity, TimersGiveTheGameTimeTheyEnd) {
    Engine engine{Engine::headless()};
    platform::Object& o = engine.create("thing");
    auto& w = o.add<Waiter>();
    engine.frames(1);
    // Infinity stands for no timer at all, so taking the minimum with it needs no special case.
    EXPECT_EQ(engine.activity().nextTimer, std::numeric_limits<double>::infinity());
    const double now = engine.time().time();
    w.start(w.sleepFor(2));
    // A delayed removal is a timer like a routine's wait, and the earlier end is the one reported:
    // now + 0.5 comes before now + 2. Ends are absolute game times, not time left.
    engine.remove(engine.create("shard"), 0.5f);
    EXPECT_NEAR(engine.activity().nextTimer, now + 0.5, 1e-9);
    // One second passes the removal but not the wait, so the later end takes over. The next 1.1
    // bring the total to 2.1, past both.
    engine.advance(1);
    EXPECT_NEAR(engine.activity().nextTimer, now + 2, 1e-9);
    engine.advance(1.1);
    EXPECT_EQ(engine.activity().nextTimer, std::numeric_limits<double>::infinity());
}

// A window that slept hands the time over at once: every clock moves on by it, as frames would have
// moved them, and the waits that ended in it end in the next frame.
TEST(EngineActivity, TimeHandedOverAtOnceMovesEveryClockAndEndsTheWaitsInIt) {
    Engine engine{Engine::headless()};
    engine.registerScene("still", [](Engine&) {});
    engine.frames(20);
    engine.openScene("still");  // a scene's clock starts at nought, the run's goes on
    auto& w = engine.create("thing").add<Waiter>();
    w.start(w.sleepFor(2));
    engine.remove(engine.create("shard"), 1.0f);
    engine.frames(1);
    const double time = engine.time().time(), run = engine.time().runTime();
    const std::uint64_t steps = engine.time().fixedStepCount(), framesRun = engine.time().frameCount();
    engine.passIdle(2.5);
    EXPECT_DOUBLE_EQ(engine.time().time(), time + 2.5);
    EXPECT_DOUBLE_EQ(engine.time().runTime(), run + 2.5);
    EXPECT_NEAR(double(engine.time().fixedStepCount() - steps), 2.5 / 0.02, 1.0);
    EXPECT_EQ(engine.time().frameCount(), framesRun);
    engine.frame(Engine::kHeadlessFrame);
    EXPECT_EQ(engine.routineCount(), 0u);
    EXPECT_EQ(engine.findPath("shard"), nullptr);
    // The step clock kept up with the frame clock: a wait begun on a step ends on time.
    double stepTime = 0;
    struct OnStep final : platform::Behaviour {
        double* seen = nullptr;
        void fixedUpdate() override { *seen = engine().time().time(); }
    };
    engine.create("stepper").add<OnStep>().seen = &stepTime;
    engine.frames(3);
    EXPECT_NEAR(stepTime, engine.time().time(), 0.021);
}

// A launcher puts its bubble where it already is every frame, which keeps its body awake: at rest,
// it must not keep the window at the full rate.
TEST(EngineActivity, ABodyHeldWhereItIsIsStill) {
    Engine engine{Engine::headless()};
    platform::Object& o = engine.create("held");
    auto& body = o.add<platform::Rigidbody>();
    body.setGravityScale(0);
    o.add<platform::CircleCollider>();
    // Frames are run one by one so that the position can be written before each of them.
    for (int i = 0; i < 120; ++i) {
        o.setPosition(platform::Vec2{1, 2});
        engine.frame(Engine::kHeadlessFrame);
    }
    EXPECT_FALSE(engine.activity().moving);
    // The same body with a real velocity must count again, so the stillness above doesn't come
    // from ignoring bodies altogether.
    body.setVelocity({0, 1});
    engine.frames(2);
    EXPECT_TRUE(engine.activity().moving);
}

// A frame animation or a moving body changes the picture at moments known ahead; a tween changes
// it every frame and leaves no such moment.
TEST(EngineActivity, ChangesKnownAheadGiveTheMomentOfTheNext) {
    Engine engine{Engine::headless()};
    platform::Object& wings = engine.create("wings");
    wings.add<platform::SpriteRenderer>().sprite = "a";
    auto& flap = wings.add<platform::SpriteAnimation>();
    flap.frames = {"a", "b"};
    flap.frameTime = 0.1f;
    engine.frames(3);  // the first shows its first picture; two frames gone since
    Engine::Activity a = engine.activity();
    EXPECT_TRUE(a.moving);
    EXPECT_NEAR(a.nextChange, engine.time().time() + 0.1 - 2 * Engine::kHeadlessFrame, 1e-5);
    EXPECT_TRUE(engine.changeForeseen(wings));
    EXPECT_FALSE(engine.changeForeseen(engine.create("bystander")));

    flap.stop();
    platform::Object& fly = engine.create("fly");
    auto& body = fly.add<platform::Rigidbody>();
    body.setKinematic(true);
    body.setVelocity({1, 0});
    platform::Object& rider = engine.create("rider", &fly);
    engine.frames(1);
    a = engine.activity();
    EXPECT_TRUE(a.moving);
    EXPECT_GT(a.nextChange, engine.time().time());
    EXPECT_LE(a.nextChange, engine.time().time() + engine.time().fixedDeltaTime() + 1e-6);
    EXPECT_TRUE(engine.changeForeseen(rider)) << "carried by a moving body";
    EXPECT_FALSE(engine.changeForeseen(wings)) << "stopped";

    engine.tweens().move(fly, {3, 0, 0}, 1);
    engine.frames(1);
    a = engine.activity();
    EXPECT_TRUE(a.moving);
    EXPECT_FALSE(a.nextChange > engine.time().time());
}

// With no timer to bring a frame forward, only the pacer's own periods decide when the next one is
// due.
Engine::Activity still() { return {false, std::numeric_limits<double>::infinity()}; }

TEST(FramePacer, KeepsSixtyAFrameWithoutDriftWhileAnythingMoves) {
    FramePacer pacer;
    pacer.restart(10);
    double t = 10;
    for (int i = 0; i < 600; ++i) {
        // Even frames change the picture and odd ones report movement, so either reason alone has
        // to hold the full rate.
        pacer.frameDone(t, t + 0.003, i % 2 == 0, {i % 2 == 1, 0}, t);
        t = pacer.due() + 0.0007;  // the sleep overshoots a little every time
    }
    // Each due time must build on the previous due time, not on the late start. Counting from the
    // starts would add 0.0007 s a frame, about 0.42 s over the run.
    EXPECT_NEAR(pacer.due(), 10 + 600 * FramePacer::kPeriod, 1e-9);
    EXPECT_FALSE(pacer.idle());
}

Engine::Activity stepping() {
    Engine::Activity a = still();
    a.fixedHooks = true;
    return a;
}

TEST(FramePacer, SlowsDownOnlyAfterHalfASecondOfStillPicturesThenSleepsTillTheNextTimer) {
    FramePacer pacer;
    pacer.restart(0);
    double t = 0;
    for (int i = 0; i < FramePacer::kStillFrames - 1; ++i) {
        pacer.frameDone(t, t + 0.001, false, still(), t);
        t = pacer.due();
    }
    EXPECT_FALSE(pacer.idle());
    pacer.frameDone(t, t + 0.001, false, still(), t);
    EXPECT_TRUE(pacer.idle());
    EXPECT_TRUE(pacer.asleep());
    EXPECT_EQ(pacer.due(), std::numeric_limits<double>::infinity()) << "nothing due: until an event";

    // A timer, however far, is the next frame, just past its end (a countdown's next second).
    pacer.frameDone(t, t + 0.001, false, {false, 100.03}, 100);
    EXPECT_GT(pacer.due(), t + 0.03);
    EXPECT_LT(pacer.due(), t + 0.0315);
    pacer.frameDone(t, t + 0.001, false, {false, 105}, 100);
    EXPECT_NEAR(pacer.due(), t + 5, 0.002);
    EXPECT_TRUE(pacer.asleep());
    // With behaviours on every fixed step the time passes in frames, a dozen a second at least.
    pacer.frameDone(t, t + 0.001, false, stepping(), t);
    EXPECT_DOUBLE_EQ(pacer.due(), t + FramePacer::kIdlePeriod);
    EXPECT_FALSE(pacer.asleep());
    // An event starts the next frame at once; if it changed nothing, a few frames later the pacer
    // sleeps again.
    pacer.frameDone(t, t + 0.001, false, still(), t);
    pacer.wake(t + 0.01);
    EXPECT_DOUBLE_EQ(pacer.due(), t + 0.01);
    EXPECT_FALSE(pacer.idle());
    EXPECT_FALSE(pacer.asleep());
    t += 0.01;
    for (int i = 0; i < FramePacer::kWokenFrames; ++i) {
        EXPECT_FALSE(pacer.asleep()) << i;
        pacer.frameDone(t, t + 0.001, false, still(), t);
        t = pacer.due();
    }
    EXPECT_TRUE(pacer.asleep());
    // One that changes the picture brings back the half second at the full rate.
    pacer.wake(t);
    pacer.frameDone(t, t + 0.001, true, still(), t);
    for (int i = 0; i < FramePacer::kWokenFrames; ++i) {
        t = pacer.due();
        pacer.frameDone(t, t + 0.001, false, still(), t);
    }
    EXPECT_FALSE(pacer.idle());
}

// Once nothing changes every frame, the next frame waits for the next change known ahead, and a
// frame period more for those close behind it (a second animation out of step, a body's step).
TEST(FramePacer, OnceStillWaitsForTheNextChangeKnownAhead) {
    FramePacer pacer;
    pacer.restart(0);
    const double inf = std::numeric_limits<double>::infinity();
    double t = 0;
    for (int i = 0; i < FramePacer::kStillFrames; ++i) {
        pacer.frameDone(t, t + 0.001, false, {true, inf, t + 0.04}, t);
        t = pacer.due();
    }
    ASSERT_TRUE(pacer.idle());
    pacer.frameDone(t, t + 0.001, false, {true, inf, t + 0.04}, t);
    EXPECT_GT(pacer.due(), t + 0.04 + FramePacer::kPeriod);
    EXPECT_LT(pacer.due(), t + 0.04 + FramePacer::kPeriod + 0.0015);
    // A timer sooner than that comes first; a far change waits no longer than the slow period.
    pacer.frameDone(t, t + 0.001, false, {true, t + 0.01, t + 0.04}, t);
    EXPECT_LT(pacer.due(), t + 0.0115);
    pacer.frameDone(t, t + 0.001, false, {true, inf, t + 5}, t);
    EXPECT_DOUBLE_EQ(pacer.due(), t + FramePacer::kIdlePeriod);
    // Something changing every frame brings the full rate back.
    t = pacer.due();
    pacer.frameDone(t, t + 0.001, false, {true, inf, t}, t);
    EXPECT_FALSE(pacer.idle());
    EXPECT_DOUBLE_EQ(pacer.due(), t + FramePacer::kPeriod);
}

TEST(FramePacer, AChangedPictureOrAHitchGoesBackToTheFullRate) {
    FramePacer pacer;
    pacer.restart(0);
    double t = 0;
    for (int i = 0; i < FramePacer::kStillFrames; ++i) {
        pacer.frameDone(t, t, false, still(), t);
        t = pacer.due();
    }
    ASSERT_TRUE(pacer.idle());
    // The activity is still in this call, so the changed picture alone must end the idling.
    pacer.frameDone(t, t + 0.002, true, still(), t);  // a detail blinked
    EXPECT_FALSE(pacer.idle());
    EXPECT_DOUBLE_EQ(pacer.due(), t + FramePacer::kPeriod);
    pacer.frameDone(t, t + 0.5, true, still(), t);  // a half-second hitch
    // The frame ended long after its next due time, so the next starts right at that end. The
    // periods missed meanwhile are dropped, not made up in a burst.
    EXPECT_DOUBLE_EQ(pacer.due(), t + 0.5);
}

} // namespace
