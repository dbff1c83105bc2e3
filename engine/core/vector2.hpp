/*
 * A two-component float vector passed by value, with the usual geometry helpers. Operations that
 * would divide by a length check first for vectors too short to have one. Equality is approximate,
 * true for points less than about 1e-5 apart, so it is unsuitable as a basis for hashing or exact
 * change detection.
 */
#pragma once
#include <cmath>

#include "engine/core/mathf.hpp"

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    // Only declared here, because the type is still incomplete inside its own body; the
    // definitions follow the struct.
    static const Vector2 zero, one, up, down, left, right;

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors too short to have a direction normalise to zero rather than to NaN.
    Vector2 normalized() const {
        float length = magnitude();
        return length > 1e-5f ? Vector2(x / length, y / length) : Vector2();
    }
    void Normalize() { *this = normalized(); }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    // A t outside 0 to 1 runs past the ends: from (0, 0) to (10, 0), 1.5 gives (15, 0).
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        Vector2 toTarget(target.x - current.x, target.y - current.y);
        float sqrDistance = toTarget.sqrMagnitude();
        // Comparing squares saves a root, and arriving exactly on the target prevents overshoot.
        // The zero test also protects the division below. A negative step moves away from the
        // target, so its square must not count as reaching it.
        if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // From (0, 0) towards (3, 4) with a step of 1, the scale is 1 / 5 and the result (0.6,
        // 0.8).
        float scale = maxDistanceDelta / std::sqrt(sqrDistance);
        return Vector2(current.x + toTarget.x * scale, current.y + toTarget.y * scale);
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        // Vectors within the limit come back untouched, free of rounding. (6, 8) limited to 5
        // becomes (0.6, 0.8) * 5 = (3, 4).
        if (v.sqrMagnitude() <= maxLength * maxLength) return v;
        Vector2 direction = v.normalized();
        return Vector2(direction.x * maxLength, direction.y * maxLength);
    }
    static Vector2 Scale(Vector2 a, Vector2 b) { return Vector2(a.x * b.x, a.y * b.y); }
    // Unsigned angle in degrees; 0 when either vector has no direction.
    static float Angle(Vector2 from, Vector2 to) {
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        // Rounding can push the cosine just past 1 or -1, where acos would return NaN.
        return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    static Vector2 Reflect(Vector2 direction, Vector2 normal) {
        // Expects a normal of length 1. (1, -1) against (0, 1) has a dot product of -1, so the
        // factor is 2 and the result (1, 1).
        float factor = -2.0f * Dot(normal, direction);
        return Vector2(factor * normal.x + direction.x, factor * normal.y + direction.y);
    }
    static Vector2 Min(Vector2 a, Vector2 b) { return Vector2(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)); }
    static Vector2 Max(Vector2 a, Vector2 b) { return Vector2(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)); }

    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

    friend Vector2 operator+(Vector2 a, Vector2 b) { return Vector2(a.x + b.x, a.y + b.y); }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y); }
    friend Vector2 operator-(Vector2 v) { return Vector2(-v.x, -v.y); }
    friend Vector2 operator*(Vector2 v, float s) { return Vector2(v.x * s, v.y * s); }
    friend Vector2 operator*(float s, Vector2 v) { return Vector2(v.x * s, v.y * s); }
    // Unchecked: an s of 0 gives infinite or NaN components.
    friend Vector2 operator/(Vector2 v, float s) { return Vector2(v.x / s, v.y / s); }
    // Near-equal vectors compare equal so accumulated rounding does not break comparisons.
    friend bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-10f; }
};

// Being constexpr, these are ready before any static initialiser runs; y points up.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

}  // namespace engine
