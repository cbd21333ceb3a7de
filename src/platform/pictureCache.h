#pragma once
// Pictures painted in code, kept on disk between starts so that a start copies them from the
// user's cache folder rather than painting them again. A picture's file is named by a hash of what
// makes it: the program that paints it (its file's size and time), the sprite's name and the
// density it is painted at. A file that is not exactly what was stored (cut short, another
// program's, changed on disk) is never shown: the picture is painted again and the file rewritten.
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
    std::string m_folder;
    std::uint64_t m_program = 0;  // 0: the program could not be told apart, so nothing is kept
};

// Makes every sprite of `library` look in the cache before painting, and store what it paints.
void cacheSprites(SpriteLibrary& library, const std::string& folder);

// The game's sound clips, kept the same way in one file of `folder`: all of them, as stored by
// this program, or none when the file is missing, damaged or not its own.
std::optional<std::vector<SoundClip>> loadClips(const std::string& folder);
void storeClips(const std::string& folder, const std::vector<SoundClip>& clips);

} // namespace platform
