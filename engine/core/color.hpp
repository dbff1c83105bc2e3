/*
 * Does colour arithmetic in floats and converts to and from bytes for compact storage. Color
 * leaves its channels unclamped, so sums may exceed 1; the range is enforced on the way into
 * Color32.
 */
#pragma once
// RGBA colours: Color with float channels in 0..1, Color32 with byte channels.
#include <cstdint>

#include "engine/core/mathf.hpp"

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Gives transparent black, equal to clear, whereas the constructor below makes an opaque
    // colour unless alpha is passed.
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    // Only declared here, because Color is still incomplete inside its own body; the values are
    // defined after the class.
    static const Color white, black, red, green, blue, clear, yellow, cyan, magenta, gray, grey;

    // A t outside 0..1 runs past the ends: a channel going from 0 to 1 at t = 1.5 gives 1.5. Lerp
    // clamps t first and so stops at the ends.
    static Color LerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }
    static Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Mathf::Clamp01(t)); }

    // The operators treat alpha like any other channel: white + white has alpha 2, and white *
    // 0.5f is half transparent as well as grey.
    friend constexpr Color operator+(Color x, Color y) { return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a); }
    friend constexpr Color operator-(Color x, Color y) { return Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a); }
    friend constexpr Color operator*(Color x, Color y) { return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a); }
    friend constexpr Color operator*(Color c, float s) { return Color(c.r * s, c.g * s, c.b * s, c.a * s); }
    friend constexpr Color operator*(float s, Color c) { return c * s; }
    friend constexpr Color operator/(Color c, float s) { return Color(c.r / s, c.g / s, c.b / s, c.a / s); }
    friend constexpr bool operator==(Color x, Color y) = default;
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
// A warm yellow rather than pure (1, 1, 0).
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey = Color::gray;

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r(r), g(g), b(b), a(a) {}
    // Channels are clamped to 0..1 and rounded to the nearest byte.
    Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    // Implicit in both directions, so either type can be passed where the other is wanted. Byte 51
    // becomes 0.2.
    constexpr operator Color() const { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

    friend constexpr bool operator==(Color32 x, Color32 y) = default;

private:
    static std::uint8_t ToByte(float channel) {
        // Clamping has to precede the cast, since converting a float outside the byte's range is
        // undefined. 0.2 gives 51 and 1.7 gives 255.
        return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f));
    }
};

}  // namespace engine
