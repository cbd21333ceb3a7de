// Shipped levels played from the first shot to the win window through play scripts: each move is
// chosen from the board as it is, written as script lines and run by the script runner.
#include "support/headless.h"

#include "bubble/ball.h"
#include "content/content.h"
#include "level/Grid.h"
#include "level/LevelData.h"
#include "level/creatorBall.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "tools/PlayDriver.h"

#include <optional>
#include <string>

namespace {

// Plays each listed level to its win, one computed move at a time. The fixture's chooseMove reads
// the live bubbles and cells from the level builder, probes cells with the driver's aim line and
// returns a cell and colour, or nothing. The test turns that move into two script lines, runs them
// and repeats until the status leaves Playing. It then checks the win window, the spent moves and
// the stored result. The aim, the board and the status are shared through the engine, so a move
// holds only for the board it was chosen on.
struct Move {
    int row = 0, col = 0, colour = 0;
};

struct ShippedLevel : testsupport::HeadlessEngine, ::testing::WithParamInterface<int> {
    ShippedLevel() { content::registerAll(engine); }

    // A bubble with none of the five colour tags gives 0. It still makes a neighbouring cell count
    // as touched, but the choice of colour looks only at codes 1 to 5.
    static int colourCode(const ball& b) {
        for (int c = 1; c <= 5; ++c)
            if (b.object().tag() == GetTag(c)) return c;
        return 0;
    }

    // The empty cell the aim line can reach that touches the most bubbles of one colour, higher
    // rows first on a tie; the shot takes that colour.
    std::optional<Move> chooseMove(tools::PlayDriver& driver) {
        creatorBall* builder = creatorBall::Instance;
        if (!builder) return std::nullopt;
        Grid* a = builder->matrixGrid[0][0].get();
        Grid* b = builder->matrixGrid[0][1].get();
        if (!a || !b) return std::nullopt;
        // The distance between the first two cells of the top row is the unit for "touching", so
        // the test follows the size of the grid.
        const float pitch = platform::distance(a->object().position().xy(), b->object().position().xy());
        std::vector<ball*> board;
        // Falling and destroyed bubbles can no longer hold or match a shot, so they are left out.
        for (ball* o : platform::live(builder->CreatedBalls))
            if (!o->falling && !o->Destroyed()) board.push_back(o);
        std::optional<Move> best;
        int bestScore = -1;
        for (int r = 0; r <= creatorBall::rows; ++r)
            for (int c = 0; c < creatorBall::columns; ++c) {
                Grid* g = builder->matrixGrid[std::size_t(r)][std::size_t(c)].get();
                if (!g || g->busy) continue;
                const platform::Vec2 at = g->object().position().xy();
                int counts[6] = {};
                bool touches = false;
                for (ball* o : board)
                    if (platform::distance(o->object().position().xy(), at) < pitch * 1.2f) {
                        touches = true;
                        ++counts[colourCode(*o)];
                    }
                if (!touches) continue;
                int colour = 1;
                for (int k = 1; k <= 5; ++k)
                    if (counts[k] > counts[colour]) colour = k;
                // Matches outweigh height: three bubbles around row 4 score 2996, two around row 0
                // score 2000.
                const int score = counts[colour] * 1000 - r;
                // Aiming costs two frames per cell, so only a cell that would beat the best so far
                // is probed.
                if (score <= bestScore) continue;
                driver.aimAt(at);
                frames(2);
                const auto predicted = driver.predictedCell();
                // The best score rises only after this check, so an unreachable cell never shuts
                // out a reachable one with a lower score.
                if (!predicted || predicted->row != r || predicted->col != c) continue;
                bestScore = score;
                best = Move{r, c, colour};
            }
        return best;
    }

    bool windowShown(const char* name) {
        platform::Object* w = engine.findPath(std::string("Canvas/") + name);
        return w && w->activeInHierarchy();
    }
};

TEST_P(ShippedLevel, IsWonByAPlayScript) {
    const int level = GetParam();
    tools::PlayDriver driver(engine);
    ASSERT_TRUE(driver.openLevel(level));
    std::string script;
    for (int shot = 0; shot < 120 && GamePlay::GameStatus() == GameState::Playing; ++shot) {
        // The next bubble may still be on its way to the launcher. If none arrives within half a
        // second, the loop ends and the window check below decides.
        if (!driver.currentBubble()) {
            driver.wait(0.5);
            if (!driver.currentBubble()) break;
        }
        const std::optional<Move> move = chooseMove(driver);
        ASSERT_TRUE(move) << "no reachable cell on level " << level;
        const std::string lines =
            "color " + std::to_string(move->colour) + "\nshoot-at " + std::to_string(move->row) + " " +
            std::to_string(move->col) + "\n";
        script += lines;
        // Only this move is parsed and run; the growing script serves the failure message, which
        // then shows every move played.
        const tools::ScriptParse parsed = tools::parseScript(lines);
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        std::string error;
        ASSERT_TRUE(tools::runScript(driver, parsed.commands, error)) << error;
    }
    driver.settle(40);
    ASSERT_TRUE(windowShown("MenuComplete")) << "level " << level << " after\n" << script;
    EXPECT_TRUE(GamePlay::Instance->winStarted);
    EXPECT_GE(mainscript::Instance->TargetCounter, mainscript::Instance->TotalTargets);
    EXPECT_EQ(LevelData::limitAmountDisplay, 0) << "every move left was thrown at the win";
    const std::string n = std::to_string(level);
    // The default of -1 keeps a missing entry from passing as a stored score of 0.
    EXPECT_EQ(engine.store().getInt("Score" + n, -1), mainscript::score);
    EXPECT_EQ(engine.store().getInt("Level" + n + "Stars", -1), mainscript::Instance->stars);
}

// Two levels of each mode: Vertical 1 and 2, Rounded 5 and 10, Animals 8 and 13, Key 12 and 17.
INSTANTIATE_TEST_SUITE_P(EveryMode, ShippedLevel, ::testing::Values(1, 2, 5, 8, 13, 23, 28),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });

} // namespace
