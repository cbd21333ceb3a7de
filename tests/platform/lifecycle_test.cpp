// Behaviour hooks, the frame order, fixed steps, routines and tweens on the headless engine.
#include "support/headless.h"

#include "platform/engine.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace platform;
using testsupport::HeadlessEngine;
using ::testing::ElementsAre;

namespace {

std::vector<std::string>* g_trace = nullptr;  // set by the fixture, one test at a time

struct Traced final : Behaviour {
    std::string id = "b";
    int fixedSteps = 0;
    // Hooks also run in tests without the Lifecycle fixture; there g_trace is null and the note is
    // dropped.
    void note(const std::string& what) {
        if (g_trace) g_trace->push_back(id + "." + what);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void fixedUpdate() override {
        ++fixedSteps;
        note("fixed");
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
};

struct Lifecycle : HeadlessEngine {
    std::vector<std::string> trace;
    Lifecycle() { g_trace = &trace; }
    // This runs before the base class takes the engine down. Hooks called during that teardown
    // find null instead of the trace, which is already destroyed by then.
    ~Lifecycle() override { g_trace = nullptr; }
    // On an active object awake and enable run inside add(), before the id is set, so they are
    // noted under the default "b". Tests with other names clear the trace first.
    Traced& traced(const std::string& id) {
        auto& t = engine.create(id).add<Traced>();
        t.id = id;
        return t;
    }
};

} // namespace

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdate) {
    Traced& b = traced("b");
    b.id = "b";
    frames(2);
    // A fixed step is 0.02 s and a frame 1/60 s, so the first frame ends at 0.0167 with no step
    // due. The second reaches 0.0333 and runs the step at 0.02, ahead of its update.
    EXPECT_THAT(trace, ElementsAre("b.awake", "b.enable", "b.start", "b.update", "b.late", "b.fixed", "b.update",
                                   "b.late"));
}

TEST_F(Lifecycle, OwnSwitchStopsPerFrameHooksAndDeactivationDisables) {
    Traced& b = traced("b");
    frames(1);
    trace.clear();
    b.setEnabled(false);
    frames(3);
    EXPECT_THAT(trace, ElementsAre("b.disable"));
    trace.clear();
    b.setEnabled(true);
    b.object().setActive(false);
    b.object().setActive(true);
    // No frame runs in this part: the switches call their hooks at once. Awake isn't repeated, as
    // it belongs to the first activation only.
    EXPECT_THAT(trace, ElementsAre("b.enable", "b.disable", "b.enable"));
}

TEST_F(Lifecycle, AwakeWaitsUntilTheObjectIsFirstActive) {
    Object& o = engine.create("o");
    // The object is inactive before the behaviour is added, so add() can't wake it, and the id is
    // in place by the time awake is noted.
    o.setActive(false);
    auto& t = o.add<Traced>();
    t.id = "o";
    frames(1);
    EXPECT_TRUE(trace.empty());
    o.setActive(true);
    EXPECT_THAT(trace, ElementsAre("o.awake", "o.enable"));
}

TEST_F(Lifecycle, RemovalDisablesThenDestroysAtTheEndOfTheFrame) {
    Traced& b = traced("b");
    frames(1);
    trace.clear();
    // Removal only marks the object: the next frame still runs its step and updates, and the
    // disable and destroy hooks come after them.
    engine.remove(b.object());
    EXPECT_TRUE(trace.empty());
    frames(1);
    EXPECT_THAT(trace, ElementsAre("b.fixed", "b.update", "b.late", "b.disable", "b.destroy"));
}

TEST_F(Lifecycle, PauseAndResumeReachEveryBehaviour) {
    traced("a");
    traced("b");
    trace.clear();
    engine.setApplicationPaused(true);
    // Asking for the state it is already in must not call the hooks a second time.
    engine.setApplicationPaused(true);
    engine.setApplicationPaused(false);
    EXPECT_THAT(trace, ElementsAre("a.pause", "b.pause", "a.resume", "b.resume"));
}

struct FixedStepRate : HeadlessEngine, ::testing::WithParamInterface<float> {};

TEST_P(FixedStepRate, FiftyFixedStepsPerSimulatedSecondWhateverTheFrameTime) {
    Traced& b = engine.create("b").add<Traced>();
    const float dt = GetParam();
    // Rounded, since 1.0 / dt for a float such as 1/144 needn't be a whole number and a plain cast
    // could drop a frame.
    const int framesPerSecond = static_cast<int>(std::lround(1.0 / dt));
    for (int i = 0; i < framesPerSecond * 4; ++i) engine.frame(dt);
    // 4 s at 0.02 s a step are 200; one more or less is allowed because summed float times may
    // fall just short of the last step or past it. At 0.25 s a frame, each frame has to hold 12 or
    // 13 steps.
    EXPECT_NEAR(b.fixedSteps, 200, 1);
    EXPECT_NEAR(engine.time().time(), 4.0, 1e-3);
}
INSTANTIATE_TEST_SUITE_P(FrameTimes, FixedStepRate, ::testing::Values(1.0f / 144, 1.0f / 60, 1.0f / 30, 0.02f, 0.1f, 0.25f));

// ---- routines ----------------------------------------------------------------------------------

namespace {

struct Waiter final : Behaviour {
    std::vector<std::string> log;
    int* destroyedLocals = nullptr;
    // Lives among a routine's locals, so its destructor counts how often a routine's frame was
    // freed, whether the routine ran to its end or was cut off at a wait.
    struct Guard {
        int* counter;
        ~Guard() {
            if (counter) ++*counter;
        }
    };

    Routine waitThenNote(double seconds) {
        Guard g{destroyedLocals};
        co_await wait(seconds);
        log.push_back("after " + std::to_string(engine().time().frameCount()));
    }
    Routine child() {
        log.push_back("child in");
        co_await nextFrame();
        log.push_back("child out");
    }
    Routine parent() {
        log.push_back("parent in");
        co_await child();
        log.push_back("parent out");
    }
    // The routine stops itself while it is running: it goes on to its next wait and must not come
    // back from there.
    Routine stopsItself() {
        log.push_back("before");
        stopRoutines();
        co_await nextFrame();
        log.push_back("never");
    }
    Routine fixedThenEnd() {
        co_await nextFixedStep();
        log.push_back("fixed " + std::to_string(engine().time().fixedStepCount()));
        co_await endOfFrame();
        log.push_back("end of frame");
    }
    // Begun on a step: noted with the step it ends on and the clock there.
    Routine fromAStep(double seconds) {
        co_await nextFixedStep();
        const double begun = engine().time().time();
        co_await wait(seconds);
        // Notes the step number, whether it resumed inside a step, and the milliseconds waited, as
        // in "8 on a step 100".
        log.push_back(std::to_string(engine().time().fixedStepCount()) + (engine().time().inFixedStep() ? " on a step " : " ") +
                      std::to_string(std::lround((engine().time().time() - begun) * 1000)));
    }
    // The wait after the removal is never finished, as the owner goes at the end of that same
    // frame.
    Routine removesOwner() {
        co_await nextFrame();
        engine().remove(object());
        co_await wait(1);
        log.push_back("never");
    }
};

} // namespace

using Routines = HeadlessEngine;

TEST_F(Routines, AWaitResumesOnTheFirstFrameAtOrAfterItsTimeAndNeverBefore) {
    Waiter& w = engine.create("w").add<Waiter>();
    // One frame first, so that the start isn't at time zero: the 30 frames of 0.5 s then end on
    // frame 31.
    frames(1);
    w.start(w.waitThenNote(0.5));
    frames(29);
    EXPECT_TRUE(w.log.empty()) << "29 frames are 0.483 s";
    frames(1);
    EXPECT_THAT(w.log, ElementsAre("after 31"));
}

TEST_F(Routines, AWaitSumsIrregularFrameTimes) {
    Waiter& w = engine.create("w").add<Waiter>();
    w.start(w.waitThenNote(0.5));
    // These add up to 0.49 s, just short of the wait; the 0.3 s frame after them carries it past.
    for (float dt : {0.2f, 0.2f, 0.09f}) engine.frame(dt);
    EXPECT_TRUE(w.log.empty());
    engine.frame(0.3f);
    EXPECT_EQ(w.log.size(), 1u);
}

TEST_F(Routines, ANestedRoutineRunsInlineAndHandsBackToItsParent) {
    Waiter& w = engine.create("w").add<Waiter>();
    RoutineId id = w.start(w.parent());
    // start() runs the routine at once as far as its first wait, which lies inside the child, so
    // both have begun before any frame.
    EXPECT_THAT(w.log, ElementsAre("parent in", "child in"));
    EXPECT_TRUE(w.isRunning(id));
    // One frame ends the child's wait, and the parent goes on in that same frame instead of
    // waiting for another.
    frames(1);
    EXPECT_THAT(w.log, ElementsAre("parent in", "child in", "child out", "parent out"));
    EXPECT_FALSE(w.isRunning(id));
}

TEST_F(Routines, RemovingTheOwnerMidWaitEndsTheRoutineAndFreesItsLocals) {
    int destroyed = 0;
    Waiter& w = engine.create("w").add<Waiter>();
    w.destroyedLocals = &destroyed;
    w.start(w.waitThenNote(0.5));
    w.start(w.parent());
    // Ten frames are 0.167 s, so the half-second wait is still open when its owner goes.
    frames(10);
    engine.remove(w.object());
    frames(1);
    // One, not two: only waitThenNote holds a Guard, and the parent routine was already over.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(engine.routineCount(), 0u);
    frames(60);  // nothing may resume into freed memory (the sanitizer build watches)
}

TEST_F(Routines, ARoutineThatRemovesItsOwnerEndsCleanly) {
    Waiter& w = engine.create("w").add<Waiter>();
    // The weak reference is what may still be asked after the removal; w itself refers to a
    // destroyed object by then.
    Ref<Waiter> r = ref(w);
    w.start(w.removesOwner());
    frames(3);
    EXPECT_FALSE(r);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Routines, StoppingFromInsideTheRunningRoutineIsSafe) {
    Waiter& w = engine.create("w").add<Waiter>();
    w.start(w.stopsItself());
    frames(3);
    EXPECT_THAT(w.log, ElementsAre("before"));
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Routines, StopOneOrAll) {
    Waiter& w = engine.create("w").add<Waiter>();
    RoutineId a = w.start(w.waitThenNote(0.1));
    w.start(w.waitThenNote(0.1));
    w.stopRoutine(a);
    frames(10);
    // Both waits were equal, so the single entry is the one of the routine that wasn't stopped.
    EXPECT_EQ(w.log.size(), 1u);
    w.start(w.waitThenNote(0.1));
    w.start(w.waitThenNote(0.1));
    w.stopRoutines();
    frames(10);
    EXPECT_EQ(w.log.size(), 1u);
}

TEST_F(Routines, DeactivatingTheOwnerEndsItsRoutines) {
    Waiter& w = engine.create("w").add<Waiter>();
    w.start(w.waitThenNote(0.1));
    w.object().setActive(false);
    // Switching the object on again doesn't bring its routines back; they ended with the
    // deactivation.
    w.object().setActive(true);
    frames(10);
    EXPECT_TRUE(w.log.empty());
}

TEST_F(Routines, FixedStepAndEndOfFrameWaits) {
    Waiter& w = engine.create("w").add<Waiter>();
    w.start(w.fixedThenEnd());
    frames(1);  // 1/60 s: no fixed step is due yet
    EXPECT_TRUE(w.log.empty());
    // The second frame reaches 0.0333 s and runs step 1, and the end-of-frame wait begun on that
    // step ends within the same frame.
    frames(1);
    EXPECT_THAT(w.log, ElementsAre("fixed 1", "end of frame"));
}

// A frame of 1/30 s holds one or two steps: the rules that wait from a step must not see how many.
struct StepClock : HeadlessEngine, ::testing::WithParamInterface<float> {};

TEST_P(StepClock, AWaitBegunOnAStepEndsOnTheStepItIsDueWhateverTheFrameTime) {
    Waiter& w = engine.create("w").add<Waiter>();
    // 0.05 s holds the steps at 0.02 and 0.04, so the routine begins on step 3 at 0.06. Its 0.1 s
    // are five steps, which makes step 8 at 0.16 the due one.
    engine.frame(0.05f);  // off the step grid: the routine's first step is step 3 at every rate
    w.start(w.fromAStep(0.1));
    // The cap of 200 frames lets a wait that never ends fail the check instead of hanging the
    // test; at 1/120 s a frame it is still 1.67 s, ample for the wait.
    for (int i = 0; i < 200 && w.log.empty(); ++i) engine.frame(GetParam());
    EXPECT_THAT(w.log, ElementsAre("8 on a step 100"));
}
INSTANTIATE_TEST_SUITE_P(FrameTimes, StepClock, ::testing::Values(1.0f / 120, 1.0f / 60, 1.0f / 30, 0.1f));

TEST_F(Lifecycle, AfterFixedStepRunsOnEveryStepOnTheStepsOwnClock) {
    struct Late final : Behaviour {
        std::vector<double>* times = nullptr;
        // Inside the hook time() is the step's own time, not that of the frame running it. The
        // pointer isn't checked, so it has to be set before the first frame.
        void afterFixedStep() override { times->push_back(engine().time().time()); }
    };
    std::vector<double> times;
    engine.create("late").add<Late>().times = &times;
    engine.frame(1.0f / 30);
    engine.frame(1.0f / 30);  // steps 2 and 3 in one frame that ends at 0.0667
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[1], 0.04, 1e-6);
    EXPECT_NEAR(times[2], 0.06, 1e-6);
}

TEST_F(Routines, WaitingForAnotherRoutine) {
    struct Both final : Behaviour {
        std::vector<std::string> log;
        Routine slow() {
            co_await wait(0.2);
            log.push_back("slow done");
        }
        Routine watcher(RoutineId other) {
            co_await waitFor(other);
            log.push_back("watcher done");
        }
    };
    Both& b = engine.create("b").add<Both>();
    RoutineId slow = b.start(b.slow());
    b.start(b.watcher(slow));
    // 30 frames are 0.5 s, past the 0.2 s wait. The order matters too: the watcher may go on only
    // once the routine it waits for has written its line.
    frames(30);
    EXPECT_THAT(b.log, ElementsAre("slow done", "watcher done"));
}

// ---- tweens --------------------------------------------------------------------------------------

using Tweening = HeadlessEngine;

TEST_F(Tweening, MoveScaleAndRotateReachTheirTargetsAndCallBack) {
    Object& o = engine.create("o");
    int done = 0;
    engine.tweens().move(o, {3, 0, 0}, 0.5f, {Ease::OutQuad, 0, false, [&] { ++done; }});
    engine.tweens().scale(o, {2, 2, 1}, 0.25f);
    engine.tweens().rotate(o, 90, 1.0f, {Ease::InOutSine, 0, false, {}});
    // Half of the move's time. Out-quad gives 1 - 0.5 * 0.5 = 0.75 there, so x is about 2.25 of 3,
    // where a linear move would be at 1.5.
    frames(15);
    EXPECT_GT(o.position().x, 1.5f) << "out-quad is past half way at half time";
    EXPECT_LT(o.position().x, 3.0f);
    frames(15);
    EXPECT_FLOAT_EQ(o.position().x, 3);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(o.localScale().x, 2);
    frames(30);
    EXPECT_FLOAT_EQ(o.rotation(), 90);
    // Finished tweens are dropped by themselves, the rotation last after its full second.
    EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(Tweening, RemovingTheObjectEndsItsTweensAndRoutinesOnTime) {
    struct Mover final : Behaviour {
        bool resumed = false;
        Routine glide() {
            co_await until(engine().tweens().move(object(), {5, 0, 0}, 2.0f));
            resumed = true;
        }
    };
    Object& o = engine.create("o");
    Mover& m = o.add<Mover>();
    int completions = 0;
    engine.tweens().scale(o, {3, 3, 3}, 2.0f, {Ease::Linear, 0, false, [&] { ++completions; }});
    m.start(m.glide());
    // The object goes after 0.5 s, while the scale and the routine's move both last 2 s, so each
    // is cut off on the way.
    engine.remove(o, 0.5f);
    frames(30);
    EXPECT_EQ(engine.tweens().activeCount(), 0u);
    EXPECT_EQ(engine.routineCount(), 0u);
    // Two more seconds pass the time at which the tweens would have ended: a tween cut off by its
    // object's removal never calls back.
    frames(120);
    EXPECT_EQ(completions, 0);
}
