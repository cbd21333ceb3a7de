/*
 * Checks the canvas through the bytes of the images it produces. A table of shapes with areas
 * known from geometry feeds two tests: one adds up coverage at two densities, the other requires
 * the block shortcut to give the same bytes as measuring pixel by pixel. Further tests pin down
 * how half-transparent layers mix, painting in bands, and the emptiness of uncovered pixels. Fills
 * come before toImage, and no canvas is shared between tests.
 */
#include "content/art/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace content::art;

// Sums the alpha of a white shape drawn on a 4 x 4 canvas: with correct edges and a correct
// inside test, that is the shape's area at any density.
double paintedArea(const Shape& shape, int pixels) {
    Canvas canvas(pixels, pixels, {4, 4});
    canvas.fill(shape, Color{1, 1, 1, 1});
    platform::Image img = canvas.toImage();
    double sum = 0;
    // Bytes run red, green, blue, alpha, so starting at 3 and stepping by 4 reads the alphas
    // alone.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) sum += img.rgba[i] / 255.0;
    double pixelArea = (4.0 / pixels) * (4.0 / pixels);
    return sum * pixelArea;
}

struct AreaCase {
    const char* name;
    std::function<Shape()> shape;
    double area;
};

struct CanvasArea : ::testing::TestWithParam<AreaCase> {};

TEST_P(CanvasArea, CoverageAddsUpToTheShapeArea) {
    const AreaCase& c = GetParam();
    for (int pixels : {37, 160}) {
        // The slack is 1.5% of the area plus the area of one pixel, (4 / pixels) squared. For the
        // circle of area 4.52 that is about 0.080 at 37 pixels and 0.068 at 160.
        EXPECT_NEAR(paintedArea(c.shape(), pixels), c.area, c.area * 0.015 + 16.0 / (pixels * pixels)) << pixels;
    }
}

// Sharp and soft, solid and shaded: the picture of a shape whose blocks the canvas settles from
// one distance each, and the same shape measured pixel by pixel.
TEST_P(CanvasArea, BlocksSettleAsEveryPixelWould) {
    Shape settled = GetParam().shape();
    Shape measured = settled;
    measured.exact = false;
    for (float softness : {0.0f, 0.3f}) {
        Canvas a(203, 160, {5, 4}), b(203, 160, {5, 4});
        const Paint shade = linear({-2, 0}, {2, 1}, {{0, Color{1, 0.5f, 0, 1}}, {1, Color{0, 0.2f, 1, 0.6f}}});
        a.fill(settled, shade, softness);
        b.fill(measured, shade, softness);
        EXPECT_EQ(a.toImage().rgba, b.toImage().rgba) << softness;
    }
}

const double kPi = 3.14159265358979;

// Each shape must lie wholly on the 4 x 4 canvas, or the cut-off part would be missing from the
// sum. The ring's 0.2 stroke straddles radius 1, from 0.9 to 1.1, hence 1.21 - 0.81. The arc is
// half of that ring, kPi * 0.2, plus two round ends that together make a disc of radius 0.1.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CanvasArea,
    ::testing::Values(
        AreaCase{"Circle", [] { return circle({0.3f, -0.2f}, 1.2f); }, kPi * 1.44},
        AreaCase{"TurnedRoundedRect", [] { return roundedRect({0, 0}, {2, 1}, 0.25f, 30); }, 2.0 - (4 - kPi) * 0.0625},
        AreaCase{"ClockwiseTriangle", [] { return polygon({{-1, -1}, {0, 1}, {1, -1}}); }, 2.0},
        AreaCase{"AnticlockwiseSquare", [] { return polygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}); }, 4.0},
        AreaCase{"Capsule", [] { return capsule({-1, 0}, {1, 0}, 0.5f); }, 2 * 0.5 + kPi * 0.0625},
        AreaCase{"RingIsOuterMinusInner", [] { return outline(circle({}, 1), 0.2f); }, kPi * (1.21 - 0.81)},
        AreaCase{"SquareMinusCircle", [] { return subtract(roundedRect({}, {2, 2}, 0), circle({}, 0.5f)); }, 4 - kPi * 0.25},
        AreaCase{"HalfCircleByPlane", [] { return intersect(circle({}, 1), halfPlane({0, 0}, {0, -1})); }, kPi / 2},
        AreaCase{"ScaledMovedCircle", [] { return moved(scaled(circle({}, 0.5f), 2), {0.5f, 0}); }, kPi},
        AreaCase{"HalfArc", [] { return arc({}, 1, 0, 180, 0.2f); }, kPi * 0.2 + kPi * 0.01}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Canvas, CompositesStraightAlphaOver) {
    Canvas canvas(4, 4, {4, 4});
    Shape all = roundedRect({}, {8, 8}, 0);
    canvas.fill(all, Color{1, 0, 0, 0.5f});
    canvas.fill(all, Color{0, 0, 1, 0.5f});
    platform::Image img = canvas.toImage();
    const std::uint8_t* p = img.at(1, 1);
    // 0.5 blue over 0.5 red: alpha 0.75, colour two parts blue to one part red.
    EXPECT_NEAR(p[3], 191, 1);
    // Straight alpha divides by the result's alpha: red is 0.5 * 0.5 / 0.75 = 1/3, or 85.
    // Premultiplied bytes would give about 64 instead.
    EXPECT_NEAR(p[0], 85, 1);
    EXPECT_NEAR(p[2], 170, 1);
    EXPECT_EQ(p[1], 0);
}

// A picture painted in bands of rows, put together, is the picture painted whole.
TEST(Canvas, BandsMakeTheWholePicture) {
    auto paint = [](Canvas& c) {
        c.fill(roundedRect({}, {4.1f, 6.1f}, 0), linear({0, 3}, {0, -3}, {{0, Color{0.4f, 0.8f, 0.3f, 1}}, {1, Color{0.1f, 0.4f, 0.2f, 1}}}));
        c.fill(ellipse({0.5f, 1}, {1.5f, 0.6f}, 20), Color{1, 1, 1, 0.5f}, 0.2f);
        c.fill(capsule({-1.5f, -2.8f}, {1.2f, 2.9f}, 0.7f), Color{0.9f, 0.8f, 0.6f, 1});
        c.glow(circle({-1, -1}, 0.4f), Color{1, 1, 0.6f, 0.8f}, 0.3f);
    };
    Canvas whole(120, 181, {4, 6});
    paint(whole);
    std::vector<std::uint8_t> stitched;
    // Three bands of 61 rows ask for 183 of the 181 rows, so the last one starts at 122 and holds
    // only 59. They must be joined from row 0 on for the bytes to line up.
    for (auto [first, rows] : {std::pair{0, 61}, std::pair{61, 61}, std::pair{122, 61}}) {
        Canvas band(120, 181, {4, 6}, first, rows);
        paint(band);
        const platform::Image part = band.toImage();
        EXPECT_EQ(part.height, std::min(rows, 181 - first));
        stitched.insert(stitched.end(), part.rgba.begin(), part.rgba.end());
    }
    EXPECT_EQ(stitched, whole.toImage().rgba);
}

TEST(Canvas, TransparentPixelsCarryNoColour) {
    Canvas canvas(8, 8, {1, 1});
    canvas.fill(circle({}, 0.1f), Color{1, 1, 0, 1});
    platform::Image img = canvas.toImage();
    const std::uint8_t* corner = img.at(0, 0);
    // Bytes cannot be negative, so a zero sum means that all four are zero.
    EXPECT_EQ(corner[0] + corner[1] + corner[2] + corner[3], 0);
}

} // namespace
