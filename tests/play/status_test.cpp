// The game status: its change rules, the grace period, and the win and lose sequences.
#include "support/playScene.h"

#include "level/LevelData.h"
#include "play/BoostKeys.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/adverts.h"
#include "platform/store.h"
#include "tools/PlayDriver.h"
#include "bubble/ball.h"
#include "platform/widget.h"

#include <gmock/gmock.h>

using testsupport::PlayScene;

namespace {

struct Status : PlayScene {
    std::vector<GameState> hooked;
    void SetUp() override {
        // A board the status is never won on by itself: the goal is out of reach.
        openLevel(level(0, "1 2 3 4 1 2 3 4 1 2 3\n2 3 4 1 2 3 4 1 2 3 0\n", 30, 99));
        frames(2);
        GamePlay::statusHook = [this](GameState s) { hooked.push_back(s); };
    }
    void TearDown() override { GamePlay::statusHook = nullptr; }
    void set(GameState s) { GamePlay::SetGameStatus(s); }
    GameState status() const { return GamePlay::GameStatus(); }
};

} // namespace

TEST_F(Status, ARepeatedChangeReachesTheAdvertHookOnce) {
    set(GameState::Pause);
    set(GameState::Pause);
    EXPECT_THAT(hooked, ::testing::ElementsAre(GameState::Pause));
    EXPECT_EQ(status(), GameState::Pause);
}

TEST_F(Status, TutorialIsOnlyEnteredFromPlaying) {
    set(GameState::Pause);
    set(GameState::Tutorial);
    EXPECT_EQ(status(), GameState::Playing);
    set(GameState::Tutorial);
    EXPECT_EQ(status(), GameState::Tutorial);
}

TEST_F(Status, EachGracePeriodEndsInPlayingHalfASecondLater) {
    set(GameState::WaitAfterClose);
    advance(0.25);
    set(GameState::WaitAfterClose);
    advance(0.2);
    EXPECT_EQ(status(), GameState::WaitAfterClose);
    advance(0.1);
    EXPECT_EQ(status(), GameState::Playing) << "the first period ended";
    set(GameState::Pause);
    advance(0.3);
    EXPECT_EQ(status(), GameState::Playing) << "the second one ends too, whatever came between";
}

TEST_F(Status, AWinDuringTheLoseSequencesFirstMomentStopsIt) {
    int losses = 0;
    GamePlay::Instance->onLose.subscribe([&] { ++losses; });
    set(GameState::GameOver);
    advance(0.1);
    mainscript::Instance->TargetCounter = mainscript::Instance->TotalTargets;  // the goal is reached
    advance(1.5);
    EXPECT_EQ(losses, 0);
    EXPECT_FALSE(engine.findPath("Canvas/MenuPreGameOver")->activeSelf());
}

TEST_F(Status, TheLoseSequenceOffersToContinueWhenTheLauncherIsDry) {
    // With a rewarded video ready both continues are offered; with none, only the one for gems,
    // and so at every later loss of the level.
    int losses = 0;
    GamePlay::Instance->onLose.subscribe([&] { ++losses; });
    platform::Object* offer = engine.findPath("Canvas/MenuPreGameOver");
    ASSERT_NE(offer, nullptr);
    for (bool ready : {true, false}) {
        engine.adverts().mobileNetworkReady = ready;
        LevelData::limitAmount = 0;
        set(GameState::GameOver);
        advance(1.5);
        EXPECT_TRUE(offer->activeSelf());
        EXPECT_EQ(GamePlay::Instance->secondChance, !ready);
        EXPECT_EQ(offer->child(3)->child(3)->activeSelf(), ready) << "the video continue";
        EXPECT_EQ(offer->find("Offer/SecondChance")->activeSelf(), ready);
        offer->setActive(false);
        set(GameState::Playing);
    }
    EXPECT_EQ(losses, 2);
}

TEST_F(Status, TheWinSequenceStoresTheResultAndShowsTheWinWindowOnce) {
    LevelData::star1 = 100;
    LevelData::star2 = 200;
    LevelData::star3 = 300;
    mainscript::score = 250;
    // The bubbles thrown at the win would land in pots and on bugs for extra points.
    engine.remove(*engine.find("Pots"));
    engine.remove(*engine.find("Spiders"));
    engine.store().setInt("Level" + std::to_string(kTestLevel) + "Stars", 1);
    engine.store().setInt("Score" + std::to_string(kTestLevel), 900);
    mainscript::Instance->TargetCounter = mainscript::Instance->TotalTargets;
    advance(10);
    EXPECT_EQ(mainscript::Instance->stars, 2);
    EXPECT_EQ(engine.store().getInt("Level" + std::to_string(kTestLevel) + "Stars"), 2);
    EXPECT_EQ(engine.store().getInt("Score" + std::to_string(kTestLevel)), 900) << "a lower score is not stored";
    EXPECT_TRUE(engine.findPath("Canvas/MenuComplete")->activeSelf());
    EXPECT_EQ(engine.findPath("Canvas/MenuComplete/Image/Scores")->get<platform::Text>()->text, "250")
        << "the win window shows the final score";
    // Win is set every frame once the goal is reached: the hook hears it once, and once more after
    // the moment the win window takes for itself.
    EXPECT_THAT(hooked, ::testing::ElementsAre(GameState::Win, GameState::ShowAdAfterWin, GameState::Win));
    EXPECT_TRUE(GamePlay::Instance->winStarted);
}

TEST_F(Status, OutOfMovesWithBubblesLeftIsLostOnlyOnceTheLauncherIsEmpty) {
    tools::PlayDriver driver(engine);
    LevelData::limitAmount = 0;
    LevelData::limitAmountDisplay = 2;  // the two bubbles in the launcher
    driver.shoot(-30);
    EXPECT_EQ(status(), GameState::Playing) << "one bubble still waits";
    EXPECT_EQ(engine.findPath("Canvas/HUD/Moves")->get<platform::Text>()->text, "1");
    driver.aim(30);
    advance(0.1);
    driver.release();
    // The launcher is empty once the shot leaves; the loss is decided 0.7 s later.
    int frames = 0;
    while (status() == GameState::Playing && frames < 300) {
        engine.frames(1);
        ++frames;
    }
    EXPECT_EQ(status(), GameState::GameOver);
    EXPECT_GE(frames, 42) << "0.2 s to leave the launcher, then 0.7 s";
}

TEST_F(Status, KeysOneToFourLoadABoostIntoTheLauncher) {
    BoostKeys::enabled = true;  // a designer's game
    tools::PlayDriver driver(engine);
    advance(1);
    ball* current = driver.currentBubble();
    ASSERT_NE(current, nullptr);
    engine.input().keyDown('2');
    frames(1);
    EXPECT_EQ(mainscript::Instance->boostType, BoostType::BombBallBoost);
    EXPECT_TRUE(current->fireBall);
}
