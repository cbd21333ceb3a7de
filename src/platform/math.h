/*
 * Provides plain value types and free functions for positions, colours and angles. Everything is
 * passed and returned by value, and nothing here keeps state. Angles are in degrees at the
 * interface and become radians only inside the trigonometric calls. Vec2 converts implicitly to
 * Vec3 with z 0, while the way back has to be asked for through xy().
 */
#pragma once
// Small value types shared by the engine and the game: 2D/3D vectors, colours, angles.
#include <algorithm>
#include <cmath>

namespace platform {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison with no tolerance; Input::sample relies on it to tell a stationary pointer
    // from a moved one.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    Vec2 normalized() const {
        float l = length();
        // A vector too short to have a usable direction gives zero instead of a division by almost
        // nothing, so callers may get a result whose length is not 1. (3, 4) gives (0.6, 0.8).
        return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{};
    }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// Positive when b lies counter-clockwise of a with y up: (1, 0) and (0, 1) give 1, swapped they
// give -1.
constexpr float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
// Turns v counter-clockwise by the given degrees (y up).
inline Vec2 rotated(Vec2 v, float degrees) {
    // Most objects are not turned: the same sums with cos 1 and sin of a signed zero, without the calls.
    if (degrees == 0) {
        // -0 also compares equal to 0, so z keeps the sign that the sine would have had, and zeros
        // in the result come out with the same sign as on the full path.
        const float z = degrees * kDegToRad;
        return {v.x - v.y * z, v.x * z + v.y};
    }
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
// Component-wise product, as scales compose.
constexpr Vec3 scaled(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB.
    static constexpr Color hex(unsigned rgb, float alpha = 1) {
        // Each channel is masked to 8 bits, so bits above the lowest 24 are ignored. 0xff8000
        // gives r 1, g 128/255 (about 0.502) and b 0.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
};

// t is not clamped: values outside 0 to 1 extrapolate, so lerp(10, 20, 1.5) is 25.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// Wraps an angle into [0, 360).
inline float wrapDegrees(float a) {
    // fmod keeps the sign of its first argument, hence the correction for negatives: -30 becomes
    // 330, and 370 becomes 10.
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}
// Shortest signed difference b - a in degrees, in (-180, 180].
inline float deltaDegrees(float a, float b) {
    // The remainder lies between -360 and 360, so one turn either way is enough. From 350 to 10 it
    // is -340, which becomes 20; from 10 to 350 it is 340, which becomes -20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    // The <= sends exactly -180 to 180, so a half turn has a single answer whichever way it is
    // taken.
    if (d <= -180) d += 360;
    return d;
}

} // namespace platform
