#include "content/art/art.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Writes one picture as a PAM file, which ImageMagick turns into a PNG for review.
void writePam(const platform::Image& img, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fprintf(f, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", img.width, img.height);
    std::fwrite(img.rgba.data(), 1, img.rgba.size(), f);
    std::fclose(f);
}

// Not part of the suite: run with --gtest_also_run_disabled_tests and ART_REVIEW_DIR set to look
// at every sprite at a phone's density.
TEST(ArtReview, DISABLED_WritesEverySprite) {
    const char* dir = std::getenv("ART_REVIEW_DIR");
    ASSERT_NE(dir, nullptr);
    float density = std::getenv("ART_REVIEW_DENSITY") ? std::stof(std::getenv("ART_REVIEW_DENSITY")) : 200.0f;
    platform::SpriteLibrary library;
    content::art::registerArt(library);
    for (const auto& [name, info] : library.all())
        writePam(info.draw(density), std::string(dir) + "/" + info.group + "__" + name + ".pam");
}

} // namespace
