/*
 * Paints smooth-edged vector shapes into a float picture held in memory. A shape is a signed
 * distance function, negative inside, with a bounding box and a flag saying whether its distance
 * can settle whole blocks; builders and combinators wrap one another's functions, and paints are
 * functions from a point to a colour. Canvas::cover turns distance into coverage for the rows the
 * canvas holds, and fill, glow and shadow blend through it in call order. Colours stay
 * premultiplied in the buffer until toImage divides the alpha out and rounds to bytes.
 */
#include "content/art/canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace content::art {

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Box boxAround(const std::vector<Vec2>& points) {
    Box b{points.front(), points.front()};
    for (Vec2 p : points) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

Box unionBox(const Box& a, const Box& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

Box intersectBox(const Box& a, const Box& b) {
    return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
            {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}

// Boxes the four turned corners, so the result may be roomier than the shape: a unit square's box
// turned by 45 degrees becomes 1.41 wide.
Box turnedBox(const Box& b, float degrees, Vec2 about) {
    std::vector<Vec2> corners{b.min, {b.max.x, b.min.y}, b.max, {b.min.x, b.max.y}};
    for (Vec2& c : corners) c = about + platform::rotated(c - about, degrees);
    return boxAround(corners);
}

// Premultiplied working colour.
struct Premul {
    float r, g, b, a;
};
Premul premul(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }
// Below this alpha the division would blow up, so the colour becomes fully clear.
Color straight(Premul p) {
    if (p.a <= 1e-6f) return {0, 0, 0, 0};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

Color sampleStops(const std::vector<Stop>& stops, float t) {
    if (t <= stops.front().at) return stops.front().color;
    if (t >= stops.back().at) return stops.back().color;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const Stop& a = stops[i - 1];
            const Stop& b = stops[i];
            float span = b.at - a.at;
            return mix(a.color, b.color, span > 0 ? (t - a.at) / span : 1.0f);
        }
    }
    return stops.back().color;
}

} // namespace

Shape circle(Vec2 centre, float radius) {
    return {{{centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius}},
            [=](Vec2 p) { return platform::distance(p, centre) - radius; }, true};
}

Shape ellipse(Vec2 centre, Vec2 radii, float degrees) {
    // The usual gradient-scaled estimate: exact on the edge, a bound elsewhere.
    Shape local{{{-radii.x, -radii.y}, radii}, [=](Vec2 p) {
                    float k0 = Vec2{p.x / radii.x, p.y / radii.y}.length();
                    float k1 = Vec2{p.x / (radii.x * radii.x), p.y / (radii.y * radii.y)}.length();
                    if (k1 < 1e-9f) return -std::min(radii.x, radii.y);
                    // For radii 2 and 1 and the point (4, 0), k0 is 2 and k1 is 1, giving the true
                    // distance 2.
                    return k0 * (k0 - 1.0f) / k1;
                }};
    return moved(turned(local, degrees), centre);
}

Shape roundedRect(Vec2 centre, Vec2 size, float cornerRadius, float degrees) {
    Vec2 half = size * 0.5f;
    float r = std::min({cornerRadius, half.x, half.y});
    Shape local{{-half, half}, [=](Vec2 p) {
                    // q is measured from the rectangle shrunk by r. For half sizes 1 and 0.5, r
                    // 0.2 and the point (1.3, 0), q is (0.5, -0.3) and the result 0.5 - 0.2 = 0.3.
                    Vec2 q{std::abs(p.x) - half.x + r, std::abs(p.y) - half.y + r};
                    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
                    return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - r;
                }, true};
    return moved(turned(local, degrees), centre);
}

Shape capsule(Vec2 a, Vec2 b, float width) {
    float r = width * 0.5f;
    Box box = boxAround({a, b}).expanded(r);
    return {box, [=](Vec2 p) {
                Vec2 pa = p - a, ba = b - a;
                float len2 = ba.lengthSquared();
                // Clamping keeps the nearest point on the segment; equal ends leave h at 0 and
                // give a disc.
                float h = len2 > 0 ? clamp01(platform::dot(pa, ba) / len2) : 0.0f;
                return (pa - ba * h).length() - r;
            }, true};
}

// Neighbouring points must differ, because each edge's squared length is a divisor. The closing
// edge from last to first is implied.
Shape polygon(std::vector<Vec2> points) {
    assert(points.size() >= 3);
    Box box = boxAround(points);
    return {box, [pts = std::move(points)](Vec2 p) {
                // Nearest edge for the distance, crossing parity for the side.
                float d = (p - pts[0]).lengthSquared();
                float sign = 1.0f;
                for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    Vec2 e = pts[j] - pts[i];
                    Vec2 w = p - pts[i];
                    Vec2 b = w - e * clamp01(platform::dot(w, e) / e.lengthSquared());
                    d = std::min(d, b.lengthSquared());
                    // An edge includes the height of one end and excludes the other, so a corner
                    // on the point's level isn't counted twice. An odd number of crossings leaves
                    // the sign negative, meaning inside.
                    bool c1 = p.y >= pts[i].y, c2 = p.y < pts[j].y, c3 = e.x * w.y > e.y * w.x;
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
                }
                return sign * std::sqrt(d);
            }, true};
}

Shape regularStar(Vec2 centre, int points, float outer, float inner, float degrees) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // With degrees at 0 the first tip points straight up; five points give ten corners 36
        // degrees apart, outer and inner in turn.
        float a = (90.0f + degrees + 180.0f * float(i) / float(points)) * platform::kDegToRad;
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return polygon(std::move(v));
}

Shape heart(Vec2 centre, float size) {
    // A heart 1.2 wide and 1.1 tall with its tip at the origin, scaled to the size asked for.
    float k = 1.2f / size;
    Box box{{centre.x - size * 0.5f, centre.y - size * 0.46f}, {centre.x + size * 0.5f, centre.y + size * 0.46f}};
    return {box, [=](Vec2 p) {
                Vec2 q = (p - centre) * k + Vec2{0, 0.55f};
                // Mirrored at x = 0, so one half describes both lobes; dividing by k at the end
                // brings the distance back to design units.
                q.x = std::abs(q.x);
                float d;
                if (q.y + q.x > 1.0f) {
                    d = (q - Vec2{0.25f, 0.75f}).length() - std::sqrt(2.0f) / 4.0f;
                } else {
                    float m = 0.5f * std::max(q.x + q.y, 0.0f);
                    d = std::sqrt(std::min((q - Vec2{0, 1}).lengthSquared(), (q - Vec2{m, m}).lengthSquared()));
                    if (q.x < q.y) d = -d;
                }
                return d / k;
            }};
}

Shape arc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float width) {
    float half = width * 0.5f;
    float from = fromDegrees * platform::kDegToRad;
    float span = platform::wrapDegrees(toDegrees - fromDegrees) * platform::kDegToRad;
    // Ends that coincide after wrapping, such as 0 and 360, mean the whole ring.
    if (span <= 0) span = 2 * platform::kPi;
    Vec2 a = centre + Vec2{std::cos(from), std::sin(from)} * radius;
    Vec2 b = centre + Vec2{std::cos(from + span), std::sin(from + span)} * radius;
    Box box{{centre.x - radius - half, centre.y - radius - half}, {centre.x + radius + half, centre.y + radius + half}};
    return {box, [=](Vec2 p) {
                Vec2 q = p - centre;
                // Measured from the start of the arc, so it doesn't matter where atan2 jumps: from
                // 170 degrees, a point at -170 comes out as -340 and then 20.
                float angle = std::atan2(q.y, q.x) - from;
                while (angle < 0) angle += 2 * platform::kPi;
                if (angle <= span) return std::abs(q.length() - radius) - half;
                return std::min(platform::distance(p, a), platform::distance(p, b)) - half;
            }};
}

Shape halfPlane(Vec2 point, Vec2 outwardNormal) {
    Vec2 n = outwardNormal.normalized();
    constexpr float kFar = 1e4f;
    return {{{-kFar, -kFar}, {kFar, kFar}}, [=](Vec2 p) { return platform::dot(p - point, n); }, true};
}

// Taking the smaller distance can understate the depth inside an overlap but doesn't overstate it,
// which is why two exact parts still satisfy the block test in cover.
Shape unite(Shape a, Shape b) {
    Box box = unionBox(a.bounds, b.bounds);
    const bool exact = a.exact && b.exact;
    return {box, [da = std::move(a.distance), db = std::move(b.distance)](Vec2 p) { return std::min(da(p), db(p)); }, exact};
}

Shape unite(std::initializer_list<Shape> shapes) {
    assert(shapes.size() > 0);
    auto it = shapes.begin();
    Shape out = *it;
    for (++it; it != shapes.end(); ++it) out = unite(std::move(out), *it);
    return out;
}

Shape intersect(Shape a, Shape b) {
    Box box = intersectBox(a.bounds, b.bounds);
    const bool exact = a.exact && b.exact;
    return {box, [da = std::move(a.distance), db = std::move(b.distance)](Vec2 p) { return std::max(da(p), db(p)); }, exact};
}

// Negating the cut's distance swaps its inside and outside. Cutting can't enlarge a, so its box
// still holds the result.
Shape subtract(Shape a, Shape cut) {
    Box box = a.bounds;
    const bool exact = a.exact && cut.exact;
    return {box, [da = std::move(a.distance), dc = std::move(cut.distance)](Vec2 p) { return std::max(da(p), -dc(p)); }, exact};
}

Shape outline(Shape s, float width) {
    float half = width * 0.5f;
    return {s.bounds.expanded(half), [d = std::move(s.distance), half](Vec2 p) { return std::abs(d(p)) - half; }, s.exact};
}

Shape grow(Shape s, float by) {
    return {s.bounds.expanded(std::max(by, 0.0f)), [d = std::move(s.distance), by](Vec2 p) { return d(p) - by; }, s.exact};
}

Shape moved(Shape s, Vec2 by) {
    Box box{s.bounds.min + by, s.bounds.max + by};
    return {box, [d = std::move(s.distance), by](Vec2 p) { return d(p - by); }, s.exact};
}

Shape turned(Shape s, float degrees, Vec2 about) {
    if (degrees == 0) return s;
    Box box = turnedBox(s.bounds, degrees, about);
    return {box, [d = std::move(s.distance), degrees, about](Vec2 p) {
                return d(about + platform::rotated(p - about, -degrees));
            }, s.exact};
}

// Distances shrink with the sample point, so they are multiplied back: a unit circle doubled,
// sampled 3 from its centre, gives (1.5 - 1) * 2 = 1. factor must not be 0.
Shape scaled(Shape s, float factor, Vec2 about) {
    Box box{about + (s.bounds.min - about) * factor, about + (s.bounds.max - about) * factor};
    return {box, [d = std::move(s.distance), factor, about](Vec2 p) {
                return d(about + (p - about) / factor) * factor;
            }, s.exact && factor > 0};
}

Paint solid(Color c) {
    return [c](Vec2) { return c; };
}

Paint linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
    assert(!stops.empty());
    Vec2 axis = to - from;
    float len2 = std::max(axis.lengthSquared(), 1e-12f);
    return [=](Vec2 p) { return sampleStops(stops, platform::dot(p - from, axis) / len2); };
}

Paint radial(Vec2 centre, float radius, std::vector<Stop> stops) {
    assert(!stops.empty() && radius > 0);
    return [=](Vec2 p) { return sampleStops(stops, platform::distance(p, centre) / radius); };
}

Color mix(Color a, Color b, float t) {
    // Through premultiplied colour, so a fade to transparent keeps its hue instead of greying.
    Premul pa = premul(a), pb = premul(b);
    // Opaque white halfway to clear black gives 0.5 in all four premultiplied channels, which
    // comes back as white at half alpha.
    return straight({platform::lerp(pa.r, pb.r, t), platform::lerp(pa.g, pb.g, t), platform::lerp(pa.b, pb.b, t),
                     platform::lerp(pa.a, pb.a, t)});
}

Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
Color lighter(Color c, float t) { return {platform::lerp(c.r, 1, t), platform::lerp(c.g, 1, t), platform::lerp(c.b, 1, t), c.a}; }
Color darker(Color c, float t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }

Canvas::Canvas(int widthPx, int heightPx, Vec2 designSize) : Canvas(widthPx, heightPx, designSize, 0, heightPx) {}

// Pixel size and origin come from the whole picture, not the band, so bands line up exactly. The
// larger ratio wins, so the entire design fits: 640 by 1140 pixels for 6.4 by 11.4 units makes a
// pixel 0.01.
Canvas::Canvas(int widthPx, int heightPx, Vec2 designSize, int firstRow, int rows)
    : m_width(std::max(widthPx, 1)), m_height(std::max(heightPx, 1)),
      m_firstRow(std::clamp(firstRow, 0, m_height - 1)), m_rows(std::clamp(rows, 1, m_height - m_firstRow)),
      m_pixel(std::max(designSize.x / float(m_width), designSize.y / float(m_height))),
      m_origin{-float(m_width) * m_pixel * 0.5f, float(m_height) * m_pixel * 0.5f},
      m_rgba(std::size_t(m_width) * m_rows * 4, 0.0f) {}

// Calls blend for each pixel the shape touches, with the pixel's place in the buffer, its design
// point and its coverage. An edge's ramp is at least one pixel wide, or twice the softness if that
// is more.
template <typename Blend> void Canvas::cover(const Shape& shape, float softness, Blend blend) {
    float ramp = std::max(m_pixel, 2.0f * softness);
    Box box = shape.bounds.expanded(ramp);
    int x0 = std::max(0, int(std::floor((box.min.x - m_origin.x) / m_pixel)));
    int x1 = std::min(m_width - 1, int(std::ceil((box.max.x - m_origin.x) / m_pixel)));
    int y0 = std::max(m_firstRow, int(std::floor((m_origin.y - box.max.y) / m_pixel)));
    int y1 = std::min(m_firstRow + m_rows - 1, int(std::ceil((m_origin.y - box.min.y) / m_pixel)));
    bool soft = ramp > m_pixel;
    auto centre = [&](float x, float y) { return Vec2{m_origin.x + (x + 0.5f) * m_pixel, m_origin.y - (y + 0.5f) * m_pixel}; };
    // A block whose centre lies further from the edge than the block's half diagonal and half the
    // ramp is all outside (skipped) or all inside (full coverage) for an exact shape: most of a
    // large picture's pixels are settled without a distance of their own. The margin covers
    // rounding, so the picture is the same as one measured pixel by pixel.
    constexpr int kBlock = 8;
    for (int by = y0; by <= y1; by += kBlock) {
        const int ey = std::min(by + kBlock - 1, y1);
        for (int bx = x0; bx <= x1; bx += kBlock) {
            const int ex = std::min(bx + kBlock - 1, x1);
            bool inside = false;
            if (shape.exact) {
                // Runs between the outermost pixel centres: a full block spans 7 by 7 steps, 4.95
                // pixels of half diagonal, so a hard edge has a reach of about 5.46 pixels.
                const float half = 0.5f * m_pixel * Vec2{float(ex - bx), float(ey - by)}.length();
                const float d = shape.distance(centre(0.5f * float(bx + ex), 0.5f * float(by + ey)));
                const float reach = half + 0.5f * ramp + 0.01f * m_pixel;
                if (d > reach) continue;
                inside = d < -reach;
            }
            for (int y = by; y <= ey; ++y) {
                float* row = &m_rgba[std::size_t(y - m_firstRow) * m_width * 4];
                for (int x = bx; x <= ex; ++x) {
                    Vec2 p = centre(float(x), float(y));
                    float c = 1;
                    if (!inside) {
                        // Half coverage on the edge itself, none half a ramp outside, full half a
                        // ramp inside.
                        c = clamp01(0.5f - shape.distance(p) / ramp);
                        if (c <= 0) continue;
                        // Eases both ends of a soft ramp; 0.25 becomes about 0.16. Hard edges keep
                        // plain linear coverage.
                        if (soft) c = c * c * (3 - 2 * c);
                    }
                    blend(row + std::size_t(x) * 4, p, c);
                }
            }
        }
    }
}

// Source-over on premultiplied colour, so the order of calls decides what hides what.
void Canvas::fill(const Shape& shape, const Paint& paint, float softness) {
    cover(shape, softness, [&](float* dst, Vec2 p, float c) {
        Color col = paint(p);
        float a = col.a * c;
        float keep = 1 - a;
        dst[0] = col.r * a + dst[0] * keep;
        dst[1] = col.g * a + dst[1] * keep;
        dst[2] = col.b * a + dst[2] * keep;
        dst[3] = a + dst[3] * keep;
    });
}

// Adds light without dimming what lies below. Alpha joins as 0.5 and 0.5 to 0.75 and so stays
// within 1, but colour may climb past it, and toImage clamps that.
void Canvas::glow(const Shape& shape, Color color, float softness) {
    cover(shape, softness, [&](float* dst, Vec2, float c) {
        float a = color.a * c;
        dst[0] += color.r * a;
        dst[1] += color.g * a;
        dst[2] += color.b * a;
        dst[3] = dst[3] + a - dst[3] * a;
    });
}

// Paints a dark displaced copy, so call it before filling the shape that casts it.
void Canvas::shadow(const Shape& shape, Vec2 offset, float softness, float opacity) {
    fill(moved(shape, offset), Color{0.05f, 0.03f, 0.12f, opacity}, softness);
}

platform::Image Canvas::toImage() const {
    platform::Image img(m_width, m_rows);
    for (std::size_t i = 0; i < std::size_t(m_width) * m_rows; ++i) {
        const float* s = &m_rgba[i * 4];
        float a = clamp01(s[3]);
        std::uint8_t* d = &img.rgba[i * 4];
        // Rounding by adding a half: the values are never negative, and lround costs a call per
        // channel, which shows on a full-screen picture.
        d[3] = std::uint8_t(a * 255.0f + 0.5f);
        // Too faint for one step of alpha; this also keeps a zero away from the division below.
        if (d[3] == 0) {
            d[0] = d[1] = d[2] = 0;
            continue;
        }
        const float inverse = 255.0f / a;
        for (int k = 0; k < 3; ++k) d[k] = std::uint8_t(std::clamp(s[k] * inverse, 0.0f, 255.0f) + 0.5f);
    }
    return img;
}

} // namespace content::art
