/*
 * Supplies scalar helpers for floats and ints, built in layers: Clamp01 bounds the blends, Repeat
 * folds a value into a range, and DeltaAngle uses Repeat to find the shorter way round for the
 * angle functions. Those work in degrees, while Sin, Atan2 and their kin pass straight to the
 * standard library and use radians. The functions hold no state of their own; SmoothDamp carries
 * its velocity between calls in the caller's variable.
 */
#pragma once
// Scalar maths with the float semantics game code expects (degrees for angles, clamped lerps).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // The smallest positive denormal, not the spacing of floats near 1: adding it to 1.0f changes
    // nothing.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    static float Abs(float f) { return std::fabs(f); }
    static int Abs(int v) { return v < 0 ? -v : v; }

    static float Min(float a, float b) { return a < b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    // An empty list gives 0.
    static float Min(std::initializer_list<float> values) { return values.size() ? std::min(values) : 0.0f; }
    static int Min(std::initializer_list<int> values) { return values.size() ? std::min(values) : 0; }
    static float Max(std::initializer_list<float> values) { return values.size() ? std::max(values) : 0.0f; }
    static int Max(std::initializer_list<int> values) { return values.size() ? std::max(values) : 0; }

    // A NaN value fails both comparisons and comes back unchanged.
    static float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
    static int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // Goes past the ends: from 0 to 10 with t = 1.5 gives 15.
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Also works with the ends reversed: from 10 to 0, the value 2.5 gives 0.75. Equal ends give 0
    // instead of dividing by zero.
    static float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }

    // Floor, unlike a truncating remainder, wraps negatives upward: -30 with length 360 gives 330.
    // The clamp catches rounding, and a tiny negative t can still return length itself.
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    // Folds a doubled range back on itself: t = 5 with length 3 stays 5 within 6, then gives 3 -
    // |5 - 3| = 1.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // Shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes
        // -20.
        float delta = Repeat(target - current, 360.0f);
        return delta > 180.0f ? delta - 360.0f : delta;
    }
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

    static float MoveTowards(float current, float target, float maxDelta) {
        // Landing on the target when it is within reach prevents overshoot. A negative maxDelta
        // fails this test and moves away from the target.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        // Returns target as given, which may lie whole turns away from current. Farther off, the
        // step aims at current + delta: from 350 to 10 by 5 it heads for 370 and gives 355.
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }

    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // This cubic has zero slope at both ends, so the motion eases in and out: t = 0.25 becomes
        // 0.15625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Critically damped spring towards target. A non-positive deltaTime leaves everything as it is
    // (the velocity update would otherwise divide by zero).
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
        if (deltaTime <= 0.0f) return current;
        // Keeps omega finite when smoothTime is zero or negative.
        smoothTime = Max(0.0001f, smoothTime);
        float omega = 2.0f / smoothTime;
        float x = omega * deltaTime;
        float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        float originalTarget = target;
        // Limits speed by pulling the target closer: with maxSpeed 10 and smoothTime 0.5, a target
        // 20 away is treated as 5 away. The real target is kept for the overshoot test below.
        float maxChange = maxSpeed * smoothTime;
        float change = Clamp(current - target, -maxChange, maxChange);
        target = current - change;
        float temp = (currentVelocity + omega * change) * deltaTime;
        currentVelocity = (currentVelocity - omega * temp) * decay;
        float output = target + (change + temp) * decay;
        // The two sides agree when the output has passed the target, from below or from above. The
        // output then snaps to it and the velocity becomes 0, so the spring does not swing back.
        if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
            output = originalTarget;
            currentVelocity = (output - originalTarget) / deltaTime;
        }
        return output;
    }

    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger magnitude: around 1000 it is 0.001. The Epsilon term
        // matters at zero, where a strict comparison of 0 with 0 would otherwise fail.
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // Zero counts as positive, so the result is not 0 for any input.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Halves go to the even neighbour, whatever the floating-point environment says.
    static float Round(float f) {
        // 2.5 has the even floor 2 and stays there, while 3.5 goes to 4. For -2.5 the floor is -3,
        // which is odd, so the result is -2.
        float lower = std::floor(f);
        float fraction = f - lower;
        if (fraction != 0.5f) return fraction < 0.5f ? lower : lower + 1.0f;
        return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
    }
    static int FloorToInt(float f) { return static_cast<int>(Floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(Ceil(f)); }
    static int RoundToInt(float f) { return static_cast<int>(Round(f)); }

    // Zero and negatives are not powers of two.
    static bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // Ties go to the larger power; results stay within int (at most 2^30).
    static int ClosestPowerOfTwo(int value) {
        constexpr int largest = 1 << 30;
        if (value <= 1) return 1;
        // Returning here also keeps the shift in the loop below from going past 2^30.
        if (value >= largest) return largest;
        int next = 1;
        while (next < value) next <<= 1;
        int previous = next >> 1;
        // For 6 the neighbours 8 and 4 are both 2 away, so 8 wins; for 5 the nearer 4 does.
        return next - value <= value - previous ? next : previous;
    }
};

}  // namespace engine
