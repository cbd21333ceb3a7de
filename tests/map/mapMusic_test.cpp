// The map's own music, under the settings' Music switch: heard in the game's real output (SDL's
// disk driver records it) with the switch on, and nothing at all with it off.
#include "support/headless.h"

#include "content/content.h"
#include "map/AutoOpenWindowPlay.h"
#include "platform/audio.h"
#include "platform/store.h"
#include "ui/AnimationManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// AutoOpenWindowPlay::openApp is static and outlives each test's engine, so it is cleared on both
// sides of a test: a value left by an earlier test can't reach this map, nor one set here the next
// test.
struct MapMusic : testsupport::HeadlessEngine {
    void SetUp() override {
        engine.setLogQuiet(true);
        content::registerAll(engine);
        AutoOpenWindowPlay::openApp = false;
    }
    void TearDown() override { AutoOpenWindowPlay::openApp = false; }
    // Gives the first matching record, or null when nothing started the clip, so callers check
    // before they read it.
    const platform::Audio::Played* mapMusic() {
        for (const platform::Audio::Played& p : engine.audio().history())
            if (p.clip == "mapMusic") return &p;
        return nullptr;
    }
};

TEST_F(MapMusic, TheMapLoopsItsOwnMusicAtTheStoredVolumeAndTheSwitchTurnsItOff) {
    engine.openScene("map");
    frames(3);
    const platform::Audio::Played* played = mapMusic();
    ASSERT_NE(played, nullptr) << "the map plays music of its own";
    EXPECT_TRUE(played->loop);
    EXPECT_FLOAT_EQ(played->volume, 1);
    platform::Object* music = engine.find("Music");
    ASSERT_NE(music, nullptr);
    platform::Object* mark = engine.findPath("Canvas/MenuSettings/MusicOff/Off");
    ASSERT_NE(mark, nullptr);
    engine.findPath("Canvas/MenuSettings")->get<AnimationManager>()->MusicOff(*mark);
    EXPECT_FLOAT_EQ(music->get<platform::AudioSource>()->volume, 0);
    // The fallback of 1 makes a switch that stored nothing fail here instead of reading as off.
    EXPECT_FLOAT_EQ(engine.store().getFloat("Music", 1), 0);
}

// The samples SDL's disk driver wrote while the game ran on a fresh map for a few seconds.
std::vector<std::int16_t> recordedMap(const std::string& save) {
    // The process id keeps test processes running side by side out of each other's files.
    const std::string base = (fs::temp_directory_path() / ("mapmusic-" + std::to_string(::getpid()))).string();
    const std::string raw = base + ".raw", store = base + ".db", text = base + ".txt";
    // A recording left from before would be read as this run's if the game wrote none.
    fs::remove(raw);
    fs::remove(store);
    std::ofstream(text) << save;
    const std::string import = std::string(BUBBLES_BINARY) + " --import-save " + text + " --store " + store + " >/dev/null 2>&1";
    // The game is ended by timeout's SIGINT after 4 seconds, so its exit status tells nothing and
    // is dropped below; only the recording counts.
    const std::string run = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw +
                            " SDL_VIDEODRIVER=offscreen timeout -s INT 4 " BUBBLES_BINARY " --store " + store +
                            " >/dev/null 2>&1";
    std::vector<std::int16_t> samples;
    // A failed import leaves the samples empty, which the caller sees as too short a recording.
    if (std::system(import.c_str()) == 0) {
        (void)std::system(run.c_str());
        std::ifstream in(raw, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        samples.resize(bytes.size() / 2);
        // Samples are joined low byte first: 0x2C then 0x01 is 300. Going through uint8_t keeps a
        // byte of 0x80 or more from spreading its sign over the high half.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::int16_t(std::uint16_t(std::uint8_t(bytes[2 * i])) | std::uint16_t(std::uint8_t(bytes[2 * i + 1])) << 8);
    }
    // SQLite may leave its -wal and -shm files beside the store; removing a file that isn't there
    // is no error.
    for (const std::string& f : {raw, store, text, store + "-wal", store + "-shm"}) fs::remove(f);
    return samples;
}

TEST(MapMusicRecorded, TheMapIsHeardWithMusicOnAndSilentWithItOff) {
    // The effects muted in both runs, lives full: only the Music switch differs, so what is heard
    // is the music.
    const std::string header = "# bubbles save 1\nint \"Lauched\" 1\nint \"Lifes\" 5\nfloat \"Sound\" 0\n";
    const std::vector<std::int16_t> on = recordedMap(header + "float \"Music\" 1\n");
    if (on.size() < 44100) GTEST_SKIP() << "SDL's disk audio driver or the offscreen video driver is missing here";
    int loud = 0;
    for (std::int16_t s : on) loud += std::abs(int(s)) > 300;
    EXPECT_GT(loud, int(on.size() / 10)) << "the music plays all along";
    const std::vector<std::int16_t> off = recordedMap(header + "float \"Music\" 0\n");
    // An empty recording would hold no sound either and pass the count below, so its length is
    // checked first.
    ASSERT_GT(off.size(), 44100u);
    int heard = 0;
    for (std::int16_t s : off) heard += s != 0;
    EXPECT_EQ(heard, 0) << "music off: the map is silent";
}

} // namespace
