// The sweep works out what still hangs over the lattice; it must find exactly the bubbles the
// circle queries find, in every state a game passes through: boards of every mode, bubbles
// flying, settling, popping and falling, and a Rounded board turning.
#include "support/headless.h"

#include "bubble/ball.h"
#include "content/content.h"
#include "level/creatorBall.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "tools/PlayDriver.h"

#include <set>
#include <string>

namespace {

struct Reach {
    bool answered = false;
    std::set<const ball*> reached;
};

struct SweepCheck : testsupport::HeadlessEngine {
    SweepCheck() { content::registerAll(engine); }

    static std::vector<ball*> anchors() {
        std::vector<ball*> out;
        for (ball* a : platform::live(mainscript::Instance->topBorderBalls).snapshot())
            if (!a->Destroyed()) out.push_back(a);
        return out;
    }
    static std::set<const ball*> connected() {
        std::set<const ball*> out;
        for (ball* b : platform::live(mainscript::Instance->connectedBalls)) out.insert(b);
        return out;
    }
    static Reach byLattice() {
        mainscript::Instance->clearConnected();
        Reach r;
        r.answered = mainscript::Instance->reachOverLattice(*creatorBall::Instance, anchors());
        r.reached = connected();
        return r;
    }
    static std::set<const ball*> byQueries() {
        mainscript::Instance->clearConnected();
        for (ball* a : anchors()) a->connectNearTopBalls();
        return connected();
    }

    int answered = 0, compared = 0;
    void compare(const std::string& when) {
        if (!mainscript::Instance || !creatorBall::Instance) return;
        const Reach lattice = byLattice();
        const std::set<const ball*> queries = byQueries();
        ++compared;
        if (!lattice.answered) return;
        ++answered;
        EXPECT_EQ(lattice.reached, queries) << when;
    }
};

struct SweepReach : SweepCheck, ::testing::WithParamInterface<int> {};

TEST_P(SweepReach, FindsWhatTheCircleQueriesFind) {
    tools::PlayDriver driver(engine);
    ASSERT_TRUE(driver.openLevel(GetParam()));
    compare("at the start");
    const float angles[] = {-40, 25, -10, 55, 0, -62, 35, 12};
    for (float angle : angles) {
        driver.aim(angle);
        driver.wait(0.1);
        driver.release();
        // Every few frames through the flight, the landing, the pops and the falls.
        for (int f = 0; f < 150; f += 5) {
            frames(5);
            compare("shot at " + std::to_string(angle) + ", frame " + std::to_string(f));
        }
        driver.runUntilMoveEnds();
        if (!mainscript::Instance) break;
    }
    // The lattice must be what answers: a sweep that always fell back would pass the rest.
    EXPECT_GT(answered, compared / 2);
}

// What a sweep read of a bubble is kept for the next while the bubble stays as it was; one changed
// by hand in between is seen as it is now.
TEST_F(SweepCheck, SeesABubbleChangedSinceTheLastSweep) {
    const struct {
        const char* change;
        void (*apply)(ball&);
    } cases[] = {
        {"box switched off", [](ball& b) { b.object().get<platform::BoxCollider>()->setEnabled(false); }},
        {"moved away", [](ball& b) { b.object().setPosition(b.object().position() + platform::Vec3{40, 0, 0}); }},
        {"switched off", [](ball& b) { b.object().setActive(false); }},
        {"box taken off", [](ball& b) { b.object().removeComponent(*b.object().get<platform::BoxCollider>()); }},
    };
    for (const auto& c : cases) {
        tools::PlayDriver driver(engine);
        ASSERT_TRUE(driver.openLevel(1));
        const Reach before = byLattice();
        ASSERT_TRUE(before.answered);
        ASSERT_FALSE(before.reached.empty());
        ball& changed = *const_cast<ball*>(*before.reached.rbegin());
        c.apply(changed);
        frames(1);
        const Reach after = byLattice();
        ASSERT_TRUE(after.answered) << c.change;
        EXPECT_FALSE(after.reached.count(&changed)) << c.change;
        EXPECT_EQ(after.reached, byQueries()) << c.change;
    }
}

// One level of each mode; 13 and 103 carry large pandas between their cells, 5 and 10 turn.
INSTANTIATE_TEST_SUITE_P(Levels, SweepReach, ::testing::Values(1, 61, 5, 10, 13, 103, 12, 100),
                         [](const auto& level) { return "Level" + std::to_string(level.param); });

} // namespace
