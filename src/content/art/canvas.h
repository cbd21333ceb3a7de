#pragma once
// A small anti-aliased rasterizer for the art we draw in code.
//
// Every shape is a signed distance function (negative inside) with a bounding box; coverage of a
// pixel comes from the distance at its centre divided by the pixel size, which gives clean edges at
// any density without supersampling. Softness widens that ramp for shadows and glows. The canvas
// works in design coordinates (origin at the centre, y up) and keeps premultiplied float colour
// until the picture is handed out as a straight RGBA8 image.
#include "platform/image.h"
#include "platform/math.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace content::art {

using platform::Color;
using platform::Vec2;

struct Box {
    Vec2 min, max;
    Box expanded(float by) const { return {{min.x - by, min.y - by}, {max.x + by, max.y + by}}; }
};

// A region of the plane. The distance need only be exact near the edge; inside and far outside,
// a bound is enough (combinations of shapes are). An exact shape's distance changes no faster than
// the position (true of real distances and their unions, cuts, outlines and moves, not of the
// ellipse's estimate): the canvas then settles whole blocks of pixels from one distance.
struct Shape {
    Box bounds;
    std::function<float(Vec2)> distance;
    bool exact = false;
};

Shape circle(Vec2 centre, float radius);
Shape ellipse(Vec2 centre, Vec2 radii, float degrees = 0);
Shape roundedRect(Vec2 centre, Vec2 size, float cornerRadius, float degrees = 0);
Shape capsule(Vec2 a, Vec2 b, float width);  // a line with round ends
Shape polygon(std::vector<Vec2> points);     // any simple polygon, either winding
Shape regularStar(Vec2 centre, int points, float outer, float inner, float degrees = 0);
Shape heart(Vec2 centre, float size);        // about size wide and tall
// A stroked arc with round ends, counter-clockwise from one angle to the other (degrees, 0 = +x).
Shape arc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float width);
// Everything on the far side of the line through point, away from the normal; only useful to cut.
Shape halfPlane(Vec2 point, Vec2 outwardNormal);

Shape unite(Shape a, Shape b);
Shape unite(std::initializer_list<Shape> shapes);
Shape intersect(Shape a, Shape b);
Shape subtract(Shape a, Shape cut);
Shape outline(Shape s, float width);  // a band of the given width centred on the edge
Shape grow(Shape s, float by);        // negative shrinks
Shape moved(Shape s, Vec2 by);
Shape turned(Shape s, float degrees, Vec2 about = {});
Shape scaled(Shape s, float factor, Vec2 about = {});

// Colour as a function of the design position. Straight alpha.
using Paint = std::function<Color(Vec2)>;
struct Stop {
    float at;
    Color color;
};
Paint solid(Color c);
Paint linear(Vec2 from, Vec2 to, std::vector<Stop> stops);
Paint radial(Vec2 centre, float radius, std::vector<Stop> stops);
Color mix(Color a, Color b, float t);
Color withAlpha(Color c, float a);
Color lighter(Color c, float t);  // toward white
Color darker(Color c, float t);   // toward black

class Canvas {
public:
    // A picture of the given pixel size showing the design rectangle of designSize centred on the
    // origin; pixels are square, so the design aspect should match the pixel aspect.
    Canvas(int widthPx, int heightPx, Vec2 designSize);
    // Only the rows firstRow .. firstRow + rows - 1 of that picture: bands of one picture can be
    // painted apart (on several threads) and put together pixel for pixel as the whole.
    Canvas(int widthPx, int heightPx, Vec2 designSize, int firstRow, int rows);

    int width() const { return m_width; }
    int height() const { return m_height; }
    float pixel() const { return m_pixel; }  // one pixel in design units

    // Source-over: paints the shape; softness (design units) blurs its edge on both sides.
    void fill(const Shape& shape, const Paint& paint, float softness = 0);
    void fill(const Shape& shape, Color color, float softness = 0) { fill(shape, solid(color), softness); }
    void stroke(const Shape& shape, float width, Color color) { fill(outline(shape, width), color); }
    // Adds light: brightens what is there, as a glow does.
    void glow(const Shape& shape, Color color, float softness);
    // A blurred dark copy of the shape under what is drawn next.
    void shadow(const Shape& shape, Vec2 offset, float softness, float opacity);

    // The rows this canvas holds, as a picture of that many rows.
    platform::Image toImage() const;

private:
    template <typename Blend> void cover(const Shape& shape, float softness, Blend blend);

    int m_width, m_height;
    int m_firstRow, m_rows;
    float m_pixel;
    Vec2 m_origin;  // design position of the top-left corner
    std::vector<float> m_rgba;  // premultiplied
};

} // namespace content::art
