/*
 * Follows sound from an engine's audio source down to the mixed samples. The engine tests share
 * one speaker and two synthesized beeps, and read what was really played from the audio history.
 * One of them puts its own output in place of the headless one to see the volume handed down, and
 * the gallery test fills the same history by presses on the screen. The last two tests need no
 * engine: they try the library's precedence between background and named clips, and the mixer's
 * arithmetic on bare voices.
 */
#include "support/headless.h"
#include "support/placeholders.h"

#include "platform/audio.h"
#include "platform/gallery.h"
#include "platform/sdl/mixerOutput.h"
#include "platform/widget.h"

namespace {

// The member initialisers run before the constructor's body, so the source exists before the beeps
// are added; it refers to clips only by name, and the tests set that name later.
struct Sounds : testsupport::HeadlessEngine {
    Sounds() {
        testsupport::addBeep(engine.sounds(), "click", 0.1f);
        testsupport::addBeep(engine.sounds(), "music", 2);
        engine.setLogQuiet(true);
    }
    platform::Object& speaker = engine.create("Speaker");
    platform::AudioSource& source = speaker.add<platform::AudioSource>();
};

TEST_F(Sounds, HistoryRecordsClipVolumeAndLoop) {
    source.clip = "music";
    source.volume = 0.5f;
    source.loop = true;
    source.play();
    source.playOnce("click", 0.8f);
    auto& played = engine.audio().history();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "music");
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    EXPECT_TRUE(played[0].loop);
    EXPECT_EQ(played[1].clip, "click");
    EXPECT_FLOAT_EQ(played[1].volume, 0.4f);  // the source's volume times the call's
    EXPECT_FALSE(played[1].loop);
}

TEST_F(Sounds, HeadlessVoiceLastsItsClipInFrameTime) {
    source.clip = "click";
    source.play();
    EXPECT_TRUE(source.isPlaying());
    // Five frames of 1/60 s are 0.083 s, still short of the beep's 0.1 s.
    frames(5);
    EXPECT_TRUE(source.isPlaying());
    frames(2);  // 7 frames > 0.1 s
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(Sounds, DeactivatingStopsTheLoopAndMuteSilences) {
    source.clip = "music";
    source.loop = true;
    source.play();
    // 300 frames are 5 s and the clip lasts 2, so only the loop can keep it playing.
    frames(300);
    EXPECT_TRUE(source.isPlaying());
    speaker.setActive(false);
    EXPECT_FALSE(source.isPlaying());
    // Active again first, so that the silence that follows is the mute's doing and not the
    // deactivation's.
    speaker.setActive(true);
    source.mute = true;
    source.play();
    source.playOnce("click");
    EXPECT_FALSE(source.isPlaying());
    // The one record is the loop's; neither the muted play nor the muted one-shot left any.
    EXPECT_EQ(engine.audio().history().size(), 1u);
}

TEST_F(Sounds, UnknownClipPlaysNothingAndIsLoggedOnce) {
    engine.audio().playOnce("nope");
    engine.audio().playOnce("nope");
    EXPECT_TRUE(engine.audio().history().empty());
    // Quiet logging still keeps the lines, which is what lets them be counted here.
    EXPECT_EQ(std::count(engine.logLines().begin(), engine.logLines().end(), "no sound named \"nope\""), 1);
}

TEST_F(Sounds, MasterVolumeScalesWhatTheOutputGets) {
    // The engine takes ownership of the output, so the latest volume goes out through a pointer to
    // the test's own variable.
    struct Capture final : platform::AudioOutput {
        float* last;
        explicit Capture(float* l) : last(l) {}
        platform::Voice play(const platform::SoundClip&, float volume, bool) override {
            *last = volume;
            return platform::Voice{1};
        }
        void stop(platform::Voice) override {}
        void setVolume(platform::Voice, float volume) override { *last = volume; }
        bool isPlaying(platform::Voice) const override { return true; }
        void pauseAll(bool) override {}
    };
    // No real volume is negative, so a play that never reached the output would show.
    float last = -1;
    engine.audio().setOutput(std::make_unique<Capture>(&last));
    engine.audio().setMasterVolume(0.5f);
    engine.audio().playOnce("click", 0.6f);
    EXPECT_FLOAT_EQ(last, 0.3f);
    // 4 at a master of 0.5 is 2, held to 1. Clamping before scaling would give 0.5 instead.
    engine.audio().setVolume(platform::Voice{1}, 4);
    EXPECT_FLOAT_EQ(last, 1);  // clamped
}

// The gallery lists every sprite and a button per sound; tapping one plays it, scrolling does not.
TEST_F(Sounds, GalleryTapPlaysTheSoundButADragDoesNot) {
    for (const char* name : {"ball_red", "ball_blue", "cannon"}) testsupport::addSolidSprite(engine.sprites(), name, 0xff0000);
    platform::registerGalleryScene(engine);
    engine.openScene("gallery");
    EXPECT_NE(engine.findPath("Canvas/Content/ball_blue/Sprite"), nullptr);
    platform::Object* button = engine.findPath("Canvas/Content/Sound click");
    ASSERT_NE(button, nullptr);
    platform::Rect r = button->get<platform::Widget>()->screenRect();
    platform::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    frames(1);
    // Press and release each get a frame of their own, so the gallery sees the pointer go down
    // before it comes up.
    pressScreen(centre);
    frames(1);
    releaseScreen(centre);
    frames(1);
    ASSERT_EQ(engine.audio().history().size(), 1u);
    EXPECT_EQ(engine.audio().history()[0].clip, "click");

    pressScreen(centre);
    frames(1);
    // The pointer goes 40 away and is released back at the centre: the movement in between must
    // cancel the tap, even though both ends lie on the button.
    engine.input().pointerMove(centre + platform::Vec2{0, 40});
    frames(1);
    releaseScreen(centre);
    frames(1);
    EXPECT_EQ(engine.audio().history().size(), 1u);
}

// Clips synthesized in the background are there at the first look, and a clip added by name
// afterwards replaces the background one rather than being overwritten by it.
TEST(SoundLibrary, ClipsMadeLaterAreWaitedForAndAddsAfterThemWin) {
    platform::SoundLibrary library;
    library.addLater([] {
        std::vector<platform::SoundClip> clips(2);
        clips[0].name = "pop";
        clips[0].samples.assign(441, 1);
        clips[1].name = "win";
        clips[1].samples.assign(882, 1);
        return clips;
    });
    platform::SoundClip mine;
    mine.name = "win";
    mine.samples.assign(10, 2);
    // The background batch may or may not be finished by now; either way this "win" of 10 samples
    // must beat its 882.
    library.add(mine);
    ASSERT_NE(library.find("pop"), nullptr);
    EXPECT_EQ(library.find("pop")->samples.size(), 441u);
    EXPECT_EQ(library.find("win")->samples.size(), 10u);
    // "win" was replaced, not listed twice.
    EXPECT_EQ(library.all().size(), 2u);
}

// The device's mix, apart from the device: what the voices add up to, frame by frame.
TEST(Mixing, VoicesAddAtTheirVolumesClampAndEndOrLoop) {
    const std::vector<std::int16_t> ramp{1000, 2000, 3000}, loud{30000, 30000, 30000, 30000};
    struct Case {
        const char* what;
        std::vector<platform::sdl::MixVoice> voices;
        int channels;
        std::vector<std::int16_t> heard;
        std::vector<bool> playingAfter;
    };
    // The voice holds a bare pointer into the clip, so the clip must outlive it; that is why the
    // samples are named vectors at the top of the test and not temporaries.
    auto voice = [](const std::vector<std::int16_t>& clip, float volume, bool loop) {
        platform::sdl::MixVoice v;
        v.samples = clip.data();
        v.frames = clip.size();
        v.volume = volume;
        v.loop = loop;
        v.playing = true;
        return v;
    };
    // The heard samples are interleaved, and their count sets the buffer's length. In the clamped
    // case the third frame is 3000 + 30000 = 33000, cut to 32767, and the fourth has only the
    // longer clip left.
    const Case cases[] = {
        {"one voice, then silence once it ends", {voice(ramp, 1, false)}, 1, {1000, 2000, 3000, 0, 0}, {false}},
        {"at half volume", {voice(ramp, 0.5f, false)}, 1, {500, 1000, 1500, 0, 0}, {false}},
        {"a loop starts again", {voice(ramp, 1, true)}, 1, {1000, 2000, 3000, 1000, 2000}, {true}},
        {"two voices add, clamped", {voice(ramp, 1, false), voice(loud, 1, false)}, 1, {31000, 32000, 32767, 30000, 0},
         {false, false}},
        {"each channel hears the same", {voice(ramp, 1, false)}, 2, {1000, 1000, 2000, 2000, 3000, 3000, 0, 0, 0, 0}, {false}},
    };
    for (const Case& c : cases) {
        // Mixing changes the voices, so each case works on a copy.
        std::vector<platform::sdl::MixVoice> voices = c.voices;
        // Filled with 7 so that silence has to be written: a mixer that skipped frames without
        // voices would leave the 7s behind.
        std::vector<std::int16_t> out(c.heard.size(), 7);
        std::vector<std::int32_t> sum;
        // The length is given in frames, not samples: ten samples on two channels are 5 frames.
        platform::sdl::mixVoices(voices, out.data(), int(c.heard.size()) / c.channels, c.channels, sum);
        EXPECT_EQ(out, c.heard) << c.what;
        for (std::size_t i = 0; i < voices.size(); ++i) EXPECT_EQ(voices[i].playing, c.playingAfter[i]) << c.what;
    }
    // A clip that ends with the buffer is over at once, not a buffer later.
    std::vector<platform::sdl::MixVoice> exact{voice(ramp, 1, false)};
    std::vector<std::int16_t> out(3);
    std::vector<std::int32_t> sum;
    platform::sdl::mixVoices(exact, out.data(), 3, 1, sum);
    EXPECT_FALSE(exact[0].playing);
}

} // namespace
