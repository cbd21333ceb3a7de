// The small HUD pieces: the stored switches with the volumes that follow them, and the score bar's
// star marks with the marker riding its fill.
#include "support/board.h"
#include "support/playScene.h"

#include "level/LevelData.h"
#include "play/mainscript.h"
#include "platform/audio.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "tools/PlayDriver.h"
#include "ui/Counter.h"
#include "ui/PlayerPrefsFloatToggle.h"
#include "ui/SoundBase.h"

using testsupport::PlayScene;
using testsupport::row;

namespace {

struct Switch : testsupport::HeadlessEngine {
    platform::Object* canvas = nullptr;
    void SetUp() override {
        canvas = &engine.create("Canvas");
        canvas->add<platform::Canvas>();
        engine.create("Sound").add<SoundBase>();
    }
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
    follower.triggerName = "Sound";
    follower.audioSource = platform::ref(music);
    frames(1);
    EXPECT_EQ(engine.store().getFloat("Sound", -1), 1.0f) << "an absent key starts on";
    EXPECT_EQ(sprite(sound), "iconSound");
    EXPECT_EQ(source.volume, 1.0f);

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
    engine.store().setFloat("Music", 0);
    PlayerPrefsFloatToggle& music = make("Music", "Music");
    frames(1);
    EXPECT_EQ(sprite(music), "iconOff");
    music.Toggle();
    EXPECT_EQ(engine.store().getFloat("Music", -1), 1.0f);
    music.Toggle();
    EXPECT_EQ(SoundBase::Instance->volume, 1.0f);
}

struct ScoreBar : PlayScene {
    tools::PlayDriver driver{engine};
    platform::Widget& widget(const std::string& path) { return *engine.findPath("Canvas/HUD/" + path)->get<platform::Widget>(); }
};

TEST_F(ScoreBar, TheStarMarksSitAtTheirScoresAndTheMarkerRidesTheFill) {
    engine.resources().addText("Levels/" + std::to_string(kTestLevel), level(0, row({1, 2, 3, 1, 2, 3}), 30, 99));
    ASSERT_TRUE(driver.openLevel(kTestLevel));  // stars 100/200/300
    const float width = widget("ScoreBarFill").size.x;
    EXPECT_NEAR(widget("ScoreBarFill/Star1").anchoredPosition().x, width / 3, 0.01f);
    EXPECT_NEAR(widget("ScoreBarFill/Star2").anchoredPosition().x, width * 2 / 3, 0.01f);

    auto& marker = static_cast<platform::ImageWidget&>(widget("ScoreBarFill/FillMarker"));
    struct Case {
        float score;
        bool shown;
    };
    for (Case c : {Case{0, false}, Case{150, true}, Case{285, false}}) {
        mainscript::score = int(c.score);  // the play controller hands the bar the score every frame
        frames(1);
        EXPECT_EQ(marker.color.a > 0, c.shown) << c.score;
        EXPECT_NEAR(marker.anchoredPosition().x, width * c.score / 300, 0.01f) << c.score;
    }
}

} // namespace
