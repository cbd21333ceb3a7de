/*
 * Draws shapes on a canvas, turns it into an image and checks the resulting bytes. A table pairs
 * shapes with areas worked out by formula, and one parameterised test compares them with the
 * summed alpha at a coarse and a fine resolution. Two separate tests cover the blending of layers
 * and the pixels no shape reaches.
 */
#include "content/art/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace content::art;

// Sums the alpha of a white shape drawn on a 4 x 4 canvas: with correct edges and a correct
// inside test, that is the shape's area at any density.
double paintedArea(const Shape& shape, int pixels) {
    Canvas canvas(pixels, pixels, {4, 4});
    canvas.fill(shape, Color{1, 1, 1, 1});
    platform::Image img = canvas.toImage();
    double sum = 0;
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) sum += img.rgba[i] / 255.0;
    // The canvas is 4 units wide, so at 160 pixels each pixel is 0.025 units wide and stands for
    // 0.000625 square units.
    double pixelArea = (4.0 / pixels) * (4.0 / pixels);
    return sum * pixelArea;
}

struct AreaCase {
    const char* name;
    // A recipe and not a finished shape: the test calls it anew for each resolution.
    std::function<Shape()> shape;
    double area;
};

struct CanvasArea : ::testing::TestWithParam<AreaCase> {};

TEST_P(CanvasArea, CoverageAddsUpToTheShapeArea) {
    const AreaCase& c = GetParam();
    for (int pixels : {37, 160}) {
        // Allows 1.5 percent of the area plus the area of one pixel. For the square of area 4 at
        // 37 pixels that is 0.06 + 0.0117.
        EXPECT_NEAR(paintedArea(c.shape(), pixels), c.area, c.area * 0.015 + 16.0 / (pixels * pixels)) << pixels;
    }
}

const double kPi = 3.14159265358979;

// A shape must fit on the canvas, or the part cut off is missing from the sum. The ring of width
// 0.2 lies half on each side of radius 1, hence 1.1 and 0.9 squared. The half arc is half such a
// ring plus two round ends of radius 0.1.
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
    // Larger than the canvas, so no soft edge lowers the alpha of the pixel read below.
    Shape all = roundedRect({}, {8, 8}, 0);
    canvas.fill(all, Color{1, 0, 0, 0.5f});
    canvas.fill(all, Color{0, 0, 1, 0.5f});
    platform::Image img = canvas.toImage();
    const std::uint8_t* p = img.at(1, 1);
    // 0.5 blue over 0.5 red: alpha 0.75, colour two parts blue to one part red.
    EXPECT_NEAR(p[3], 191, 1);
    // Red keeps 0.5 * 0.5 = 0.25 under the blue, and 0.25 / 0.75 of 255 is 85.
    EXPECT_NEAR(p[0], 85, 1);
    EXPECT_NEAR(p[2], 170, 1);
    EXPECT_EQ(p[1], 0);
}

TEST(Canvas, TransparentPixelsCarryNoColour) {
    Canvas canvas(8, 8, {1, 1});
    canvas.fill(circle({}, 0.1f), Color{1, 1, 0, 1});
    platform::Image img = canvas.toImage();
    const std::uint8_t* corner = img.at(0, 0);
    // Bytes cannot be negative, so a zero sum means all four are zero.
    EXPECT_EQ(corner[0] + corner[1] + corner[2] + corner[3], 0);
}

} // namespace
