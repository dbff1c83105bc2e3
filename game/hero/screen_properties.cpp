#include "game/hero/screen_properties.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/camera.hpp"

namespace game {

AMBRIX_COMPONENT(ScreenProperties);

namespace {

struct Margins {
    float minX, maxX, minY, maxY;
};

// Wide screens get a play area narrower than the screen, the others one reaching a little past its sides.
constexpr Margins kWide{0.05f, 0.95f, -0.07f, 1.07f};
constexpr Margins kMedium{-0.02f, 1.02f, -0.07f, 1.07f};
constexpr Margins kNarrow{-0.05f, 1.05f, -0.07f, 1.07f};

// The wide test is made in double precision against the double 1.7, so a float aspect of 1.7 (a little above
// the double) counts as wide; the other test stays in single precision.
const Margins& MarginsFor(float aspect) {
    if (double(aspect) >= 1.7) return kWide;
    if (aspect >= 1.5f) return kMedium;
    return kNarrow;
}

}  // namespace

void ScreenProperties::Awake() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Debug::LogError(ToString() + ": no main camera; the play-area margins stay as they were");
        return;
    }
    const Margins& m = MarginsFor(camera->aspect());
    minX = m.minX;
    maxX = m.maxX;
    minY = m.minY;
    maxY = m.maxY;
}

}  // namespace game
