// Blasts and spiders played through the pointer, as found by playing: the bomb's own burst, fire
// and thunder bubbles that fall in a sweep, the vertical thunder's column and the spider's web.
#include "support/board.h"
#include "support/playScene.h"

#include "level/ColorBallScript.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "tools/PlayDriver.h"

#include <string>
#include <utility>
#include <vector>

using testsupport::bubbleAt;
using testsupport::PlayScene;
using testsupport::row;

namespace {

// The boards are those found by playing: 20 moves, goal 99 (never reached), three stars at
// 100/200/300.
std::string fixture(int mode, int rows, int colours, const std::string& cells) {
    return "MODE " + std::to_string(mode) + "\nSIZE 11/" + std::to_string(rows) + "\nLIMIT 0/20\nCOLOR LIMIT " +
           std::to_string(colours) + "\nSTARS 100/200/300\nTARGET 99\n" + cells;
}

// Five colours in runs of 1 2 3 4 5, each row shifted by `shift` from the one above, so no three
// of a colour touch.
std::string cycled(int rows, int shift, std::vector<std::pair<int, int>> largeKeys = {}) {
    std::string text;
    for (int r = 0; r < rows; ++r) {
        std::vector<int> codes;
        for (int c = 0; c < 11; ++c) codes.push_back(1 + (c + shift * r) % 5);
        for (auto [kr, kc] : largeKeys)
            if (kr == r) codes[std::size_t(kc)] = 19;
        text += row(codes);
    }
    return text;
}

std::string bombLevel() { return fixture(0, 20, 5, cycled(20, 3)); }
// Four reds hold a thunder (33) or fire (32) bubble under them; a red shot pops the reds and
// the bonus bubble falls in the sweep.
std::string thunderFallsLevel() {
    return fixture(0, 2, 3, row({3, 3, 3, 0, 0, 1, 1, 1, 0, 3, 3}) + row({2, 2, 2, 0, 0, 33, 0, 0, 0, 2, 2}));
}
std::string fireFallsLevel() {
    return fixture(0, 2, 3, row({3, 3, 3, 0, 0, 1, 1, 1, 0, 3, 3}) + row({0, 0, 0, 0, 0, 32}));
}
constexpr const char* kRedShotAtRowOne = "color 1\nshoot-at 1 7\nwait 2\n";
// A red spider (28) among reds under two blue rows.
std::string spiderLevel() {
    return fixture(0, 3, 3,
                   row(std::vector<int>(11, 1)) + row({0, 0, 0, 0, 0, 1, 1, 1, 1}) + row({0, 0, 0, 0, 0, 0, 3, 3, 28, 3, 3}));
}
// A Key level with two large keys in row 8; the shot goes straight up column 5.
std::string thunderVLevel() { return fixture(3, 15, 5, cycled(15, 2, {{8, 4}, {8, 5}})); }

struct ScriptedBlasts : PlayScene {
    tools::PlayDriver driver{engine};
    int poppedBefore = 0;

    void open(const std::string& levelText) {
        engine.resources().addText("Levels/" + std::to_string(kTestLevel), levelText);
        ASSERT_TRUE(driver.openLevel(kTestLevel));
    }
    void play(const std::string& levelText, const std::string& script) {
        open(levelText);
        run(script);
    }
    void run(const std::string& script) {
        const tools::ScriptParse parsed = tools::parseScript(script);
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        std::string error;
        poppedBefore = ball::poppedTotal;
        ASSERT_TRUE(tools::runScript(driver, parsed.commands, error)) << error;
    }
    int popped() const { return ball::poppedTotal - poppedBefore; }
    static bool silver(int latticeRow, int col) {
        ball* b = bubbleAt(latticeRow, col);
        return b && b->appearance()->IsSpiderActive() && b->object().hasTag("spider");
    }
};

struct Scored {
    const char* name;
    std::string (*level)();
    const char* script;
    int score;
    int popped;
};
struct ScoredBlasts : ScriptedBlasts, ::testing::WithParamInterface<Scored> {};

TEST_P(ScoredBlasts, ScoreAndPopsAfterTheScript) {
    const Scored& c = GetParam();
    play(c.level(), c.script);
    EXPECT_EQ(mainscript::score, c.score);
    EXPECT_EQ(popped(), c.popped);
    ASSERT_FALSE(driver.shots().empty());
    EXPECT_EQ(driver.shots().back().scoreAfter, c.score) << "the shot's record waits for its blasts";
    EXPECT_EQ(mainscript::Instance->boostType, BoostType::None);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ScoredBlasts,
    ::testing::Values(
        // 4 reds (100), then the falling thunder's row: five greens and the thunder itself (210).
        Scored{"FallingThunderClearsItsRow", thunderFallsLevel, kRedShotAtRowOne, 310, 10},
        // 4 reds (100), then the falling fire bubble with nothing left around it (10).
        Scored{"FallingFireBlasts", fireFallsLevel, kRedShotAtRowOne, 110, 5},
        // Column 5, rows 3 to 15: twelve bubbles and the shot, less the large key (780), then
        // the shot singly (10).
        Scored{"VerticalThunderCountsItsOwnCell", thunderVLevel, "wait 2.5\nboost ThunderVBallBoost\nshoot 0\nwait 3\n",
               790, 12}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ScriptedBlasts, FallingThunderLeavesTheRowEmptyAndTheTopRowHanging) {
    play(thunderFallsLevel(), kRedShotAtRowOne);
    for (int c = 0; c < 11; ++c) EXPECT_EQ(bubbleAt(1, c), nullptr) << "row 1, col " << c;
    for (int c : {0, 1, 2, 9, 10}) EXPECT_NE(bubbleAt(0, c), nullptr) << "row 0, col " << c;
}

TEST_F(ScriptedBlasts, BombBurstsAtTheEndOfItsFlightAndTheNextShotIsPlain) {
    open(bombLevel());
    driver.wait(2.5);
    ASSERT_TRUE(driver.boost("BombBallBoost"));
    const platform::Ref<ball> bomb = platform::ref(driver.currentBubble());
    ASSERT_TRUE(bomb && bomb->fireBall);
    const int poppedAtStart = ball::poppedTotal;
    const tools::ShotRecord shot = driver.shoot(0);
    ASSERT_TRUE(shot.fired);
    driver.wait(3);
    EXPECT_FALSE(bomb) << "the bomb bursts; it neither sticks nor falls";
    const int destroyed = ball::poppedTotal - poppedAtStart - 1;
    EXPECT_GT(destroyed, 0);
    EXPECT_EQ(mainscript::score, 10 * destroyed + 10) << "10 a bubble on the way, 10 for its own burst";
    EXPECT_EQ(mainscript::Instance->boostType, BoostType::None);

    // A plain shot rests in its predicted cell; a bomb would plough on.
    const tools::ShotRecord next = driver.shoot(-20);
    ASSERT_TRUE(next.predicted && next.rest);
    EXPECT_EQ(*next.rest, *next.predicted);
    EXPECT_LT(next.popped, 3);
}

TEST_F(ScriptedBlasts, SpiderWakesInAColourGroupAndItsWebSpreadsAfterShotsThatPopNothing) {
    open(spiderLevel());
    const platform::Ref<ball> spider = platform::ref(bubbleAt(2, 8));
    ASSERT_TRUE(spider && spider->isSpiderBall);
    ASSERT_FALSE(spider->appearance()->IsSpiderActive());
    run("color 3\nshoot-at 2 5\nwait 1\n");
    ASSERT_TRUE(spider);
    EXPECT_TRUE(silver(2, 8)) << "the spider shielded its group and woke";
    for (ball* n : platform::live(spider->nearBalls)) EXPECT_TRUE(n->appearance()->IsSpiderActive());
    EXPECT_EQ(popped(), 3) << "the spider and its two red neighbours were shielded";
    run("color 2\nshoot-at 3 7\nwait 1\ncolor 2\nshoot-at 3 8\nwait 5\n");
    EXPECT_TRUE(silver(3, 7)) << "a green shot beside the spider took its web";
    EXPECT_EQ(popped(), 0);
}

} // namespace
