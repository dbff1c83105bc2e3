#pragma once
// Global seedable random numbers (xorshift128). The same seed gives the same sequence on every
// platform and library version. Not thread-safe: use from the main thread.
#include <array>
#include <cstdint>

#include "engine/core/vector2.hpp"
#include "engine/core/vector3.hpp"

namespace engine {

class Random {
public:
    static void InitState(int seed);

    // Integers: b is excluded. a == b gives a; a > b gives a value in (b, a].
    static int Range(int a, int b);
    // Floats: both ends included, in either order.
    static float Range(float a, float b);
    // In [0, 1], both ends included.
    static float value();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();

private:
    static std::uint32_t Next();
    static std::array<std::uint32_t, 4> state_;
};

}  // namespace engine
