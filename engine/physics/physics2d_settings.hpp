#pragma once
// The 2D physics part of the player settings. The manifest loader fills it; Physics2D reads it at every step.
#include <array>
#include <cstdint>

#include "engine/core/vector2.hpp"

namespace engine {

struct Physics2DSettings {
    static constexpr int kLayerCount = 32;

    Vector2 gravity{0.0f, -9.81f};  // m/s²
    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = true;
    // Bit j of entry i is set when layers i and j collide. Kept symmetric by IgnoreLayerCollision.
    std::array<std::uint32_t, kLayerCount> layerCollisionMasks = AllCollide();

    // Throws std::out_of_range for a layer outside 0..31.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    bool LayersCollide(int layer1, int layer2) const { return (layerCollisionMasks[layer1] >> layer2) & 1u; }

private:
    static constexpr std::array<std::uint32_t, kLayerCount> AllCollide() {
        std::array<std::uint32_t, kLayerCount> masks{};
        masks.fill(0xffffffffu);
        return masks;
    }
};

}  // namespace engine
