// A whole shot through the pointer: the aim line's landing cell is where the shot comes to rest.
#include "support/playScene.h"

#include "bubble/ball.h"
#include "launcher/DrawLine.h"
#include "level/Grid.h"
#include "level/creatorBall.h"
#include "play/mainscript.h"
#include "tools/PlayDriver.h"

#include <gmock/gmock.h>

using testsupport::PlayScene;

namespace {

// Ends each line with a newline, the last one too, so rows({"1 2", "3 0"}) gives "1 2\n3 0\n",
// ready to stand as the board part of a level text.
std::string rows(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) out += std::string(l) + "\n";
    return out;
}

// Boards the bank shots and straight shots meet differently: a flat wall, a ragged edge with gaps,
// and a narrow tower that leaves both sides open to the top border.
const std::string kFlat = rows({"1 2 3 4 1 2 3 4 1 2 3", "2 3 4 1 2 3 4 1 2 3 0", "3 4 1 2 3 4 1 2 3 4 1"});
const std::string kRagged =
    rows({"1 2 3 4 1 2 3 4 1 2 3", "2 0 4 1 0 3 4 0 2 3 0", "3 4 0 2 3 0 1 2 0 4 1", "0 0 1 0 0 4 0 0 2 0 0"});
const std::string kTower = rows({"0 0 0 0 1 2 0 0 0 0 0", "0 0 0 0 3 0 0 0 0 0 0", "0 0 0 0 4 1 0 0 0 0 0",
                                 "0 0 0 0 2 0 0 0 0 0 0", "0 0 0 0 3 4 0 0 0 0 0"});

// Deep enough that a steep bank shot's line reaches it after the bounce.
const std::string kDeep = rows({"1 2 3 4 1 2 3 4 1 2 3", "2 3 4 1 2 3 4 1 2 3 0", "3 4 1 2 3 4 1 2 3 4 1",
                                "4 1 2 3 4 1 2 3 4 1 0", "0 0 0 0 1 2 3 0 0 0 0", "0 0 0 0 2 3 0 0 0 0 0",
                                "0 0 0 0 3 4 1 0 0 0 0", "0 0 0 0 4 1 0 0 0 0 0", "0 0 0 0 1 2 3 0 0 0 0"});

// A level is written as text and played through the driver. The PlayScene base is constructed
// before the driver member, so its engine can be handed to the driver here.
struct Flight : PlayScene {
    tools::PlayDriver driver{engine};
    bool open(const std::string& board) {
        // The text has to be registered under the test level's number first, because openLevel is
        // given nothing but that number.
        engine.resources().addText("Levels/" + std::to_string(kTestLevel), level(0, board, 40, 11, 4));
        return driver.openLevel(kTestLevel);
    }
};

} // namespace

TEST_F(Flight, AStraightShotRestsInThePredictedCellAndTakesOneMove) {
    ASSERT_TRUE(open(kFlat));
    const float movesBefore = LevelData::limitAmountDisplay;
    tools::ShotRecord shot = driver.shoot(0);
    ASSERT_TRUE(shot.fired);
    ASSERT_TRUE(shot.predicted.has_value());
    // Both sides are optionals. The prediction is known to hold a value by now, so a shot that
    // came to rest nowhere fails here as well.
    EXPECT_EQ(shot.rest, shot.predicted);
    // The flat board fills rows 0 to 2, which makes row 3 the first one below it.
    EXPECT_EQ(shot.predicted->row, 3);
    EXPECT_EQ(LevelData::limitAmountDisplay, movesBefore - 1);
}

TEST_F(Flight, BankShotsOffEitherWallRestInThePredictedCell) {
    // The board is opened again for each angle, so the second shot does not meet the bubble left
    // by the first.
    for (float angle : {-50.0f, 50.0f}) {
        ASSERT_TRUE(open(kDeep));
        tools::ShotRecord shot = driver.shoot(angle);
        ASSERT_TRUE(shot.fired) << angle;
        ASSERT_TRUE(shot.predicted.has_value()) << angle;
        EXPECT_EQ(shot.rest, shot.predicted) << "angle " << angle;
    }
}

// The parameter is the address of a board, which lets the name generator tell the boards apart by
// comparing pointers instead of texts.
struct EveryAngle : Flight, ::testing::WithParamInterface<const std::string*> {};

TEST_P(EveryAngle, EveryPredictedShotRestsInExactlyThatCell) {
    int predicted = 0;
    for (int angle = -65; angle <= 65; ++angle) {
        ASSERT_TRUE(open(*GetParam()));
        tools::ShotRecord shot = driver.shoot(float(angle));
        // Angles without a shot or a prediction are skipped. The count checked after the loop
        // limits that: of the 131 angles at least 101 must have been compared.
        if (!shot.fired || !shot.predicted) continue;
        ++predicted;
        EXPECT_EQ(shot.rest, shot.predicted) << "angle " << angle << " predicted " << shot.predicted->row << ","
                                             << shot.predicted->col;
    }
    EXPECT_GT(predicted, 100);
}
INSTANTIATE_TEST_SUITE_P(Boards, EveryAngle, ::testing::Values(&kFlat, &kRagged, &kTower),
                         [](const auto& param) {
                             // Whatever is neither of the first two boards is called Tower. A
                             // fourth board needs a branch of its own, since the names in a suite
                             // must be unique.
                             return param.param == &kFlat ? "Flat" : param.param == &kRagged ? "Ragged" : "Tower";
                         });

TEST_F(Flight, WithoutAPredictionTheShotTakesAFreeCellBesideTheBubbleItTouched) {
    ASSERT_TRUE(open(kFlat));
    ball* shot = driver.currentBubble();
    ASSERT_NE(shot, nullptr);
    driver.aim(0);
    advance(0.1);
    driver.release();
    frames(1);
    // The aim line's prediction is gone before the shot reaches the board.
    creatorBall::Instance->targetBall.reset();
    shot->stopBallNearTarget = false;
    platform::Ref<ball> watched = platform::ref(shot);
    // Waits up to 120 frames for the shot to take a cell. The prediction is cleared before each
    // frame, so one stored during the frame before cannot steer the shot.
    for (int i = 0; i < 120 && watched && !watched->busyMesh; ++i) {
        creatorBall::Instance->targetBall.reset();
        frames(1);
    }
    ASSERT_TRUE(watched);
    ASSERT_TRUE(watched->busyMesh);
    const Grid* cell = watched->busyMesh->get<Grid>();
    ASSERT_NE(cell, nullptr);
    // A Grid keeps its row in x and its column in y. The board fills rows 0 to 2, so row 3 lies
    // just under it.
    EXPECT_EQ(cell->x, 3) << "below the touched bubble, never above it";
    EXPECT_TRUE(cell->y == 4 || cell->y == 5) << cell->y;
}

TEST_F(Flight, TheBoardScrollsAfterALandingAndNeverAbove45) {
    std::string deep;
    for (int r = 0; r < 40; ++r) deep += r % 2 ? "1 2 3 4 1 2 3 4 1 2 0\n" : "3 4 1 2 3 4 1 2 3 4 1\n";
    ASSERT_TRUE(open(deep));
    advance(2);
    platform::Object* meshes = engine.find("-Meshes");
    const float settled = meshes->position().y;
    EXPECT_GT(settled, 10) << "a 40-row board is lifted so its lowest rows are in reach";
    driver.shoot(0);
    advance(2);
    EXPECT_LE(meshes->position().y, 45.0f);
    EXPECT_GE(meshes->position().y, settled - 1e-3f);

    // Asks for a height of 80 directly, well over the limit, so the final 45 shows that the move
    // itself is capped.
    creatorBall::Instance->start(creatorBall::Instance->MoveMeshesTo({0, 80, 0}, false));
    advance(3);
    EXPECT_FLOAT_EQ(meshes->position().y, 45.0f);
}

TEST_F(Flight, TheQuietPredictionMatchesTheLineThePlayerSees) {
    ASSERT_TRUE(open(kRagged));
    advance(2.5);  // the board has scrolled into place
    for (int angle = -60; angle <= 60; angle += 4) {
        // Nothing is released inside the loop, so all 31 angles are compared on the same unchanged
        // board.
        Grid* quiet = DrawLine::Instance->predictLanding(float(angle));
        // The line keeps its last landing when the dot finds only occupied cells: start afresh.
        creatorBall::Instance->ResetScan();
        driver.aim(float(angle));
        frames(2);
        const std::optional<tools::Cell> shown = driver.predictedCell();
        ASSERT_EQ(quiet != nullptr, shown.has_value()) << angle;
        if (quiet) {
            EXPECT_EQ((tools::Cell{quiet->x, quiet->y}), *shown) << angle;
        }
    }
    driver.release();
}
