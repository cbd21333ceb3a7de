// Pots catch falling bubbles and pay a bonus that doubles in long combos; spiders drop off their
// thread when their bubble goes.
#include "support/board.h"
#include "support/playScene.h"

#include "creatures/Pot.h"
#include "creatures/spideranimation.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/widget.h"

using testsupport::bubbleAt;
using testsupport::PlayScene;
using testsupport::row;

namespace {

// Cell codes for row(). The last test relies on code 28 giving a bubble that carries a child named
// "spider".
constexpr int kBlue = 1, kGreen = 2, kRed = 3, kRedSpider = 28;

struct Pots : PlayScene {
    Pot* pot = nullptr;
    void openBoard() {
        openLevel(level(0, row({kBlue, kGreen, kRed, kBlue, kGreen, kRed, kBlue, kGreen})));
        advance(0.1);
        // The last pot found serves for both the drops and the label, so the score paid and the
        // text shown belong to the same pot.
        pot = engine.findAll<Pot>().back();
    }
    // Drops a board bubble from just above the pot and lets it fall in.
    platform::Ref<ball> dropIntoPot(int col) {
        ball* b = bubbleAt(0, col);
        b->StartFall();
        b->object().setPosition(pot->object().position() + platform::Vec3{0, 1.2f, 0});
        // Clears any speed left from StartFall, so the bubble drops from rest straight above the
        // pot.
        b->object().get<platform::Rigidbody>()->setVelocity({0, 0});
        // Taken before time runs on, because the pot may remove the bubble and leave the plain
        // pointer dangling. The reference then tests false, which is how the caller sees a catch.
        const platform::Ref<ball> dropped = platform::ref(b);
        advance(0.6);
        return dropped;
    }
    std::string label() { return pot->label->text; }
};

TEST_F(Pots, ACaughtBubbleIsRemovedAndPaysThePotsScoreDoubledFromAComboOfSix) {
    openBoard();
    const int score = pot->score;
    ASSERT_GT(score, 0);
    for (int combo = 1; combo <= 5; ++combo) mainscript::Instance->setComboCount(combo);
    frames(1);
    EXPECT_EQ(label(), std::to_string(score));
    // Read again before each catch, since the total keeps growing. With a pot score of 100, the
    // first catch adds 100 and the one at combo six adds 200.
    int before = mainscript::score;
    EXPECT_FALSE(dropIntoPot(0)) << "caught and removed";
    EXPECT_EQ(mainscript::score, before + score);

    mainscript::Instance->setComboCount(6);
    frames(1);
    EXPECT_EQ(label(), std::to_string(2 * score));
    before = mainscript::score;
    dropIntoPot(1);
    EXPECT_EQ(mainscript::score, before + 2 * score);

    mainscript::Instance->setComboCount(0);
    frames(1);
    EXPECT_EQ(label(), std::to_string(score));
}

TEST_F(Pots, FourCatchesAtOnceCountFourSoundsForAFifthOfASecond) {
    openBoard();
    for (int col = 0; col < 4; ++col) {
        ball* b = bubbleAt(0, col);
        b->StartFall();
        // Only 0.4 above the pot, against 1.2 in the single drop, so that all four are caught
        // within the two frames that follow.
        b->object().setPosition(pot->object().position() + platform::Vec3{0, 0.4f, 0});
    }
    frames(2);
    EXPECT_EQ(mainscript::Instance->potSounds, 4);
    // Just past the fifth of a second, when the count must be back at zero.
    advance(0.25);
    EXPECT_EQ(mainscript::Instance->potSounds, 0);
}

TEST_F(Pots, APoppedSpiderBubbleLetsItsSpiderFallFadeAndGo) {
    openLevel(level(0, row({kRed, kRedSpider, kBlue, kGreen})));
    advance(2);
    ball* holder = bubbleAt(0, 1);
    platform::Object* spider = holder->object().find("spider");
    ASSERT_TRUE(spider && spider->activeInHierarchy());
    // Both references are taken while everything still exists, because the net goes earlier than
    // the spider that holds it.
    const platform::Ref<platform::Object> s = platform::ref(*spider), net = platform::ref(*spider->find("net"));
    const float y0 = spider->position().y;
    spideranimation::destroyOf(holder->object());
    // The spider is detached at once, so it can go on falling without its bubble.
    EXPECT_EQ(s->parent(), nullptr);
    advance(0.25);
    EXPECT_FALSE(net) << "the net bursts within 0.2 s";
    // Brings the time to 0.6 s, when the spider must still exist but be over a unit lower and less
    // than half opaque. By 0.9 s it must be gone.
    advance(0.35);
    ASSERT_TRUE(s);
    EXPECT_LT(s->position().y, y0 - 1);
    EXPECT_LT(s->get<platform::SpriteRenderer>()->color.a, 0.5f);
    advance(0.3);
    EXPECT_FALSE(s);
}

} // namespace
