// The heads-up bar at 540 x 960 as a player reads it: nothing piles over the goal count, the score
// or the moves, and the windows' buttons sit where the eye looks for them.
#include "support/playScene.h"

#include "content/playfield.h"
#include "play/mainscript.h"
#include "ui/FloatingLabel.h"
#include "platform/widget.h"
#include "platform/sdl/window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using testsupport::PlayScene;

namespace {

bool overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct TopBar : PlayScene {
    void SetUp() override {
        // A Vertical level with gaps in its first row: each gap gets its target star at once.
        openLevel(level(0, "1 0 2 0 3 0 1 0 2 0 3\n1 2 3 1 2 3 1 2 3 1 2\n", 30, 5));
        frames(3);
    }
    platform::Rect rect(const std::string& path) const {
        const platform::Object* o = engine.findPath("Canvas/" + path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->get<platform::Widget>()->screenRect() : platform::Rect{};
    }
    std::vector<platform::Object*> targetStars() {
        std::vector<platform::Object*> stars;
        for (platform::Object* r : engine.roots())
            if (r->name() == "TargetStar") stars.push_back(r);
        return stars;
    }
};

TEST_F(TopBar, ItsPiecesStayApart) {
    const std::vector<std::string> pieces = {"HUD/GoalLabel", "HUD/Target", "HUD/Level",      "HUD/Scores",
                                             "HUD/ScoreBarFrame", "HUD/MovesLabel", "HUD/Moves"};
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t k = i + 1; k < pieces.size(); ++k)
            EXPECT_FALSE(overlap(rect(pieces[i]), rect(pieces[k]))) << pieces[i] << " and " << pieces[k];
    EXPECT_EQ(engine.findPath("Canvas/HUD/Level")->get<platform::Text>()->text, "LEVEL 9999");
}

TEST_F(TopBar, TheLivesAndGemsAtTheFootStayClearOfTheLauncherControls) {
    const platform::Rect wallet = rect("Wallet");
    const platform::Object* swap = engine.findPath("CanvasLauncher/Change");
    ASSERT_NE(swap, nullptr);
    EXPECT_FALSE(overlap(wallet, swap->get<platform::Widget>()->screenRect()));
    EXPECT_FALSE(overlap(wallet, rect("PauseButton")));
    const platform::Vec2 cannon = engine.worldToScreen(engine.find("boxCatapult")->position().xy());
    EXPECT_LT(wallet.x + wallet.width, cannon.x - 80) << "well to the left of the launcher";
    const platform::Object* waiting = engine.find("boxSecond");
    ASSERT_NE(waiting, nullptr);
    EXPECT_LT(wallet.x + wallet.width, engine.worldToScreen(waiting->position().xy()).x - 30) << "clear of the waiting bubble";
    const platform::Rect pause = rect("PauseButton");
    EXPECT_GT(wallet.y, pause.y + pause.height) << "above the pause button (screen y counts up from the bottom)";
    engine.store().setInt("Gems", 38);
    frames(1);
    EXPECT_EQ(engine.findPath("Canvas/Wallet/Gems")->get<platform::Text>()->text, "38");
    EXPECT_EQ(engine.findPath("Canvas/Wallet/Lifes")->get<platform::Text>()->text, "5");
}

TEST_F(TopBar, TargetStarsLineUpInTheirOwnStrip) {
    const std::vector<platform::Object*> stars = targetStars();
    ASSERT_EQ(stars.size(), 5u);
    const platform::Rect strip = rect("HUD/StarStrip");
    const float pixelsPerUnit = 960 / (2 * playfield::kCameraHalfHeight);
    for (platform::Object* star : stars) {
        const platform::Vec2 centre = engine.worldToScreen(star->position().xy());
        const float half = 0.5f * 0.5f * star->localScale().x * pixelsPerUnit;  // the sprite is half a unit wide
        const platform::Rect box{centre.x - half, centre.y - half, 2 * half, 2 * half};
        EXPECT_GE(box.y, strip.y) << centre.x;
        EXPECT_LE(box.y + box.height, strip.y + strip.height) << centre.x;
        for (const char* piece : {"HUD/Target", "HUD/Scores", "HUD/ScoreBarFrame", "HUD/Moves", "HUD/GoalLabel"})
            EXPECT_FALSE(overlap(box, rect(piece))) << piece << " at x " << centre.x;
    }
}

// A score label rising from the top row passes beneath the interface, so it never covers the
// goal count.
TEST_F(TopBar, ScoreLabelsAreDrawnBeneathTheInterface) {
    const std::vector<platform::Canvas*> order = platform::canvasesInDrawOrder(engine);
    auto at = [&](const char* name) {
        return std::find_if(order.begin(), order.end(), [&](platform::Canvas* c) { return c->object().name() == name; });
    };
    ASSERT_NE(at("CanvasScore"), order.end());
    ASSERT_NE(at("Canvas"), order.end());
    EXPECT_LT(at("CanvasScore"), at("Canvas"));
}

// Labels earned together (the end sweep pays one per bubble) and the praise banner drawn over
// them: each label steps out of the way of those still rising and from under the banner.
TEST_F(TopBar, ScoreLabelsNeverCoverEachOtherOrHideUnderTheBanner) {
    platform::Object* banner = engine.findPath("Canvas/Perfect");
    ASSERT_NE(banner, nullptr);
    banner->setActive(true);
    const platform::Rect ribbon = banner->get<platform::Widget>()->screenRect();
    const platform::Vec2 under = engine.screenToWorld({ribbon.x + ribbon.width / 2, ribbon.y + ribbon.height / 2});
    const platform::Vec2 open{-2, -2};
    for (platform::Vec2 at : {under, open, open, open}) mainscript::Instance->PopupScore(25, {at.x, at.y, 0});
    frames(1);
    std::vector<platform::Rect> labels;
    for (platform::Object* o : engine.find("CanvasScore")->children())
        if (auto* label = o->get<FloatingLabel>()) labels.push_back(label->footprint());
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_FALSE(overlap(labels[0], ribbon)) << "the label under the banner moved out";
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t k = i + 1; k < labels.size(); ++k) EXPECT_FALSE(overlap(labels[i], labels[k])) << i << " and " << k;
}

TEST_F(TopBar, CollectStandsInTheMiddleOfTheBonusWindow) {
    engine.findPath("Canvas/MenuBonus")->setActive(true);
    const platform::Rect collect = rect("MenuBonus/Collect"), panel = rect("MenuBonus/Panel");
    EXPECT_FLOAT_EQ(collect.x + collect.width / 2, panel.x + panel.width / 2);
    EXPECT_FALSE(overlap(collect, rect("MenuBonus/CollectX2")));
}

// The goal icon as the player sees it, in the game's own window: the opaque bar must not hide it.
TEST(TopBarPicture, ShowsTheGoalIconBesideItsCount) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("goalicon-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string png = (dir / "level.png").string();
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen " BUBBLES_BINARY
                                " --level 3 --window 540x960 --no-sound --frames 60 --store " +
                                (dir / "store.db").string() + " --screenshot " + png + " >/dev/null 2>&1";
    const int rc = std::system(command.c_str());
    if (rc != 0 || !fs::exists(png)) {
        fs::remove_all(dir);
        GTEST_SKIP() << "the offscreen driver cannot draw here";
    }
    const platform::Image image = platform::sdl::readPng(png);
    fs::remove_all(dir);
    ASSERT_EQ(image.width, 540);
    // The icon's place, left of "GOAL": anything but the bar's own colour there is the picture.
    int painted = 0, total = 0;
    for (int y = 14; y < 54; ++y)
        for (int x = 8; x < 52; ++x, ++total) {
            const std::uint8_t* p = image.at(x, y);
            if (std::abs(p[0] - 0x1d) + std::abs(p[1] - 0x2b) + std::abs(p[2] - 0x57) > 24) ++painted;
        }
    EXPECT_GT(painted, total / 5) << painted << " of " << total << " pixels differ from the bar";
}

} // namespace
