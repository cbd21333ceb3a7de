/*
 * Checks sorting order, picture animation, animator clips and particle bursts by reading the
 * components' state, not drawn pixels. Apart from the sorting test, each one puts components on an
 * object in a headless engine, runs a set number of frames and looks at what they left behind.
 * Frames stand for time at sixty a second, so six of them make 0.1 s. Some components start by
 * themselves in the first frame and others on a call, which decides whether a frame has to run
 * before the part being timed.
 */
#include "support/headless.h"

#include "platform/render.h"
#include "platform/widget.h"

#include <vector>

namespace {

using testsupport::HeadlessEngine;

TEST(SortingLayers, OrderIsTheListAndUnknownNamesSortWithDefault) {
    platform::SortingLayers layers;
    EXPECT_LT(layers.indexOf("Background"), layers.indexOf("Default"));
    EXPECT_LT(layers.indexOf("Foreground"), layers.indexOf("Effects"));
    EXPECT_EQ(layers.indexOf("no such layer"), layers.indexOf("Default"));
    // The new list replaces the old one. "Default" goes in at 0 and pushes "Back" to 1 and "Front"
    // to 2, and unknown names then fall to 0 with it.
    layers.set({"Back", "Front"});  // a list without "Default" gets one in front
    EXPECT_EQ(layers.names().front(), "Default");
    EXPECT_EQ(layers.indexOf("Front"), 2);
    EXPECT_EQ(layers.indexOf("Gone"), 0);
}

struct FrameCase {
    const char* name;
    bool loop;
    // Counted after the frame that starts the animation, so 0 means only that first frame has run.
    int framesRun;  // 60 a second; each picture shows for 0.1 s
    const char* shown;
    bool playing;
};
struct FrameAnimation : HeadlessEngine, ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameAnimation, StepsOnFrameTime) {
    const FrameCase& c = GetParam();
    platform::Object& o = engine.create("Panda");
    auto& sprite = o.add<platform::SpriteRenderer>();
    auto& anim = o.add<platform::SpriteAnimation>();
    anim.frames = {"a", "b", "c"};
    anim.frameTime = 0.1f;
    anim.loop = c.loop;
    frames(1);  // starts and shows the first picture
    frames(c.framesRun);
    EXPECT_EQ(sprite.sprite, c.shown);
    EXPECT_EQ(anim.isPlaying(), c.playing);
}

// Five frames are 0.083 s, short of the first change; six land right on it. Eighteen are 0.3 s,
// one full round of three pictures. Thirty are 0.5 s, well past the end of a single run, which
// keeps "c" and stops playing.
INSTANTIATE_TEST_SUITE_P(Timing, FrameAnimation, ::testing::Values(
    FrameCase{"FirstPictureAtStart", true, 0, "a", true},
    FrameCase{"NotYetTheNext", true, 5, "a", true},
    FrameCase{"SecondAfterOneFrameTime", true, 6, "b", true},
    FrameCase{"LoopWrapsToTheFirst", true, 18, "a", true},
    FrameCase{"OnceHoldsTheLast", false, 30, "c", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(HeadlessEngine, FrameAnimationDrivesAnImageWidgetToo) {
    platform::Object& o = engine.create("Icon");
    auto& image = o.add<platform::ImageWidget>();
    auto& anim = o.add<platform::SpriteAnimation>();
    anim.frames = {"x", "y"};
    anim.frameTime = 0.05f;
    // The first frame starts the animation and the other three make up the 0.05 s of the first
    // picture.
    frames(4);
    EXPECT_EQ(image.sprite, "y");
    anim.stop();
    // Long enough for three more picture times, so an animation that had not stopped would have
    // had time to step.
    frames(10);
    EXPECT_EQ(image.sprite, "y");
}

struct AnimatorTest : HeadlessEngine {
    // Members are initialised in the order they are declared: the animator needs the object, so it
    // must stay below it.
    platform::Object& o = engine.create("Cannon");
    platform::Animator& animator = o.add<platform::Animator>();
    std::vector<float> seen;
    AnimatorTest() {
        // The callback gets progress from 0 to 1, not seconds: the clip lasts 0.1 s and still ends
        // on 1.
        animator.addClip({"shoot", 0.1f, false, [this](platform::Object& target, float t) {
                              seen.push_back(t);
                              target.setLocalScale(1 + t);
                          }});
        // A clip without a callback is allowed; it only takes up time.
        animator.addClip({"idle", 1, true, nullptr});
        animator.addTrigger("fire", "shoot");
    }
};

TEST_F(AnimatorTest, TriggerPlaysItsClipOnceFromZeroToOne) {
    frames(1);
    animator.setTrigger("fire");
    EXPECT_TRUE(animator.isPlaying("shoot"));
    // About 0.167 s, more than the clip's 0.1, so the last step overshoots and has to be cut to
    // exactly 1.
    frames(10);
    EXPECT_FALSE(animator.isPlaying());
    ASSERT_GE(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen.front(), 0);
    EXPECT_FLOAT_EQ(seen.back(), 1);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // The object keeps the clip's last pose, 1 + 1, after it ends.
    EXPECT_FLOAT_EQ(o.localScale().x, 2);
}

TEST_F(AnimatorTest, TriggerNamedLikeAClipAndUnknownNames) {
    animator.setTrigger("idle");  // no binding: the clip of that name
    EXPECT_TRUE(animator.isPlaying("idle"));
    // More than three seconds, so the one-second clip has wrapped several times.
    frames(200);
    EXPECT_TRUE(animator.isPlaying("idle"));  // loops
    animator.setTrigger("more_balls");        // neither trigger nor clip: nothing changes
    EXPECT_TRUE(animator.isPlaying("idle"));
    animator.play("shoot");
    EXPECT_TRUE(animator.isPlaying("shoot"));
    EXPECT_FALSE(animator.isPlaying("idle"));
}

struct Burst : HeadlessEngine {
    std::vector<platform::Vec2> positionsAfter(std::uint64_t seed, int frameCount) {
        // Seeded before play, so that the burst draws its random values from a known state.
        engine.looks().setSeed(seed);
        platform::Object& o = engine.create("Blast");
        o.setPosition(platform::Vec2{1, 2});
        auto& burst = o.add<platform::ParticleBurst>();
        burst.count = 8;
        burst.gravity = 9.8f;
        burst.play();
        frames(frameCount);
        // Positions are copied out because the burst goes away with its object below.
        std::vector<platform::Vec2> out;
        for (auto& p : burst.particles()) out.push_back(p.position);
        engine.remove(o);
        // Lets the removal finish before the next call creates its own burst in the same engine.
        frames(1);
        return out;
    }
};

TEST_F(Burst, SameSeedSameParticles) {
    auto first = positionsAfter(7, 10);
    auto again = positionsAfter(7, 10);
    auto other = positionsAfter(8, 10);
    ASSERT_EQ(first.size(), 8u);
    // Exact equality, with no tolerance: setting the seed again must repeat every value, though
    // the engine has run on since.
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(HeadlessEngine, BurstEndsAfterTheLongestLifeAndCanFreeAPooledCopy) {
    platform::Object& o = engine.create("Pooled");
    auto& burst = o.add<platform::ParticleBurst>();
    burst.lifeMin = 0.2f;
    burst.lifeMax = 0.5f;
    burst.deactivateWhenDone = true;
    frames(1);
    burst.play();
    // 0.1 s is below the shortest life, so no particle may have ended yet.
    frames(6);
    EXPECT_TRUE(burst.isPlaying());
    for (auto& p : burst.particles()) {
        EXPECT_LT(p.size, burst.startSize);  // shrinking toward endSize
        EXPECT_LT(p.color.a, 1);
    }
    // With the six before, 31 frames make about 0.517 s, just past the longest life of 0.5.
    frames(25);
    EXPECT_FALSE(burst.isPlaying());
    // The object is switched off, not removed, so it can still be read here and used again.
    EXPECT_FALSE(o.activeSelf());
}

} // namespace
