#pragma once
// The play area of a level: four margins in viewport units of the main camera (0 is the left or bottom edge
// of the screen, 1 the right or top edge), chosen from the camera's aspect when the level's component wakes.
// The aim must lie on or inside them; the hero dies when it is not strictly inside them.
#include "engine/core/script.hpp"
#include "engine/core/vector3.hpp"

namespace game {

class ScreenProperties : public engine::Script {
public:
    // Shared by the whole program and kept across scene loads; 0 (an empty play area) until the first wake.
    static inline float minX = 0;
    static inline float maxX = 0;
    static inline float minY = 0;
    static inline float maxY = 0;

    // A viewport point strictly inside the margins, where the hero lives and a flying bullet is kept.
    static bool IsStrictlyInside(const engine::Vector3& viewport) {
        return minX < viewport.x && viewport.x < maxX && minY < viewport.y && viewport.y < maxY;
    }

    static float GetMinX() { return minX; }
    static float GetMaxX() { return maxX; }
    static float GetMinY() { return minY; }
    static float GetMaxY() { return maxY; }

    // From the main camera's aspect; without a main camera the margins keep their earlier values.
    void Awake() override;
};

}  // namespace game
