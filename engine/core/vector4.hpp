/*
 * Passes four-component float vectors by value and converts them implicitly to and from the two-
 * and three-component types, so the three mix freely in expressions. Distances, interpolation,
 * stepping and projection are written in terms of the arithmetic operators declared at the end of
 * the struct, and the compound assignments go through those operators as well. Functions that
 * divide by a length first deal with the lengths that would make the result meaningless.
 */
#pragma once
#include <cmath>

#include "engine/core/mathf.hpp"
#include "engine/core/vector2.hpp"
#include "engine/core/vector3.hpp"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // The defaults let two or three numbers do: Vector4(1, 2) is (1, 2, 0, 0).
    constexpr Vector4(float x, float y, float z = 0.0f, float w = 0.0f) : x(x), y(y), z(z), w(w) {}
    // Missing components are 0; converting back drops them.
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    constexpr Vector4(Vector2 v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    constexpr operator Vector3() const { return Vector3(x, y, z); }
    constexpr operator Vector2() const { return Vector2(x, y); }

    static const Vector4 zero, one;

    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors too short to have a direction normalise to zero rather than to NaN.
    Vector4 normalized() const {
        float length = magnitude();
        // (3, 0, 4, 0) has length 5 and gives (0.6, 0, 0.8, 0). A NaN length fails the comparison
        // and gives zero too.
        return length > 1e-5f ? *this / length : Vector4();
    }
    void Normalize() { *this = normalized(); }

    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    // t outside 0 to 1 extrapolates: between 0 and 10, t = 1.5 gives 15.
    static Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        Vector4 toTarget = target - current;
        float sqrDistance = toTarget.sqrMagnitude();
        // Comparing squares saves a root, but squaring loses the sign. Without the sign test a
        // delta of -5 at distance 3 would pass as 9 <= 25 and jump to the target, where it has to
        // move away from it. The zero test keeps the division below from dividing by 0.
        if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + toTarget * (maxDistanceDelta / std::sqrt(sqrDistance));
    }
    static Vector4 Scale(Vector4 a, Vector4 b) { return Vector4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w); }
    static Vector4 Project(Vector4 v, Vector4 onNormal) {
        float sqrLength = Dot(onNormal, onNormal);
        if (sqrLength < Mathf::Epsilon) return Vector4();
        // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0, 0) on
        // (2, 0, 0, 0) gives 6 / 4 = 1.5, hence (3, 0, 0, 0).
        return onNormal * (Dot(v, onNormal) / sqrLength);
    }
    static Vector4 Min(Vector4 a, Vector4 b) {
        return Vector4(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w));
    }
    static Vector4 Max(Vector4 a, Vector4 b) {
        return Vector4(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w));
    }

    Vector4& operator+=(Vector4 o) { return *this = *this + o; }
    Vector4& operator-=(Vector4 o) { return *this = *this - o; }
    Vector4& operator*=(float s) { return *this = *this * s; }
    Vector4& operator/=(float s) { return *this = *this / s; }

    friend Vector4 operator+(Vector4 a, Vector4 b) { return Vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
    friend Vector4 operator-(Vector4 a, Vector4 b) { return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
    friend Vector4 operator-(Vector4 v) { return Vector4(-v.x, -v.y, -v.z, -v.w); }
    friend Vector4 operator*(Vector4 v, float s) { return Vector4(v.x * s, v.y * s, v.z * s, v.w * s); }
    friend Vector4 operator*(float s, Vector4 v) { return v * s; }
    friend Vector4 operator/(Vector4 v, float s) { return Vector4(v.x / s, v.y / s, v.z / s, v.w / s); }
    // Near-equal vectors compare equal so accumulated rounding does not break comparisons.
    friend bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < 1e-10f; }
};

// Defined after the struct because a constexpr member of its own type needs the type to be
// complete; inline lets several source files include the header.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace engine
