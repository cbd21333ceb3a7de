#include "content/art/art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct ArtLibrary : ::testing::Test {
    platform::SpriteLibrary library;
    void SetUp() override { content::art::registerArt(library); }
    // A missing name is recorded as a failure without ending the test: the caller receives a
    // default image and carries on with it.
    platform::Image draw(const std::string& name, float pixelsPerUnit) {
        const platform::SpriteInfo* info = library.find(name);
        EXPECT_NE(info, nullptr) << name;
        return info ? info->draw(pixelsPerUnit) : platform::Image{};
    }
};

double coverage(const platform::Image& img) {
    double sum = 0;
    // Alpha is the fourth byte of a pixel, so the walk starts at 3 and steps by 4. With half the
    // pixels at 255 and the rest at 0 the result is 0.5. An image without pixels would divide by
    // zero, so the caller rules that out first.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) sum += img.rgba[i] / 255.0;
    return sum / (double(img.width) * img.height);
}

TEST_F(ArtLibrary, EverySpriteDrawsVisibleContentAtTheSizeItClaims) {
    ASSERT_GT(library.all().size(), 60u);
    for (const auto& [name, info] : library.all()) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(info.group.empty());
        ASSERT_TRUE(info.draw);
        for (float density : {24.0f, 96.0f}) {
            platform::Image img = info.draw(density);
            ASSERT_FALSE(img.empty());
            // Sizes round up so that a part of a pixel at the edge still gets room: 1.03 units at
            // density 24 is 24.72, which makes 25 pixels.
            EXPECT_EQ(img.width, int(std::ceil(info.size.x * density)));
            EXPECT_EQ(img.height, int(std::ceil(info.size.y * density)));
            // Particles and rings are sparse, but nothing may be a blank or a filled square.
            double covered = coverage(img);
            EXPECT_GT(covered, 0.01) << density;
            // A backdrop may fill its whole image, so only the lower limit applies to it.
            if (info.group != "backdrops") {
                EXPECT_LT(covered, 0.97) << density;
            }
        }
    }
}

TEST_F(ArtLibrary, HasEveryPictureTheGameLooksUpByName) {
    std::vector<std::string> names{"ball_stone", "ball_water", "ball_spider", "ball_largekey", "ball_largepanda",
                                   "ball_centerball", "ball_plus3", "ball_fire", "ball_thunder", "LargePandaAnimation_0",
                                   "smallPanda", "smallKey", "smallKeyAnimation", "smallspider", "chain", "plus3Wheel",
                                   "fireWheel", "thunderWheel1", "thunderWheel2", "TargetStar", "bamboo", "panda",
                                   "smallpanda", "key"};
    for (const char* colour : {"blue", "green", "red", "violet", "yellow"}) {
        names.push_back(std::string("ball_") + colour);
        names.push_back(std::string("ball_") + colour + "_plain");
    }
    for (int i = 1; i <= 4; ++i) names.push_back("background_" + std::to_string(i));
    for (const std::string& name : names) EXPECT_TRUE(library.has(name)) << name;
}

// The lattice sizes bubbles from the sprite width; the disc must fill the promised share of it.
// The map's screens stand one on another, each theme's above the last and the first's above the
// fifth: along every seam the row under it and the row over it are alike, so nothing a screen
// draws is cut straight at its edge.
TEST_F(ArtLibrary, MapScreensMeetAlongTheirSeams) {
    constexpr int kThemes = 5;
    constexpr float kDensity = 24;
    std::vector<platform::Image> screens;
    for (int i = 1; i <= kThemes; ++i) screens.push_back(draw("mapScreen_" + std::to_string(i), kDensity));
    for (int i = 0; i < kThemes; ++i) {
        const platform::Image& below = screens[std::size_t(i)];
        const platform::Image& above = screens[std::size_t((i + 1) % kThemes)];
        ASSERT_EQ(below.width, above.width);
        int worst = 0, at = 0;
        for (int x = 0; x < below.width; ++x) {
            // The path crosses every seam at the middle, drawn in pieces that meet it a pixel apart.
            if (std::abs(float(x) - float(below.width) / 2) < kDensity) continue;
            const std::uint8_t* top = below.at(x, 0);
            const std::uint8_t* bottom = above.at(x, above.height - 1);
            int d = 0;
            for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(top[k]) - int(bottom[k])));
            if (d > worst) worst = d, at = x;
        }
        EXPECT_LE(worst, 40) << "screen " << i + 1 << " under screen " << (i + 1) % kThemes + 1 << ", at x " << at;
    }
}

// The lattice sizes bubbles from the sprite width; the disc must fill the promised share of it.
TEST_F(ArtLibrary, BubbleDiscSpansNinetyPercentOfItsSprite) {
    for (float density : {40.0f, 200.0f}) {
        platform::Image img = draw("ball_blue_plain", density);
        // If no pixel in the middle row is more than half opaque, both ends stay at -1 and the
        // span comes out as a single pixel, far from the expected share.
        int row = img.height / 2, first = -1, last = -1;
        for (int x = 0; x < img.width; ++x) {
            if (img.at(x, row)[3] > 127) {
                if (first < 0) first = x;
                last = x;
            }
        }
        // The tolerance is two pixels of edge plus one percent. For an image 40 pixels wide that
        // is 0.06, and a disc of 36 pixels hits 0.9 exactly.
        EXPECT_NEAR(double(last - first + 1) / img.width, 0.9, 2.0 / img.width + 0.01) << density;
    }
}

// Mean colour of the middle of a face, and where a symbol sets it apart from the plain face.
struct Face {
    double r = 0, g = 0, b = 0;
    // One entry for each sampled pixel, row by row, so faces taken from images of equal size can
    // be compared index by index.
    std::vector<bool> symbol;
};
// Samples the central square, a quarter of the width to each side of the middle: 50 x 50 pixels
// for an image 100 wide. The plain image is read at the same coordinates, so it must be at least
// as large. A width under 4 would leave no samples to divide by.
Face faceOf(const platform::Image& img, const platform::Image& plain) {
    Face f;
    int n = 0;
    int cx = img.width / 2, cy = img.height / 2, reach = img.width / 4;
    for (int y = cy - reach; y < cy + reach; ++y) {
        for (int x = cx - reach; x < cx + reach; ++x) {
            const std::uint8_t* p = img.at(x, y);
            const std::uint8_t* q = plain.at(x, y);
            f.r += p[0];
            f.g += p[1];
            f.b += p[2];
            ++n;
            // The three channel differences are added up, so a shift of 30 in each channel gives
            // 90 and does not count, while 31 in each gives 93 and does.
            f.symbol.push_back(std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 90);
        }
    }
    f.r /= n;
    f.g /= n;
    f.b /= n;
    return f;
}

TEST_F(ArtLibrary, TheFiveColoursDifferInColourAndInSymbol) {
    const char* colours[] = {"blue", "green", "red", "violet", "yellow"};
    std::vector<Face> faces;
    for (const char* c : colours)
        faces.push_back(faceOf(draw(std::string("ball_") + c, 100), draw(std::string("ball_") + c + "_plain", 100)));
    for (std::size_t i = 0; i < faces.size(); ++i) {
        SCOPED_TRACE(colours[i]);
        double marked = 0;
        for (bool s : faces[i].symbol) marked += s;
        EXPECT_GT(marked / double(faces[i].symbol.size()), 0.12) << "the symbol should stand out from the plain face";
        // Starting at i + 1 compares each pair once, ten pairs for five colours.
        for (std::size_t j = i + 1; j < faces.size(); ++j) {
            SCOPED_TRACE(colours[j]);
            double colourGap = std::abs(faces[i].r - faces[j].r) + std::abs(faces[i].g - faces[j].g) + std::abs(faces[i].b - faces[j].b);
            EXPECT_GT(colourGap, 60.0);
            // Shapes without colour, as a colour-blind player sees them: where only one has symbol.
            double differ = 0;
            // Uses the length of one face to index both, which holds because all the faces are
            // drawn at density 100 and must come out equally large.
            for (std::size_t k = 0; k < faces[i].symbol.size(); ++k) differ += faces[i].symbol[k] != faces[j].symbol[k];
            EXPECT_GT(differ / double(faces[i].symbol.size()), 0.08);
        }
    }
}

// Writes one picture as a PAM file, which ImageMagick turns into a PNG for review.
void writePam(const platform::Image& img, const std::string& path) {
    // Binary mode matters because a pixel byte may equal a newline, which text mode can rewrite on
    // some platforms.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // The assertion leaves this helper only, so the export loop goes on to the next picture after
    // a file that cannot be opened.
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
    // Text that is not a number makes std::stof throw, which fails the test.
    float density = std::getenv("ART_REVIEW_DENSITY") ? std::stof(std::getenv("ART_REVIEW_DENSITY")) : 200.0f;
    platform::SpriteLibrary library;
    content::art::registerArt(library);
    for (const auto& [name, info] : library.all())
        writePam(info.draw(density), std::string(dir) + "/" + info.group + "__" + name + ".pam");
}

} // namespace
