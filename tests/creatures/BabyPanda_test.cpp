// The baby panda's drop, squash and spring, and its loss animation that stops once moves return.
#include "support/playScene.h"

#include "creatures/BabyPanda.h"
#include "level/LevelData.h"
#include "level/creatorBall.h"
#include "platform/engine.h"
#include "platform/render.h"

using testsupport::PlayScene;

namespace {

struct Baby : PlayScene {
    // Null until open() has run, so each test calls that first.
    BabyPanda* baby = nullptr;
    void open() {
        openLevel(level(0, "1 2 3\n"));
        baby = engine.findFirst<BabyPanda>();
        ASSERT_NE(baby, nullptr);
    }
    std::string sprite() { return baby->object().get<platform::SpriteRenderer>()->sprite; }
};

TEST_F(Baby, ADropLandsInItsAreaThenSquashesLosesItsWrappingAndSpringsBackToFullHeight) {
    open();
    advance(1.5);  // the scene's own spring at the start is over
    // Starts well above and to the left of the landing area, so a baby that never moved would fail
    // the range checks below.
    baby->object().setPosition({-1, 4, 0});
    baby->DropBaby(0);
    advance(3.0);
    const platform::Vec3 landed = baby->object().position();
    EXPECT_GE(landed.x, 1.21f);
    EXPECT_LE(landed.x, 2.89f);
    EXPECT_GE(landed.y, -3.87f - 0.01f);
    EXPECT_LE(landed.y, -3.35f + 0.01f);
    // Counted from the drop, the baby is checked flat at 3.7 s and at full height again at 4.2 s.
    advance(0.7);
    EXPECT_LT(baby->object().localScale().y, 0.1f) << "pressed flat";
    advance(0.5);
    EXPECT_FLOAT_EQ(baby->object().localScale().y, 1);
    EXPECT_EQ(baby->object().find("Leaf"), nullptr);
    EXPECT_EQ(baby->object().find("Body"), nullptr);
    EXPECT_EQ(sprite(), baby->Normals.front());
    EXPECT_NEAR(baby->object().position().y, landed.y, 0.01f) << "back up where it landed";
}

TEST_F(Baby, TheLossAnimationRepeatsWhileNoMovesAreLeftAndSettlesWhenOneComesBack) {
    open();
    advance(1.5);
    // Static state shared with the game code, so it is set to zero before the animation starts and
    // raised to 1 later to let it end.
    LevelData::limitAmountDisplay = 0;
    creatorBall::Instance->PlayBabyAnimations(1);
    EXPECT_FALSE(baby->IsNormal);
    advance(3);
    EXPECT_NE(sprite().find("babyLoss"), std::string::npos);
    LevelData::limitAmountDisplay = 1;
    advance(1.5);
    EXPECT_EQ(sprite(), baby->Normals.front());
    // A second look one second later tells a real stop from a resting picture that merely shows
    // between two rounds.
    advance(1);
    EXPECT_EQ(sprite(), baby->Normals.front()) << "it stopped";
}

} // namespace
