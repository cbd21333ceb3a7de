// Curves, the random generator, events and the pointer.
#include "support/headless.h"

#include "platform/curve.h"
#include "platform/event.h"
#include "platform/random.h"

#include <gmock/gmock.h>

#include <memory>

using namespace platform;

TEST(Curve, PassesThroughItsKeysWithFlatEndsAndHoldsTheLastValue) {
    // The third member marks a key as smoothed. Keys without it are flat, as the next test shows.
    Curve c{{0, 0}, {0.2f, -1, true}, {0.5f, 6}};
    EXPECT_FLOAT_EQ(c.evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.evaluate(0.2f), -1);
    EXPECT_FLOAT_EQ(c.evaluate(0.5f), 6);
    EXPECT_FLOAT_EQ(c.evaluate(0.7f), 6);
    EXPECT_FLOAT_EQ(c.evaluate(-1), 0);
    // The slopes at the ends are measured from the inner side only, because outside the keys the
    // curve holds its end values and would look flat anyway.
    const float h = 1e-4f;
    EXPECT_NEAR((c.evaluate(h) - c.evaluate(0)) / h, 0, 0.05f) << "zero slope at the first key";
    EXPECT_NEAR((c.evaluate(0.5f) - c.evaluate(0.5f - h)) / h, 0, 0.1f) << "zero slope at the last key";
    // The smoothed middle key takes the chord slope (6 - 0) / 0.5 = 12 and does not flatten.
    EXPECT_NEAR((c.evaluate(0.2f + h) - c.evaluate(0.2f - h)) / (2 * h), 12, 0.2f);
}

TEST(Curve, AKeyThatIsNotSmoothedIsFlat) {
    Curve c{{0, 0}, {1, 1}, {2, 0}};
    const float h = 1e-3f;
    EXPECT_NEAR((c.evaluate(1 + h) - c.evaluate(1 - h)) / (2 * h), 0, 0.01f);
    // A cubic that is flat at both keys gives 3 * 0.25 - 2 * 0.125 = 0.5 halfway.
    EXPECT_NEAR(c.evaluate(0.5f), 0.5f, 1e-5f);
}

TEST(RandomNumbers, IntegerRangesExcludeTheTopAndFloatRangesIncludeBothEnds) {
    Random r(7);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        // The argument types pick the overload: integers draw from 2, 3 and 4, while the floats
        // further down may reach both ends.
        int v = r.range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        sawMin |= v == 2;
        sawMaxMinusOne |= v == 4;
        float f = r.range(1.0f, 3.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 3.0f);
    }
    // With 2000 draws over three values, both extremes are practically certain to turn up, and the
    // fixed seed keeps the result the same on each run.
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An empty integer range yields its lower bound, although the top is otherwise excluded.
    EXPECT_EQ(r.range(3, 3), 3);
    EXPECT_EQ(r.range(1.5f, 1.5f), 1.5f);
}

TEST(RandomNumbers, TheSameSeedReplaysTheSameSequence) {
    Random a(42), b(42), c(43);
    std::vector<int> va, vb, vc;
    for (int i = 0; i < 20; ++i) {
        va.push_back(a.range(0, 1000));
        vb.push_back(b.range(0, 1000));
        vc.push_back(c.range(0, 1000));
    }
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);
}

TEST(Events, HandlersMayUnsubscribeWhileTheEventIsRaised) {
    Event<int> e;
    std::vector<int> seen;
    // Declared ahead of the handler, which captures it by reference. It is assigned when subscribe
    // returns, before the first raise reads it.
    Subscription first;
    first = e.subscribe([&](int v) {
        seen.push_back(v);
        e.unsubscribe(first);
    });
    e.subscribe([&](int v) { seen.push_back(v * 10); });
    // The first raise reaches both handlers, giving 1 and 10, although the first one removes
    // itself midway. The second raise reaches only the other, giving 20.
    e(1);
    e(2);
    EXPECT_THAT(seen, ::testing::ElementsAre(1, 10, 20));
    EXPECT_EQ(e.count(), 1u);
}

// The adverts' rewarded event is class-wide and a bot never raises it: each play scene's handler
// stayed behind, with what it held, and the heap grew game after game.
TEST(Events, AnUnsubscribedHandlerIsDroppedWithoutARaise) {
    Event<> e;
    auto held = std::make_shared<int>(0);
    // The temporary lambda's own copy dies with the statement, so after the loop any extra use
    // count must come from the event.
    for (int scene = 0; scene < 100; ++scene) e.unsubscribe(e.subscribe([held] { ++*held; }));
    EXPECT_EQ(e.held(), 0u);
    EXPECT_EQ(held.use_count(), 1) << "an unsubscribed handler still holds its captures";
    const Subscription kept = e.subscribe([held] { ++*held; });
    e.subscribe([held] { ++*held; });
    e.clear();
    EXPECT_EQ(e.held(), 0u);
    // The handler has already been dropped by clear, so unsubscribing it again must do no harm.
    e.unsubscribe(kept);
    e();
    EXPECT_EQ(*held, 0);
}

using Pointer = testsupport::HeadlessEngine;

TEST_F(Pointer, APressAndReleaseBetweenTwoFramesStillCountOnce) {
    // Both calls arrive before any frame runs, so the next frame has to report press and release
    // together, and the one after that neither.
    engine.input().pointerDown({100, 200});
    engine.input().pointerUp({100, 210});
    frames(1);
    EXPECT_TRUE(engine.input().pressed());
    EXPECT_TRUE(engine.input().released());
    frames(1);
    EXPECT_FALSE(engine.input().pressed());
    EXPECT_FALSE(engine.input().released());
    EXPECT_FALSE(engine.input().held());
}

TEST_F(Pointer, HeldAcrossFramesWithPhases) {
    engine.input().pointerDown({10, 10});
    frames(1);
    EXPECT_EQ(engine.input().phase(), TouchPhase::Began);
    frames(1);
    EXPECT_EQ(engine.input().phase(), TouchPhase::Stationary);
    // The move is seen by the next frame. A frame without one reports Stationary while the pointer
    // is down.
    engine.input().pointerMove({20, 10});
    frames(1);
    EXPECT_EQ(engine.input().phase(), TouchPhase::Moved);
    EXPECT_TRUE(engine.input().held());
    EXPECT_EQ(engine.input().position(), (Vec2{20, 10}));
}
