// Boards as deep as the level format allows: every move ends, well before the driver gives up, and
// the board hangs within reach.
#include "support/playScene.h"

#include "bubble/ball.h"
#include "level/Grid.h"
#include "level/LevelData.h"
#include "level/creatorBall.h"
#include "platform/camera.h"
#include "tools/PlayDriver.h"

#include <algorithm>

using testsupport::PlayScene;

namespace {

// Full rows in four colours, none of them three in a touching line.
std::string fullRows(int count) {
    std::string rows;
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < 11; ++c) rows += std::to_string(1 + (r * 3 + c) % 4) + (c < 10 ? " " : "\n");
    return rows;
}

struct DeepBoard : PlayScene, ::testing::WithParamInterface<int> {
    tools::PlayDriver driver{engine};
    bool open(int rows) {
        engine.resources().addText("Levels/" + std::to_string(kTestLevel), level(2, fullRows(rows), 40, 3, 4));
        return driver.openLevel(kTestLevel);
    }
    // Shoots and says how long the move took in game time; the driver gives up after 20 s.
    double timedShot(float angle, tools::ShotRecord& shot) {
        const double t0 = engine.time().time();
        shot = driver.shoot(angle);
        return engine.time().time() - t0;
    }
};

constexpr double kWellBeforeTheLimit = 5;

} // namespace

// The first shots go as soon as the launcher is ready, while the opening scroll still lifts the board.
TEST_P(DeepBoard, EveryMoveEndsWellBeforeTheLimit) {
    ASSERT_TRUE(open(GetParam()));
    for (float angle : {0.0f, -8.0f, 8.0f, 3.0f, -3.0f}) {
        const float movesBefore = LevelData::limitAmountDisplay;
        tools::ShotRecord shot;
        const double took = timedShot(angle, shot);
        EXPECT_LT(took, kWellBeforeTheLimit) << "angle " << angle;
        EXPECT_TRUE(driver.moveEnded()) << "angle " << angle;
        if (!shot.fired) continue;
        EXPECT_TRUE(shot.rest.has_value()) << "angle " << angle << ": the shot never got a cell";
        EXPECT_EQ(LevelData::limitAmountDisplay, movesBefore - 1) << "angle " << angle;
    }
    // And the board hangs where it can be played: its lowest bubbles in the lower half of the view.
    driver.wait(2);
    float lowest = 1e9f;
    for (ball* b : platform::live(creatorBall::Instance->CreatedBalls)) lowest = std::min(lowest, b->object().position().y);
    EXPECT_LE(lowest, engine.mainCamera()->object().position().y);
    EXPECT_GT(lowest, driver.cannonPosition().y + 1);
}
INSTANTIATE_TEST_SUITE_P(Rows, DeepBoard, ::testing::Values(35, 70),
                         [](const auto& param) { return std::to_string(param.param) + "Rows"; });

// Where the board covers the launcher the shot meets it inside a full stretch, with no free cell
// around the bubble it touched: it takes the nearest free cell and the move ends.
TEST_F(DeepBoard, AShotMeetingTheBoardInsideAFullStretchStillGetsACell) {
    ASSERT_TRUE(open(35));
    driver.wait(3);
    platform::Object* meshes = engine.find("-Meshes");
    meshes->setPosition(meshes->position() + platform::Vec3{0, -8, 0});
    tools::ShotRecord shot;
    const double took = timedShot(0, shot);
    ASSERT_TRUE(shot.fired);
    EXPECT_LT(took, kWellBeforeTheLimit);
    ASSERT_TRUE(shot.rest.has_value());
    EXPECT_EQ(shot.rest->row, 35) << "the free row under the board is nearest to where the shot stopped";
    EXPECT_LT(timedShot(0, shot), kWellBeforeTheLimit) << "and the next move ends too";
}

// A deep board's top rows lie above the view; a channel three cells wide down the middle lets a shot fly
// up through it to the top, out of sight. That shot lands there: it has not left the field.
TEST_F(DeepBoard, AShotUpAChannelLandsInATopRowAboveTheView) {
    std::string rows;
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 11; ++c)
            rows += (c >= 4 && c <= 6 && r > 0 ? std::string("0") : std::to_string(1 + (r * 3 + c) % 4)) + (c < 10 ? " " : "\n");
    // Row 0 keeps its middle bubble away: the channel reaches the top line.
    rows.replace(rows.find('\n') - 11, 1, "0");
    engine.resources().addText("Levels/" + std::to_string(kTestLevel), level(2, rows, 40, 3, 4));
    ASSERT_TRUE(driver.openLevel(kTestLevel));
    driver.wait(3);
    const float viewTop = engine.screenToWorld({0, 0}).y;
    ASSERT_GT(creatorBall::Instance->matrixGrid[0][5]->object().position().y, viewTop) << "the top row is out of sight";
    const float movesBefore = LevelData::limitAmountDisplay;
    const tools::ShotRecord shot = driver.shoot(0);
    ASSERT_TRUE(shot.fired);
    ASSERT_TRUE(shot.rest.has_value()) << "the shot was taken for lost";
    EXPECT_LE(shot.rest->row, 1) << "up the channel to the top";
    EXPECT_EQ(LevelData::limitAmountDisplay, movesBefore - 1);
}
