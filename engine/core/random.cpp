#include "engine/core/random.hpp"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr std::uint32_t kSeedMultiplier = 1812433253u;
constexpr std::uint32_t kValueMask = 0x7FFFFFu;

// Expands a seed into four words; they are never all zero, which xorshift could not leave.
std::array<std::uint32_t, 4> Seed(std::uint32_t seed) {
    std::array<std::uint32_t, 4> state{seed};
    for (int i = 1; i < 4; ++i) state[i] = state[i - 1] * kSeedMultiplier + 1u;
    return state;
}

// Until a game seeds it, each run gets its own sequence.
std::array<std::uint32_t, 4> StartupState() {
    return Seed(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

}  // namespace

std::array<std::uint32_t, 4> Random::state_ = StartupState();

void Random::InitState(int seed) { state_ = Seed(static_cast<std::uint32_t>(seed)); }

std::uint32_t Random::Next() {
    std::uint32_t t = state_[0] ^ (state_[0] << 11);
    state_[0] = state_[1];
    state_[1] = state_[2];
    state_[2] = state_[3];
    state_[3] = state_[3] ^ (state_[3] >> 19) ^ t ^ (t >> 8);
    return state_[3];
}

int Random::Range(int a, int b) {
    if (a == b) return a;
    // The span can exceed int (Range(INT_MIN, INT_MAX)), so it is worked out in 64 bits.
    std::int64_t span = static_cast<std::int64_t>(b) - a;
    std::int64_t offset = static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(span < 0 ? -span : span));
    return static_cast<int>(a < b ? a + offset : a - offset);
}

float Random::Range(float a, float b) {
    float t = value();
    float result = a * (1.0f - t) + b * t;
    return Mathf::Clamp(result, Mathf::Min(a, b), Mathf::Max(a, b));
}

float Random::value() { return static_cast<float>(Next() & kValueMask) / static_cast<float>(kValueMask); }

Vector2 Random::insideUnitCircle() {
    float angle = value() * 2.0f * Mathf::PI;
    float radius = std::sqrt(value());
    return Vector2(std::cos(angle) * radius, std::sin(angle) * radius);
}

Vector3 Random::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = value() * 2.0f * Mathf::PI;
    float radius = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return Vector3(std::cos(angle) * radius, std::sin(angle) * radius, z);
}

}  // namespace engine
