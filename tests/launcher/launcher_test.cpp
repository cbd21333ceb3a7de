// The launcher: its two slots fill from the level's allowance, new bubbles take colours still on
// the board, and the swap control exchanges the two bubbles.
#include "launcherScene.h"

#include "launcher/Button.h"
#include "launcher/ShootFx.h"
#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/widget.h"

#include <set>

using testsupport::LauncherScene;

using Launcher = LauncherScene;

// Allowance is spent when a bubble is made, not when it is fired. Filling both slots takes 30 to
// 28; the shot then moves the waiting bubble into the cannon and makes one new bubble, so 27 is
// left.
TEST_F(Launcher, FillsBothSlotsWithTwoUnitsBeforeTheFirstShotAndOneAfterEach) {
    openSettled(fullRow(3), 30);
    ASSERT_NE(current(), nullptr);
    ASSERT_NE(waiting(), nullptr);
    EXPECT_FLOAT_EQ(LevelData::limitAmount, 28);
    // The current bubble slid into the cannon and may be fired; the next one waits.
    EXPECT_TRUE(current()->newBall);
    EXPECT_FALSE(waiting()->newBall);
    EXPECT_NEAR(platform::distance(current()->object().position(), object("boxCatapult").position()), 0, 1e-4);
    EXPECT_NEAR(platform::distance(waiting()->object().position(), object("boxSecond").position()), 0, 1e-4);

    // Kept before the shot so that the promotion is checked by identity: the same bubble must move
    // up, not a new one of the same colour.
    ball* second = waiting();
    fireCurrent();
    EXPECT_EQ(current(), second);
    EXPECT_NE(waiting(), nullptr);
    EXPECT_NE(waiting(), second);
    EXPECT_FLOAT_EQ(LevelData::limitAmount, 27);
    EXPECT_TRUE(Grid::stillHaveBalls);
}

TEST_F(Launcher, OneUnitMakesOneBubbleAndRunsDryOnceItIsFired) {
    int refills = 0;
    openLevel(level(0, fullRow(3), 1, 99));
    // Connected after the level opens and before time runs, so it counts the signals sent while
    // the scene settles. The handler holds a reference to the local refills and is ended before
    // the shot.
    platform::Connection counting = Grid::onCreateBall.connect([&refills] { ++refills; });
    advance(kSettle);
    counting.end();
    EXPECT_NE(current(), nullptr);
    EXPECT_EQ(waiting(), nullptr);
    EXPECT_FLOAT_EQ(LevelData::limitAmount, 0);
    // The allowance is already 0 here, yet the answer is still true because one bubble sits in the
    // cannon. It turns false below, once that bubble is fired as well.
    EXPECT_TRUE(Grid::stillHaveBalls);
    EXPECT_GT(refills, 1);  // the empty next slot keeps trying

    fireCurrent();
    EXPECT_EQ(current(), nullptr);
    EXPECT_FALSE(Grid::stillHaveBalls);
}

// Code 3 is red and code 1 is blue. Once the blue ones are removed from the board, red is the only
// colour a new bubble may take, so the result does not depend on a random draw.
TEST_F(Launcher, NewBubblesTakeOnlyColoursStillOnTheBoard) {
    openSettled(row("3 1 3 1 3 1 3 1 3 1 3") + row("1 3 1 3 1 3 1 3 1 3 1"));
    // The loop walks a snapshot, so removing bubbles inside it cannot disturb the iteration.
    for (ball* b : platform::live(creatorBall::Instance->CreatedBalls).snapshot())
        if (b->object().hasTag("blue")) {
            b->setDestroyed(true);
            engine.remove(b->object());
        }
    frames(1);
    // The bubbles already made may be blue; every one made from now on must be red.
    fireCurrent();
    // Two shots are needed to use up the two older bubbles: the first fires the current one, the
    // second the one that was waiting.
    fireCurrent();
    std::set<ball*> seen;
    // The allowance lasts: 2 units for the opening fill, 2 for the shots above and 16 here make 20
    // of the default 30, so the waiting slot is refilled each time.
    for (int shot = 0; shot < 16; ++shot) {
        ASSERT_NE(waiting(), nullptr);
        EXPECT_EQ(colorOf(waiting()), BallColor::red) << "bubble " << shot;
        seen.insert(waiting());
        fireCurrent();
    }
    // Sixteen different pointers show that each shot brought a new bubble into the waiting slot,
    // so the colour check did not look at one bubble twice.
    EXPECT_EQ(seen.size(), 16u);
}

TEST_F(Launcher, CurrentBubbleIsRecolouredWhenItsColourLeftTheBoardAndTheNextIsNot) {
    openSettled(fullRow(3));
    // Both bubbles get a colour the all-red board lacks. Recolouring must then change only the one
    // in the cannon, and its tag must change along with its colour.
    current()->appearance()->SetColor(BallColor::blue);
    waiting()->appearance()->SetColor(BallColor::blue);
    mainscript::Instance->GetColorsInGame();
    mainscript::Instance->SetColorsForNewBall();
    EXPECT_EQ(colorOf(current()), BallColor::red);
    EXPECT_EQ(current()->object().tag(), "red");
    EXPECT_EQ(colorOf(waiting()), BallColor::blue);
}

// What stands in the way of a swap, if anything.
enum class SwapBlocker { None, WindowOpen, Paused, NextSlotEmpty };
// The name becomes the suffix of the test's name, and swaps says whether the bubbles are expected
// to change places.
struct SwapCase {
    const char* name;
    SwapBlocker blocker;
    bool swaps;
};

struct LauncherSwap : LauncherScene, ::testing::WithParamInterface<SwapCase> {
    // Returns the centre of the control in screen coordinates, which is why the test uses
    // pressScreen, while aimAt passes a world position to press.
    platform::Vec2 swapControl() {
        const platform::Rect r = object("CanvasLauncher/Change").get<platform::ImageWidget>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

TEST_P(LauncherSwap, PressingTheControlExchangesTheBubbles) {
    const SwapCase& c = GetParam();
    // With an allowance of 1 the only bubble goes to the cannon, so next is null below and the
    // unchanged waiting slot is compared with null.
    openSettled(fullRow(3), c.blocker == SwapBlocker::NextSlotEmpty ? 1 : 30);
    if (c.blocker == SwapBlocker::WindowOpen) {
        // Shows the window if the scene already has it; otherwise creates an object at the same
        // path under a new Canvas.
        if (platform::Object* shown = engine.findPath("Canvas/MenuPreGameOver")) {
            shown->setActive(true);
        } else {
            platform::Object& canvas = engine.create("Canvas");
            engine.create("MenuPreGameOver", &canvas);
        }
    }
    // Set only after the scene has settled, so the slots are filled before the pause begins.
    if (c.blocker == SwapBlocker::Paused) GamePlay::SetGameStatus(GameState::Pause);
    ball* before = current();
    ball* next = waiting();

    pressScreen(swapControl());
    frames(1);
    // A shown window's backdrop lies over the control: the finger is on the window, not on it.
    const bool covered = c.blocker == SwapBlocker::WindowOpen;
    // OverSwitch says where the finger is, not whether a swap is allowed: it is also true when
    // paused and when the next slot is empty.
    EXPECT_EQ(Button::OverSwitch, !covered);
    // A finger on the control is not aiming.
    EXPECT_FALSE(ShootFx::instance->isReadyShoot);
    // Gives the bubbles time to slide to their new places before the positions are compared.
    advance(0.4);
    if (c.swaps) {
        EXPECT_EQ(current(), next);
        EXPECT_EQ(waiting(), before);
        // The newBall flag goes with the slot, not the bubble: the one that arrives in the cannon
        // gains it and the one that leaves loses it.
        EXPECT_TRUE(next->newBall);
        EXPECT_FALSE(before->newBall);
        EXPECT_NEAR(platform::distance(next->object().position(), object("boxCatapult").position()), 0, 1e-4);
        EXPECT_NEAR(platform::distance(before->object().position(), object("boxSecond").position()), 0, 1e-4);
    } else {
        EXPECT_EQ(current(), before);
        EXPECT_EQ(waiting(), next);
        EXPECT_TRUE(before->newBall);
    }

    releaseScreen(swapControl());
    frames(1);
    // The flag outlasts the release by one frame, so the release still counts as one on the
    // control and not as the end of an aim. It clears on the next frame.
    EXPECT_EQ(Button::OverSwitch, !covered) << "the release frame itself must still see the control held";
    frames(1);
    EXPECT_FALSE(Button::OverSwitch);
    EXPECT_FALSE(ShootFx::instance->isReadyShoot);
}

// Only the case without a blocker expects an exchange. The names go into the test names, so they
// must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Blockers, LauncherSwap,
                         ::testing::Values(SwapCase{"Swaps", SwapBlocker::None, true},
                                           SwapCase{"NotWhileAWindowIsShown", SwapBlocker::WindowOpen, false},
                                           SwapCase{"NotWhilePaused", SwapBlocker::Paused, false},
                                           SwapCase{"NotWithAnEmptyNextSlot", SwapBlocker::NextSlotEmpty, false}),
                         [](const ::testing::TestParamInfo<SwapCase>& p) { return std::string(p.param.name); });
