/*
 * The three-component counterpart of Vector2, used for positions, directions, scales and Euler
 * angles. It converts to and from Vector2 implicitly, so flat and spatial code can be mixed. Short
 * vectors and approximate equality are treated as in Vector2, with the same thresholds.
 */
#pragma once
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/mathf.hpp"
#include "engine/core/vector2.hpp"

namespace engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z = 0.0f) : x(x), y(y), z(z) {}
    // Together with the conversion below this loses z without a cast: (1, 2, 3) passed through a
    // Vector2 comes back as (1, 2, 0).
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr operator Vector2() const { return Vector2(x, y); }

    static const Vector3 zero, one, up, down, left, right, forward, back;

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors too short to have a direction normalise to zero rather than to NaN.
    Vector3 normalized() const {
        float length = magnitude();
        return length > 1e-5f ? Vector3(x / length, y / length, z / length) : Vector3();
    }
    void Normalize() { *this = normalized(); }
    // "(1.0, -2.5, 0.0)": one decimal per component, as log lines show vectors.
    std::string ToString() const {
        char text[96];
        // snprintf cuts the text to the buffer, which matters only for huge values: a float near
        // 3.4e38 prints 39 digits before its point.
        std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", x, y, z);
        return text;
    }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and zero when they are parallel. The order matters: right with
    // up gives forward (0, 0, 1), up with right gives back.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    // Does not limit t, so values outside 0 to 1 extrapolate; Lerp stops at the ends.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        Vector3 toTarget = target - current;
        float sqrDistance = toTarget.sqrMagnitude();
        // Lands exactly on the target when it is within reach, which also keeps a zero distance
        // out of the division. A negative step skips the reach test and moves away.
        if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // From the origin towards (2, 3, 6), 7 away, a step of 3.5 scales by 0.5 and gives (1,
        // 1.5, 3).
        return current + toTarget * (maxDistanceDelta / std::sqrt(sqrDistance));
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        // A vector is only ever shortened: (0, 3, 4) stays as it is under a limit of 10 and
        // becomes (0, 0.6, 0.8) under a limit of 1.
        return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }
    // Unsigned angle in degrees; 0 when either vector has no direction.
    static float Angle(Vector3 from, Vector3 to) {
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        // The clamp keeps a cosine rounded slightly beyond 1 from turning into NaN. For right and
        // up the dot product is 0, which gives 90 degrees.
        return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // The normal must have length 1. (1, -2, 0) against up has a dot product of -2, so (0, 4, 0)
    // is added and the result is (1, 2, 0).
    static Vector3 Reflect(Vector3 direction, Vector3 normal) { return normal * (-2.0f * Dot(normal, direction)) + direction; }
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        // Dividing by the squared length means onNormal may have a length other than 1: (3, 4, 0)
        // on (2, 0, 0) gives 6 / 4 = 1.5 times it, (3, 0, 0). A near-zero onNormal gives zero.
        float sqrLength = Dot(onNormal, onNormal);
        if (sqrLength < Mathf::Epsilon) return Vector3();
        return onNormal * (Dot(v, onNormal) / sqrLength);
    }
    // Works per component, so the result may equal neither input: (1, 5, 0) and (3, 2, 4) give (1,
    // 2, 0).
    static Vector3 Min(Vector3 a, Vector3 b) {
        return Vector3(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z));
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return Vector3(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z));
    }

    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    friend Vector3 operator+(Vector3 a, Vector3 b) { return Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
    friend Vector3 operator-(Vector3 v) { return Vector3(-v.x, -v.y, -v.z); }
    friend Vector3 operator*(Vector3 v, float s) { return Vector3(v.x * s, v.y * s, v.z * s); }
    friend Vector3 operator*(float s, Vector3 v) { return Vector3(v.x * s, v.y * s, v.z * s); }
    friend Vector3 operator/(Vector3 v, float s) { return Vector3(v.x / s, v.y / s, v.z / s); }
    // Near-equal vectors compare equal so accumulated rounding does not break comparisons.
    friend bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
};

// These fix the axes used by Transform's right(), up() and forward(): x to the right, y up, z
// forward.
inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

}  // namespace engine
