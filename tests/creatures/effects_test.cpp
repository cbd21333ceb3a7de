// The play effects: the pool of pop effects, the sprite explosion and the rain of long combos.
#include "support/board.h"
#include "support/playScene.h"

#include "creatures/EffectManager.h"
#include "creatures/Rain.h"
#include "creatures/bombAnimation.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/render.h"

using testsupport::bubbleAt;
using testsupport::PlayScene;
using testsupport::row;

namespace {

constexpr int kBlue = 1, kGreen = 2, kRed = 3;

using Effects = PlayScene;

// Pooled copies stay in the list whether in use or not, so the active flag tells which ones are
// playing.
std::size_t activeCopies(const EffectManager::EffectDetails& entry) {
    std::size_t n = 0;
    for (platform::Object* o : platform::live(entry.particles)) n += o->activeSelf() ? 1 : 0;
    return n;
}

TEST_F(Effects, APoolOfThreePlaysThreeAtOnceSkipsTheFourthAndReusesItsCopiesAfterwards) {
    openLevel(level(0, row({kBlue, kGreen, kRed})));
    // A pool of its own, so the limit of three can be tested apart from the one the scene brings.
    platform::Object& o = engine.create("SmallPool");
    auto& pool = o.add<EffectManager>();
    // The entry is added before the first frame, after which its container must exist, named with
    // an underscore and the last part of the effect's path. The empty list is where the copies are
    // found later.
    pool.effectDetails.push_back({{"Particles/BubbleExplosion"}, 3, {}});
    frames(1);
    platform::Object* container = o.find("_BubbleExplosion");
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->childCount(), 3u);
    EXPECT_EQ(activeCopies(pool.effectDetails[0]), 0u) << "copies wait switched off";
    // Twenty rounds start sixty effects from three copies, which works only if finished copies are
    // used again.
    for (int round = 0; round < 20; ++round) {
        // The fourth call finds all three copies busy and must change nothing.
        for (int i = 0; i < 4; ++i) pool.play(0, {float(i), 1, 0});
        EXPECT_EQ(activeCopies(pool.effectDetails[0]), 3u);
        advance(1);
        EXPECT_EQ(activeCopies(pool.effectDetails[0]), 0u) << "each copy frees itself";
    }
    EXPECT_EQ(container->childCount(), 3u);
}

TEST_F(Effects, PopsPlayPooledCopiesWhereTheBubblesWere) {
    openLevel(level(0, row({kRed, kRed, kRed, kBlue, kGreen})));
    advance(0.5);
    ASSERT_NE(EffectManager::instance, nullptr);
    const auto& pops = EffectManager::instance->effectDetails[0];
    const std::size_t copies = pops.particles.size();
    // Noted now because the bubble is about to pop and its object may be gone afterwards.
    const platform::Vec3 at = bubbleAt(0, 1)->object().position();
    // Hands the first of three touching reds to the main script, which pops the group while time
    // advances, so three effects are expected.
    mainscript::Instance->checkBall = platform::ref(bubbleAt(0, 0));
    advance(0.3);
    EXPECT_EQ(activeCopies(pops), 3u);
    bool near = false;
    for (platform::Object* c : platform::live(pops.particles))
        near |= c->activeSelf() && std::abs(c->position().x - at.x) < 0.01f;  // the board may have scrolled
    EXPECT_TRUE(near);
    EXPECT_EQ(pops.particles.size(), copies);
}

TEST_F(Effects, ASpriteExplosionOfTenFramesLastsAFifthOfASecond) {
    openLevel(level(0, row({kBlue})));
    platform::Object& o = engine.create("Boom");
    auto& sprite = o.add<platform::SpriteRenderer>();
    auto& boom = o.add<bombAnimation>();
    for (int i = 0; i < 10; ++i) boom.bombAnimationSprite.push_back(std::string(1, 'f').append(std::to_string(i)));
    const platform::Ref<platform::Object> ref = platform::ref(o);
    frames(1);
    EXPECT_EQ(sprite.sprite, "f0");
    // At 0.02 s a picture, 0.17 s falls in the span of index 8, from 0.16 to 0.18 s.
    advance(0.17);
    // The sprite reference lives inside the object, so it may be read only while the object
    // exists.
    ASSERT_TRUE(ref);
    EXPECT_EQ(sprite.sprite, "f8") << "the ninth picture, from 0.16 s";
    // Takes the total past 0.2 s, the end of the tenth picture.
    advance(0.04);
    EXPECT_FALSE(ref);
}

TEST_F(Effects, RainFallsFromAComboOfSixScrollingAtItsSpeedAndStopsAtTheReset) {
    openLevel(level(0, row({kBlue, kGreen, kRed})));
    advance(0.2);
    platform::Object* rain = mainscript::Instance->rainEffect.get();
    ASSERT_NE(rain, nullptr);
    for (int combo = 1; combo <= 5; ++combo) mainscript::Instance->setComboCount(combo);
    EXPECT_FALSE(rain->activeSelf());
    mainscript::Instance->setComboCount(6);
    EXPECT_TRUE(rain->activeSelf());
    Rain* r = rain->get<Rain>();
    frames(1);
    const float before = r->offset();
    const float tileY = r->tiles[1]->position().y;
    advance(0.1);
    // The offset wraps at 1, so adding 1 keeps the difference positive: from 0.95 to 0.05 gives
    // -0.9 + 1 = 0.1. This holds as long as the rain scrolls by less than one full turn in the
    // time waited.
    const float moved = std::fmod(r->offset() - before + 1, 1.0f);
    // The tolerance equals 0.021 s of scrolling, so it grows with the speed.
    EXPECT_NEAR(moved, 0.1f * r->speed, 0.021f * r->speed);
    EXPECT_LT(r->tiles[1]->position().y, tileY) << "the streaks fall";
    mainscript::Instance->setComboCount(0);
    EXPECT_FALSE(rain->activeSelf());
}

} // namespace
