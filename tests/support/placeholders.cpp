/*
 * Makes art and sound in code, so tests need no asset files: a sprite is registered with a
 * function that paints it on demand, while a clip's samples are computed at once.
 */
#include "support/placeholders.h"

#include <algorithm>
#include <cmath>

namespace testsupport {

void addSolidSprite(platform::SpriteLibrary& library, const std::string& name, unsigned rgb) {
    platform::SpriteInfo info;
    info.name = name;
    info.group = "test";
    info.draw = [rgb](float ppu) {
        // At least one pixel a side: a scale of 0.3 rounds to 0 and becomes 1.
        int side = std::max(1, int(std::lround(ppu)));
        platform::Image image(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                std::uint8_t* p = image.at(x, y);
                p[0] = std::uint8_t(rgb >> 16);
                p[1] = std::uint8_t(rgb >> 8);
                p[2] = std::uint8_t(rgb);
                p[3] = 255;
            }
        return image;
    };
    library.add(std::move(info));
}

void addBeep(platform::SoundLibrary& library, const std::string& name, float seconds) {
    platform::SoundClip clip;
    clip.name = name;
    clip.samples.resize(std::size_t(seconds * float(clip.sampleRate)));
    // A 440 Hz tone peaking at 3000, well inside the 16-bit limit of 32767.
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = std::int16_t(3000 * std::sin(double(i) * 2 * 3.14159265 * 440 / clip.sampleRate));
    library.add(std::move(clip));
}

} // namespace testsupport
