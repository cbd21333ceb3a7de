/*
 * Checks the registered sound clips by their samples and lengths, without playing them. The
 * fixture fills a fresh library for each of its tests, and that library is the reference against
 * which length-only and cached copies are compared. Other tests measure loudness and the ends of
 * each clip, look up the clips behind the numbered names, and estimate pitch to see that combos
 * climb.
 */
#include "content/sounds/sounds.h"
#include "platform/pictureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct SoundLibraryTest : ::testing::Test {
    platform::SoundLibrary library;
    void SetUp() override { content::sounds::registerSounds(library); }
};

constexpr int kFullScale = 32767;
// 10 to the power -0.05 is about 0.891, which makes the limit 29203.
const int kMinusOneDb = int(kFullScale * std::pow(10.0, -1.0 / 20.0));  // -1 dBFS

// A game with no sound device keeps only the lengths: every clip plays just as long, silently,
// and the synthesized clips stored in a cache folder come back the same at the next start.
TEST_F(SoundLibraryTest, LengthsAloneAndTheCachedClipsMatchTheSynthesizedOnes) {
    platform::SoundLibrary lengths;
    content::sounds::registerSounds(lengths, false);
    // Equal counts, together with each name being found below, mean that both libraries hold the
    // same set of clips.
    ASSERT_EQ(lengths.all().size(), library.all().size());
    for (const auto& [name, clip] : library.all()) {
        SCOPED_TRACE(name);
        const platform::SoundClip* alone = lengths.find(name);
        ASSERT_TRUE(alone);
        EXPECT_TRUE(alone->samples.empty());
        EXPECT_EQ(alone->seconds(), clip.seconds());
    }
    // The process id keeps test runs going on at the same time out of each other's cache; the
    // folder is emptied first in case an earlier process had the same id.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("soundCache-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    platform::SoundLibrary first, second;
    content::sounds::registerSounds(first, true, folder.string());
    // This has to run before the second library is registered, or there would be no stored clips
    // for it to read.
    first.all();  // synthesized, and stored
    content::sounds::registerSounds(second, true, folder.string());
    ASSERT_EQ(second.all().size(), library.all().size());
    for (const auto& [name, clip] : library.all()) EXPECT_EQ(second.find(name)->samples, clip.samples) << name;
    // A damaged file is synthesized afresh, never played.
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        // Opening for both reading and writing keeps the old contents, so only the byte at offset
        // 1000 is overwritten. Opening for writing alone would empty the file and test a different
        // kind of damage.
        std::fstream f(e.path(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(1000);
        f.put('\x7f');
    }
    EXPECT_FALSE(platform::loadClips(folder.string()));
    platform::SoundLibrary third;
    content::sounds::registerSounds(third, true, folder.string());
    for (const auto& [name, clip] : library.all()) EXPECT_EQ(third.find(name)->samples, clip.samples) << name;
    std::filesystem::remove_all(folder);
}

TEST_F(SoundLibraryTest, EveryClipIsAudibleCleanAndStartsAndEndsAtRest) {
    ASSERT_FALSE(library.all().empty());
    for (const auto& [name, clip] : library.all()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(clip.sampleRate, 44100);
        ASSERT_GT(clip.seconds(), 0.02f);
        // Effects are short; the music is a loop of a few bars.
        EXPECT_LT(clip.seconds(), name == "music" || name == "mapMusic" ? 20.0f : 3.0f);
        int peak = 0;
        double energy = 0;
        for (std::int16_t s : clip.samples) {
            peak = std::max(peak, std::abs(int(s)));
            // The sum is kept in a double because the squares of just three full-scale samples
            // exceed a 32-bit int.
            energy += double(s) * s;
        }
        double rms = std::sqrt(energy / double(clip.samples.size()));
        EXPECT_LT(peak, kMinusOneDb) << "too loud: it would clip in the mixer";
        EXPECT_GT(rms, kFullScale * 0.02) << "too quiet to hear";
        // A clip that does not start and end near zero clicks.
        EXPECT_LT(std::abs(int(clip.samples.front())), kFullScale / 200);
        // Integer division makes the limit 163, so the first and last samples may reach 162 either
        // way.
        EXPECT_LT(std::abs(int(clip.samples.back())), kFullScale / 200);
    }
}

TEST_F(SoundLibraryTest, EveryNumberedEffectAndListEntryHasAClip) {
    for (int n = 0; n <= 18; ++n) {
        std::string name(content::sounds::soundNameForNumber(n));
        EXPECT_NE(library.find(name), nullptr) << n << " -> " << name;
    }
    for (int i = 0; i < content::sounds::kComboSounds; ++i)
        EXPECT_NE(library.find(std::string(content::sounds::comboSoundName(i))), nullptr) << i;
    for (int i = 0; i < content::sounds::kSwishSounds; ++i)
        EXPECT_NE(library.find(std::string(content::sounds::swishSoundName(i))), nullptr) << i;
    for (int i = 0; i < content::sounds::kPopSounds; ++i)
        EXPECT_NE(library.find(std::string(content::sounds::popSoundName(i))), nullptr) << i;
}

TEST(SoundNames, NumbersOutsideTheTableHaveNoClip) {
    for (int n : {-1, 19, 100}) EXPECT_TRUE(content::sounds::soundNameForNumber(n).empty()) << n;
    EXPECT_TRUE(content::sounds::comboSoundName(content::sounds::kComboSounds).empty());
    EXPECT_TRUE(content::sounds::swishSoundName(-1).empty());
    // Pop names wrap round in both directions, while combo and swish names outside their range are
    // empty. A bare % would not do for -1, as C++ leaves the remainder negative.
    EXPECT_EQ(content::sounds::popSoundName(content::sounds::kPopSounds), content::sounds::popSoundName(0));
    EXPECT_EQ(content::sounds::popSoundName(-1), content::sounds::popSoundName(content::sounds::kPopSounds - 1));
}

// Pitch from zero crossings of the first 60 ms, where the fundamental of a chime dominates.
double crossingsPerSecond(const platform::SoundClip& clip) {
    // 44100 * 6 / 100 is 2646 samples; multiplying first matters, since 6 / 100 in integers is 0.
    // A shorter clip is measured over its whole length.
    std::size_t n = std::min<std::size_t>(clip.samples.size(), 44100 * 6 / 100);
    int crossings = 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((clip.samples[i - 1] < 0) != (clip.samples[i] < 0)) ++crossings;
    // A plain tone crosses zero twice a cycle, so 440 Hz gives about 880 here. The doubling does
    // no harm while results are only compared with each other.
    return crossings / (double(n) / 44100.0);
}

TEST_F(SoundLibraryTest, CombosRiseInPitch) {
    double previous = 0;
    for (int i = 0; i < content::sounds::kComboSounds; ++i) {
        const platform::SoundClip* clip = library.find(std::string(content::sounds::comboSoundName(i)));
        ASSERT_NE(clip, nullptr);
        // Over a full 60 ms one crossing more adds about 17 to the result, so neighbouring combos
        // must differ by at least one crossing to pass.
        double pitch = crossingsPerSecond(*clip);
        EXPECT_GT(pitch, previous) << "combo " << i + 1;
        previous = pitch;
    }
}

} // namespace
