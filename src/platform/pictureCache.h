#pragma once
// Pictures painted in code, kept on disk between starts so that a start copies them from the
// user's cache folder rather than painting them again. Each build of the program (told apart by
// its file's size, time and inode) keeps its files in a folder of its own, named by a hash of that;
// a picture's file is named by a hash of the build, the sprite's name and the density it is painted
// at. A file that is not exactly what was stored (cut short, another program's, changed on disk) is
// never shown: the picture is painted again and the file rewritten. Every build leaves a folder, so
// a start keeps only those of the last few builds that ran (pruneCacheFolder).
#include "platform/image.h"
#include "platform/sound.h"
#include "platform/sprites.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The game's folder under the user's cache folder ($XDG_CACHE_HOME, else ~/.cache): "" when
// neither is known. Not created here.
std::string userCacheFolder();

class PictureCache {
public:
    // Keeps pictures in `folder` (made when the first is stored); an empty folder keeps nothing.
    explicit PictureCache(std::string folder);
    // The picture stored under `key`, when its file is whole and its own.
    std::optional<Image> load(std::uint64_t key) const;
    // Stores it under `key`, whole or not at all (written aside, then renamed into place).
    void store(std::uint64_t key, const Image& image) const;
    // The key of a picture by its sprite's name and density, for this program.
    std::uint64_t keyOf(const std::string& name, float pixelsPerUnit) const;
    bool enabled() const { return !m_folder.empty(); }

private:
    std::string pathOf(std::uint64_t key) const;
    std::string m_folder;  // this build's own, under the one given
    std::uint64_t m_program = 0;  // 0: the program could not be told apart, so nothing is kept
};

// Makes every sprite of `library` look in the cache before painting, and store what it paints;
// prunes the folder first (once per call, so once per start).
void cacheSprites(SpriteLibrary& library, const std::string& folder);

// Keeps the folders of the `keep` builds that used `folder` last, this one among them (its folder is
// made, and its time set to now), and removes the others' and any file of an older layout left
// loose in `folder`. Only names of the cache's own making are touched: anything else there stays,
// and a link named like a build's folder goes as a link, never what it points to. A build still
// running whose folder went paints its pictures again and makes the folder anew.
inline constexpr std::size_t kBuildsKept = 3;
void pruneCacheFolder(const std::string& folder, std::size_t keep = kBuildsKept);

// The game's sound clips, kept the same way in one file of `folder`: all of them, as stored by
// this program, or none when the file is missing, damaged or not its own.
std::optional<std::vector<SoundClip>> loadClips(const std::string& folder);
void storeClips(const std::string& folder, const std::vector<SoundClip>& clips);

} // namespace platform
