#include "platform/pictureCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class PictureCacheFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("pictureCache-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // A sprite that counts how often it is painted; its picture's pixels follow `shade`.
    platform::SpriteLibrary librarySpriteCounting(int& painted, std::uint8_t shade = 7) {
        platform::SpriteLibrary library;
        platform::SpriteInfo info;
        info.name = "panel";
        info.draw = [&painted, shade](float ppu) {
            ++painted;
            platform::Image image(int(ppu), 3);
            for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = std::uint8_t(shade + i);
            return image;
        };
        library.add(info);
        return library;
    }
    // The only picture file in the folder (in this build's own under it).
    fs::path pictureFile() const {
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
            if (e.path().extension() == ".picture") return e.path();
        return {};
    }

    fs::path folder;
};

TEST_F(PictureCacheFiles, APictureIsPaintedOnceAndCopiedFromTheFolderAfter) {
    int painted = 0;
    platform::SpriteLibrary first = librarySpriteCounting(painted);
    platform::cacheSprites(first, folder.string());
    const platform::Image made = first.find("panel")->draw(5);
    // A later start: a new library over the same folder.
    platform::SpriteLibrary later = librarySpriteCounting(painted);
    platform::cacheSprites(later, folder.string());
    const platform::Image kept = later.find("panel")->draw(5);
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(kept.width, made.width);
    EXPECT_EQ(kept.height, made.height);
    EXPECT_EQ(kept.rgba, made.rgba);
    // Another density is another picture.
    EXPECT_EQ(later.find("panel")->draw(6).width, 6);
    EXPECT_EQ(painted, 2);
}

// Whatever happened to the file, the picture shown is the one painted, and the file is made whole again.
TEST_F(PictureCacheFiles, ADamagedOrForeignFileIsPaintedAgainAndReplaced) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> damages{
        {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 5); }},
        {"a pixel changed",
         [](const fs::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(40);
             f.put('\xff');
         }},
        {"longer", [](const fs::path& p) { std::ofstream(p, std::ios::app | std::ios::binary) << "tail"; }},
        {"another program's", [](const fs::path& p) { std::ofstream(p, std::ios::binary | std::ios::trunc) << "GIF89a and more"; }},
        {"empty", [](const fs::path& p) { std::ofstream(p, std::ios::binary | std::ios::trunc); }},
        {"a folder", [](const fs::path& p) {
             fs::remove(p);
             fs::create_directory(p);
         }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        fs::remove_all(folder);
        int painted = 0;
        platform::SpriteLibrary library = librarySpriteCounting(painted);
        platform::cacheSprites(library, folder.string());
        const platform::Image made = library.find("panel")->draw(4);
        damage(pictureFile());
        platform::SpriteLibrary again = librarySpriteCounting(painted);
        platform::cacheSprites(again, folder.string());
        EXPECT_EQ(again.find("panel")->draw(4).rgba, made.rgba);
        EXPECT_EQ(painted, 2);
        if (fs::is_regular_file(pictureFile())) {
            // Whole again: the next start copies it.
            platform::SpriteLibrary third = librarySpriteCounting(painted);
            platform::cacheSprites(third, folder.string());
            EXPECT_EQ(third.find("panel")->draw(4).rgba, made.rgba);
            EXPECT_EQ(painted, 2);
        }
    }
}

TEST_F(PictureCacheFiles, AFileStoredUnderAnotherPictureIsNotTakenForThisOne) {
    platform::PictureCache cache(folder.string());
    ASSERT_TRUE(cache.enabled());
    platform::Image image(2, 2);
    image.rgba.assign(image.rgba.size(), 9);
    const std::uint64_t mine = cache.keyOf("panel", 4), other = cache.keyOf("panel_dark", 4);
    ASSERT_NE(mine, other);
    cache.store(other, image);
    ASSERT_TRUE(cache.load(other));
    // Copied in under this picture's name: whole, but its own header names the other.
    char name[40];
    std::snprintf(name, sizeof name, "%016llx.picture", static_cast<unsigned long long>(mine));
    fs::copy_file(pictureFile(), pictureFile().parent_path() / name);
    EXPECT_FALSE(cache.load(mine));
    EXPECT_FALSE(platform::PictureCache("").enabled());
}

// Every build leaves a folder of its own: a start keeps its own and those of the two builds that ran
// last before it, and clears the older builds' and the loose files of the layout before folders,
// touching nothing else.
TEST_F(PictureCacheFiles, AStartKeepsTheLastBuildsFoldersAndRemovesOnlyTheCachesOwnOlderFiles) {
    const fs::path outside = folder.string() + "-outside";
    fs::remove_all(outside);
    fs::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "mine";
    fs::create_directories(folder);
    const auto now = fs::file_time_type::clock::now();
    struct Entry {
        const char* name;
        bool folder;
        int hoursOld;
        bool stays;
    };
    const Entry entries[] = {
        {"00000000000000aa", true, 1, true},     // the builds that ran last
        {"00000000000000bb", true, 5, true},
        {"00000000000000cc", true, 30, false},   // older ones
        {"000000000000c0c0", true, 50, false},
        {"00000000000000dd.picture", false, 9, false},  // the layout before folders
        {"00000000000000dd.sounds", false, 9, false},
        {"00000000000000dd.picture.123.new", false, 9, false},
        {"notes.txt", false, 99, true},          // not the cache's
        {"photos", true, 99, true},
        {"00000000000000AB", true, 99, true},    // not a name it makes
    };
    for (const Entry& e : entries) {
        const fs::path p = folder / e.name;
        if (e.folder) {
            fs::create_directories(p);
            std::ofstream(p / "00000000000000ee.picture") << "x";
        } else {
            std::ofstream(p) << "x";
        }
        fs::last_write_time(p, now - std::chrono::hours(e.hoursOld));
    }
    fs::create_directory_symlink(outside, folder / "00000000000000ff");

    int painted = 0;
    platform::SpriteLibrary library = librarySpriteCounting(painted);
    platform::cacheSprites(library, folder.string());
    library.find("panel")->draw(4);
    for (const Entry& e : entries) EXPECT_EQ(fs::exists(folder / e.name), e.stays) << e.name;
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "00000000000000ff")));
    EXPECT_TRUE(fs::exists(outside / "keep.txt")) << "a link goes, not what it points to";
    EXPECT_TRUE(fs::is_regular_file(pictureFile())) << "this build's own folder holds its picture";
    // Keeping one build fewer lets the oldest kept go first.
    platform::pruneCacheFolder(folder.string(), 2);
    EXPECT_TRUE(fs::exists(folder / "00000000000000aa"));
    EXPECT_FALSE(fs::exists(folder / "00000000000000bb"));
    EXPECT_TRUE(fs::is_regular_file(pictureFile()));
    fs::remove_all(outside);
}

} // namespace
