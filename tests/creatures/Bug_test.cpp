// Combo bugs: where they sit, what a hit pays, and how a miss sends them off.
#include "support/board.h"
#include "support/playScene.h"

#include "creatures/Bug.h"
#include "level/layers.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"

using testsupport::bubbleAt;
using testsupport::PlayScene;
using testsupport::row;

namespace {

constexpr int kBlue = 1, kGreen = 2, kRed = 3;

struct Bugs : PlayScene {
    void openBoard() {
        openLevel(level(0, row({kBlue, kGreen, kRed, kBlue, kGreen, kRed, kBlue, kGreen})));
        advance(0.1);
    }
    std::vector<Bug*> bugs() { return engine.findAll<Bug>(); }
    std::vector<Bug*> perched() { return Bug::perched(engine); }
    // Lets the bugs that are flying in reach their perches.
    void waitForArrivals() {
        for (int i = 0; i < 600; ++i) {
            bool flying = false;
            for (Bug* b : bugs()) flying |= b->arriving();
            if (!flying) return;
            frames(1);
        }
        FAIL() << "a bug never reached its perch";
    }
    // A board bubble let go of and held still: a falling bubble, tagged "Ball", as the rules make it.
    ball* looseBubble(int col) {
        ball* b = bubbleAt(0, col);
        b->StartFall();
        auto* body = b->object().get<platform::Rigidbody>();
        body->setGravityScale(0);
        body->setVelocity({0, 0});
        return b;
    }
    void touch(ball& b, Bug& bug) {
        b.object().setPosition(bug.object().position());
        frames(2);
    }
};

TEST_F(Bugs, TwoFlyInAtTheStartAndEachComboBringsOneUntilThePerchesAreFull) {
    openBoard();
    const std::size_t perches = engine.find("Spiders")->children().size();
    ASSERT_GE(perches, 3u);
    EXPECT_EQ(bugs().size(), 2u);
    EXPECT_EQ(perched().size(), 2u);
    for (Bug* b : bugs()) EXPECT_TRUE(b->arriving()) << "not hittable on its way in";
    for (int combo = 1; combo <= 8; ++combo) mainscript::Instance->setComboCount(combo);
    frames(1);
    EXPECT_EQ(bugs().size(), perches);
    waitForArrivals();
    for (Bug* b : bugs()) {
        const platform::Vec2 at = b->object().position().xy(), perch = b->object().parent()->position().xy();
        EXPECT_LT((at - perch).length(), 0.75f);
    }
}

TEST_F(Bugs, OneBubblePays25ForItsFirstBug50ForItsSecondAndNothingForAThird) {
    openBoard();
    mainscript::Instance->setComboCount(1);
    waitForArrivals();
    std::vector<Bug*> three = bugs();
    ASSERT_EQ(three.size(), 3u);
    ball* b = looseBubble(0);
    const int before = mainscript::score;
    touch(*b, *three[0]);
    EXPECT_EQ(mainscript::score, before + 25);
    touch(*b, *three[1]);
    EXPECT_EQ(mainscript::score, before + 75);
    touch(*b, *three[2]);
    EXPECT_EQ(mainscript::score, before + 75);
    // A second bubble starts its own count on a bug the first has already hit.
    touch(*looseBubble(1), *three[0]);
    EXPECT_EQ(mainscript::score, before + 100);
}

TEST_F(Bugs, BubblesInTheirColoursAndBugsOnTheirWayInScoreNothing) {
    openBoard();
    const int before = mainscript::score;
    // Still flying in: not hittable.
    touch(*looseBubble(0), *bugs()[0]);
    waitForArrivals();
    // A board bubble keeps its colour tag.
    ball* plain = bubbleAt(0, 1);
    plain->object().setLayer(layers::Falling);
    touch(*plain, *bugs()[1]);
    EXPECT_EQ(mainscript::score, before);
}

TEST_F(Bugs, AMissSendsTwoBugsAwayFromTheirPerchesAndTheyLeaveTheField) {
    openBoard();
    mainscript::Instance->setComboCount(1);
    waitForArrivals();
    ASSERT_EQ(perched().size(), 3u);
    mainscript::Instance->setComboCount(0);
    EXPECT_EQ(perched().size(), 1u);
    frames(1);
    EXPECT_EQ(bugs().size(), 3u);
    for (Bug* b : bugs())
        if (!b->patrolling) {
            EXPECT_EQ(b->object().parent(), nullptr);
            EXPECT_EQ(b->object().get<platform::CircleCollider>(), nullptr) << "a leaving bug cannot be hit";
        }
    advance(6);
    EXPECT_EQ(bugs().size(), 1u);
    // The next miss takes the last one; one more finds none and does nothing.
    mainscript::Instance->setComboCount(0);
    mainscript::Instance->setComboCount(0);
    EXPECT_TRUE(perched().empty());
}

TEST_F(Bugs, PerchedBugsWanderFromTheirSeventhSecondAndStayHittable) {
    openBoard();
    waitForArrivals();
    Bug* b = bugs()[0];
    const platform::Vec2 perch = b->object().parent()->position().xy();
    advance(7.2);
    EXPECT_NE(b->target, perch);
    EXPECT_LE(std::abs(b->target.x), 2.68f);
    EXPECT_LE(std::abs(b->target.y), 4.88f);
    EXPECT_EQ(b->object().parent()->position().xy(), perch) << "still attached to its perch";
    const int before = mainscript::score;
    touch(*looseBubble(0), *b);
    EXPECT_EQ(mainscript::score, before + 25);
}

} // namespace
