// The small HUD pieces: the stored switches with the volumes that follow them, and the score bar's
// star marks with the marker riding its fill.
#include "support/board.h"
#include "support/playScene.h"

#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/audio.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "services/SoundBase.h"
#include "tools/PlayDriver.h"
#include "platform/render.h"
#include "ui/Counter.h"
#include "ui/AutoDestroy.h"
#include "ui/LevelCaptions.h"
#include "ui/PlayAnimation.h"
#include "ui/PlayerPrefsTools.h"
#include "ui/PlayerPrefsFloatToggle.h"
#include "ui/SoundParticle.h"

using testsupport::PlayScene;
using testsupport::row;

namespace {

// Tries small interface components one at a time, on scenes no larger than each needs. Switch and
// Pieces build bare objects by hand, while ScoreBar and FewMoves open a real level through
// PlayDriver and look at the widgets of its HUD. A component is added and configured first, then a
// frame is run so that it can start, and only then is its effect read. Much of what passes between
// the parts is shared state: the store, SoundBase::Instance, mainscript::score and LevelData.
// Sounds are checked through the audio history.
struct Switch : testsupport::HeadlessEngine {
    platform::Object* canvas = nullptr;
    void SetUp() override {
        canvas = &engine.create("Canvas");
        canvas->add<platform::Canvas>();
        // The tests read SoundBase::Instance, so an object carrying a SoundBase has to exist
        // before them.
        engine.create("Sound").add<SoundBase>();
    }
    // The key names the stored value that the switch turns on and off. The switch is given its own
    // object as the image, so the picture that changes to iconOff is the one added here.
    PlayerPrefsFloatToggle& make(const char* name, const char* key) {
        platform::Object& o = engine.create(name, canvas);
        auto& picture = o.add<platform::ImageWidget>();
        picture.sprite = "iconSound";
        auto& toggle = o.add<PlayerPrefsFloatToggle>();
        toggle.toggleName = key;
        toggle.image = platform::ref(o);
        toggle.greySprite = "iconOff";
        return toggle;
    }
    std::string sprite(PlayerPrefsFloatToggle& t) { return t.object().get<platform::ImageWidget>()->sprite; }
};

TEST_F(Switch, TheSoundSwitchStoresMutesAndIsFollowed) {
    PlayerPrefsFloatToggle& sound = make("Sound", "Sound");
    platform::Object& music = engine.create("Music");
    auto& source = music.add<platform::AudioSource>();
    auto& follower = music.add<AudioSourcePlayerPrefsTrigger>();
    // The follower is tied to the switch by the key alone; neither object holds a reference to the
    // other.
    follower.triggerName = "Sound";
    follower.audioSource = platform::ref(music);
    frames(1);
    // The fallback of -1 is neither on nor off, so reading 1 proves that the value was really
    // written to the store.
    EXPECT_EQ(engine.store().getFloat("Sound", -1), 1.0f) << "an absent key starts on";
    EXPECT_EQ(sprite(sound), "iconSound");
    EXPECT_EQ(source.volume, 1.0f);

    // No frame is run between a toggle and its checks: the store, the picture, the effects volume
    // and the following source must all change within the call.
    sound.Toggle();
    EXPECT_EQ(engine.store().getFloat("Sound", -1), 0.0f);
    EXPECT_EQ(sprite(sound), "iconOff");
    EXPECT_EQ(SoundBase::Instance->volume, 0.0f);
    EXPECT_EQ(source.volume, 0.0f);

    sound.Toggle();
    EXPECT_EQ(engine.store().getFloat("Sound", -1), 1.0f);
    EXPECT_EQ(sprite(sound), "iconSound");
    EXPECT_EQ(source.volume, 1.0f);
}

TEST_F(Switch, AStoredOffStaysOffAndOnlyTheSoundSwitchMutesTheEffects) {
    // Stored before the switch is made, so that its first frame finds an off value instead of an
    // absent key.
    engine.store().setFloat("Music", 0);
    PlayerPrefsFloatToggle& music = make("Music", "Music");
    frames(1);
    EXPECT_EQ(sprite(music), "iconOff");
    music.Toggle();
    EXPECT_EQ(engine.store().getFloat("Music", -1), 1.0f);
    // This second toggle turns the music off again; if it also muted the effects, the volume below
    // would be 0.
    music.Toggle();
    EXPECT_EQ(SoundBase::Instance->volume, 1.0f);
}

struct ScoreBar : PlayScene {
    tools::PlayDriver driver{engine};
    // The path is taken from Canvas/HUD and must name an existing widget, because the result is
    // dereferenced directly.
    platform::Widget& widget(const std::string& path) { return *engine.findPath("Canvas/HUD/" + path)->get<platform::Widget>(); }
};

TEST_F(ScoreBar, TheStarMarksSitAtTheirScoresAndTheMarkerRidesTheFill) {
    engine.resources().addText("Levels/" + std::to_string(kTestLevel), level(0, row({1, 2, 3, 1, 2, 3}), 30, 99));
    ASSERT_TRUE(driver.openLevel(kTestLevel));  // stars 100/200/300
    const float width = widget("ScoreBarFill").size.x;
    // The bar's full width stands for the third star's score, so 100 of 300 lies at one third and
    // 200 at two thirds.
    EXPECT_NEAR(widget("ScoreBarFill/Star1").anchoredPosition().x, width / 3, 0.01f);
    EXPECT_NEAR(widget("ScoreBarFill/Star2").anchoredPosition().x, width * 2 / 3, 0.01f);

    // The lookup hands back the base Widget; the cast is needed to reach the colour, whose alpha
    // tells whether the marker can be seen.
    auto& marker = static_cast<platform::ImageWidget&>(widget("ScoreBarFill/FillMarker"));
    struct Case {
        float score;
        bool shown;
    };
    // The marker is hidden near both ends but its position still follows the score: 150 of 300
    // puts it at half the width, visible, and 285 at 0.95 of the width, hidden.
    for (Case c : {Case{0, false}, Case{150, true}, Case{285, false}}) {
        mainscript::score = int(c.score);  // the play controller hands the bar the score every frame
        frames(1);
        EXPECT_EQ(marker.color.a > 0, c.shown) << c.score;
        EXPECT_NEAR(marker.anchoredPosition().x, width * c.score / 300, 0.01f) << c.score;
    }
}

} // namespace

namespace {

struct Pieces : testsupport::HeadlessEngine {
    // Finds the canvas by name and creates it only on the first call, so several captions in one
    // test share it.
    platform::Object& canvas() {
        platform::Object* c = engine.find("Canvas");
        if (c) return *c;
        platform::Object& made = engine.create("Canvas");
        made.add<platform::Canvas>();
        return made;
    }
    platform::Text& caption(const char* name) { return engine.create(name, &canvas()).add<platform::Text>(); }
};

TEST_F(Pieces, LevelCaptionsShowTheChosenLevel) {
    engine.store().setInt("OpenLevel", 7);
    platform::Text& once = caption("Name");
    once.object().add<LevelNameGetter>();
    platform::Text& shown = caption("Current");
    shown.object().add<LoadLevelCurrent>();
    frames(1);
    EXPECT_EQ(once.text, "LEVEL 7");
    EXPECT_EQ(shown.text, "LEVEL 7");
    engine.store().setInt("OpenLevel", 8);
    // Only the second caption is hidden and shown again, so the first keeps the text it wrote at
    // the start.
    shown.object().setActive(false);
    shown.object().setActive(true);
    frames(1);
    EXPECT_EQ(shown.text, "LEVEL 8") << "written again each time it is shown";
    EXPECT_EQ(once.text, "LEVEL 7");
}

TEST_F(Pieces, ATimedHideCountsFromEachShowing) {
    platform::Object& note = engine.create("Note");
    note.add<AutoDestroy>().AutoTime = 1;
    advance(0.5);
    note.setActive(false);
    note.setActive(true);
    // By now 1.3 s have passed since the first showing but only 0.8 s since the second, so a timer
    // that had not restarted would already have hidden the note. The next 0.3 s bring it to 1.1 s,
    // past the limit.
    advance(0.8);
    EXPECT_TRUE(note.activeSelf()) << "shown again, it has its whole time again";
    advance(0.3);
    EXPECT_FALSE(note.activeSelf());
}

TEST_F(Pieces, TheFrameAnimationLoopsWithARestAndStopsWhenTold) {
    platform::Object& panda = engine.create("Panda");
    auto& sprite = panda.add<platform::SpriteRenderer>();
    auto& anim = panda.add<PlayAnimation>();
    anim.SmallPandaAnimation = {"a", "b", "c"};
    frames(1);
    // The frames change about every 0.05 s: the checks fall at roughly 0.06, 0.11 and 0.16 s, each
    // just after a change.
    advance(0.06);
    EXPECT_EQ(sprite.sprite, "b");
    advance(0.05);
    EXPECT_EQ(sprite.sprite, "c");
    advance(0.05);
    EXPECT_EQ(sprite.sprite, "a");
    advance(0.08);
    EXPECT_EQ(sprite.sprite, "a") << "a rest of at least 0.1 s after the last frame";
    bool again = false;
    // The length of the rest is not fixed, so the test polls frame by frame; 66 frames are 1.1 s,
    // a little more than the longest rest.
    for (int i = 0; i < 66 && !again; ++i) {
        frames(1);
        again = sprite.sprite == "b";
    }
    EXPECT_TRUE(again) << "after at most 1 s it goes round again";
    anim.CanAnimation = false;
    // Whichever frame is showing when the animation is stopped must still be showing a second
    // later.
    const std::string at = sprite.sprite;
    advance(1.0);
    EXPECT_EQ(sprite.sprite, at);
}

TEST_F(Pieces, TheStoreResetErasesEveryKey) {
    engine.store().setInt("Gems", 40);
    engine.store().setString("DateOfExit", "x");
    // DeleteAll is called without running a frame, so the keys must be gone as soon as it returns.
    engine.create("Reset").add<PlayerPrefsTools>().DeleteAll();
    EXPECT_FALSE(engine.store().has("Gems"));
    EXPECT_FALSE(engine.store().has("DateOfExit"));
}

} // namespace

namespace {

// Counts the plays instead of only finding one, since the tests below must tell a single sound
// from a repeated one.
int heard(platform::Engine& e, const std::string& clip) {
    int count = 0;
    for (const auto& played : e.audio().history()) count += played.clip == clip;
    return count;
}

// The game's sound library, with no scene of its own.
struct Sounds : PlayScene {};

TEST_F(Sounds, AParticleEffectSoundsItsHitsAndItsEnd) {
    engine.create("Sound").add<SoundBase>();
    platform::Object& fx = engine.create("Sparks");
    auto& burst = fx.add<platform::ParticleBurst>();
    auto& sound = fx.add<SoundParticle>();
    frames(1);
    burst.play();
    frames(1);
    // Called directly, so the hit sound is tested without a real collision between particles.
    sound.OnParticleCollision();
    EXPECT_EQ(heard(engine, "hit"), 1);
    EXPECT_EQ(heard(engine, "swish1"), 0) << "still playing";
    // Waiting 0.1 s beyond lifeMax outlasts the longest-lived particle, so the burst has ended and
    // the closing sound is due.
    advance(burst.lifeMax + 0.1f);
    EXPECT_EQ(heard(engine, "swish1"), 1);
    advance(1);
    EXPECT_EQ(heard(engine, "swish1"), 1) << "once for each time it dies away";
}

// Six moves: the launcher's two bubbles take two, so four are left to come.
struct FewMoves : PlayScene {
    tools::PlayDriver driver{engine};
    void SetUp() override {
        engine.resources().addText("Levels/" + std::to_string(kTestLevel),
                                   level(0, row({1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}) + row({2, 3, 1, 2, 3, 1, 2, 3, 1, 2}), 6, 99));
        ASSERT_TRUE(driver.openLevel(kTestLevel));
        // Drops the sounds made while the level opened, so the alert counts start from nothing.
        engine.audio().clearHistory();
    }
    platform::Animator& moves() { return *engine.findPath("Canvas/HUD/Moves")->get<platform::Animator>(); }
};

TEST_F(FewMoves, TheMovesCounterWarnsFromThreeMovesOnEachTimeItsClipHasRunWhilePlayGoesOn) {
    advance(1);
    EXPECT_EQ(heard(engine, "alert"), 0);
    EXPECT_FALSE(moves().isPlaying());
    ASSERT_TRUE(driver.shoot(0).fired);
    // limitAmount counts the moves still to come, without the bubbles in the launcher: the shot
    // draws one of the four, leaving three, where the warning begins.
    ASSERT_EQ(LevelData::limitAmount, 3);
    EXPECT_TRUE(moves().isPlaying());
    // With alerts at about 0, 1 and 2 s, two and a half seconds hold at least the three that are
    // expected.
    advance(2.5);
    // Once at the shot that left three, then again each time its one-second clip has run.
    std::vector<std::uint64_t> at;
    for (const auto& played : engine.audio().history())
        if (played.clip == "alert") at.push_back(played.frame);
    ASSERT_GE(at.size(), 3u);
    // One second is 60 frames here; two frames either way allow for the clip's end falling between
    // frames.
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(double(at[i] - at[i - 1]), 60, 2) << i;

    GamePlay::SetGameStatus(GameState::Pause);
    // The clip under way when the pause begins is given time to run out before the count is taken,
    // so that only later alerts would fail the test.
    advance(1.1);
    const int before = heard(engine, "alert");
    advance(3);
    EXPECT_EQ(heard(engine, "alert"), before) << "paused, the counter keeps quiet";
}

TEST_F(FewMoves, TheGoalCaptionFollowsTheModeAndTheBoostStockShowsAPlusWhenEmpty) {
    const Counter& counter = *engine.findPath("Canvas/HUD/Moves")->get<Counter>();
    const std::pair<ModeGame, const char*> modes[] = {{ModeGame::Vertical, "Clear the top"},
                                                      {ModeGame::Rounded, "Rescue the Big Cherry Monster"},
                                                      {ModeGame::Animals, ""},
                                                      {ModeGame::Key, ""}};
    for (auto [mode, caption] : modes) {
        // GetTarget reads the shared mode at each call, so changing it is enough and the level
        // need not be reopened.
        LevelData::mode = mode;
        EXPECT_EQ(counter.GetTarget(), caption);
    }
    // The mode is static and outlives this test, so it is not left at the last value of the loop.
    LevelData::mode = ModeGame::Vertical;
    EXPECT_EQ(Counter::GetPlus(-1), "+");
    // An empty stock gives the plus just as a negative one does; a positive count is written as
    // its digits.
    EXPECT_EQ(Counter::GetPlus(0), "+");
    EXPECT_EQ(Counter::GetPlus(12), "12");
}

} // namespace
