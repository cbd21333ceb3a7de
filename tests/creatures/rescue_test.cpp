// Freed pandas fly to the goal icon and come down as rescued creatures; +3 pickups fly to the
// launcher with a move each.
#include "support/board.h"
#include "support/playScene.h"

#include "creatures/CharacterFall.h"
#include "creatures/PandaAnimation.h"
#include "level/LevelData.h"
#include "play/mainscript.h"
#include "platform/engine.h"

using testsupport::bubbleAt;
using testsupport::PlayScene;
using testsupport::row;

namespace {

constexpr int kRed = 3, kBluePanda = 8;
constexpr int kAnimals = 2;

using Rescue = PlayScene;

TEST_F(Rescue, AFreedPandaCountsOnceReachesTheGoalIconAndItsCreatureWalksToALandingPoint) {
    // The panda hangs from the three reds above it.
    openLevel(level(kAnimals, row({kRed, kRed, kRed}) + row({0, kBluePanda}), 30, 1));
    advance(1.2);  // the panda is awake: its bubble is a goal item
    ball* holder = bubbleAt(1, 1);
    ASSERT_TRUE(holder && holder->isBallCharacterInBall);
    PandaAnimation* panda = holder->object().getInChildren<PandaAnimation>(true);
    ASSERT_NE(panda, nullptr);
    const platform::Ref<platform::Object> flying = platform::ref(panda->object());

    mainscript::Instance->checkBall = platform::ref(bubbleAt(0, 0));
    frames(1);
    for (int i = 0; i < 120 && mainscript::Instance->TargetCounter == 0; ++i) frames(1);
    ASSERT_EQ(mainscript::Instance->TargetCounter, 1);
    // Carried by its bubble or on its own, the panda ends on the goal icon and goes.
    bool reachedIcon = false;
    for (int i = 0; i < 90 && flying; ++i) {
        const platform::Vec3 at = flying->position();
        reachedIcon |= std::abs(at.x + 3) < 0.05f && std::abs(at.y - 6) < 0.05f;
        frames(1);
    }
    EXPECT_TRUE(reachedIcon);
    EXPECT_FALSE(flying);
    EXPECT_EQ(mainscript::Instance->TargetCounter, 1);

    std::vector<CharacterFall*> rescued = engine.findAll<CharacterFall>(true);
    ASSERT_EQ(rescued.size(), 1u);
    const platform::Ref<CharacterFall> creature = platform::ref(*rescued[0]);
    for (int i = 0; i < 60 * 8 && !creature->landed(); ++i) frames(1);
    ASSERT_TRUE(creature->landed());
    bool onAPoint = false;
    for (const CharacterFallPoint& p : mainscript::Instance->pointCharacterFalls) {
        const platform::Vec3 spot = p.point->position(), at = creature->object().position();
        onAPoint |= std::abs(at.x - spot.x) <= 1.05f && std::abs(at.y - spot.y) < 0.35f;
    }
    EXPECT_TRUE(onAPoint);
    EXPECT_TRUE(creature->character_anim_ground->activeSelf());
    EXPECT_FALSE(creature->character_anim_fall->activeSelf());
    const platform::Vec3 landedAt = creature->object().position();
    advance(2);
    EXPECT_EQ(creature->object().position(), landedAt) << "it stays where it landed";
    EXPECT_EQ(mainscript::Instance->TargetCounter, 1);
}

TEST_F(Rescue, ThreePickupsAddAMoveEachAsEachReachesTheLauncher) {
    openLevel(level(kAnimals, row({kRed, kRed, kRed}), 30, 1));
    advance(0.5);
    const float before = LevelData::limitAmountDisplay;
    const platform::Vec3 launcher = engine.find("boxCatapult")->position();
    std::vector<platform::Ref<platform::Object>> pickups;
    for (int i = 0; i < 3; ++i) {
        platform::Object* p = engine.instantiate("Prefabs/PlusBall", {1.5f, 2, 0});
        p->sendMessage("PlayAnim");
        pickups.push_back(platform::ref(*p));
        advance(0.1);
    }
    // 0.3 s after the first started: it arrives and gives its move; the others are on their way.
    advance(0.02);
    EXPECT_FLOAT_EQ(LevelData::limitAmountDisplay, before + 1);
    EXPECT_FALSE(pickups[0]);
    ASSERT_TRUE(pickups[2]);
    EXPECT_GT((pickups[2]->position().xy() - launcher.xy()).length(), 0.2f);
    advance(0.25);
    EXPECT_FLOAT_EQ(LevelData::limitAmountDisplay, before + 3);
    for (const auto& p : pickups) EXPECT_FALSE(p);
}

} // namespace
