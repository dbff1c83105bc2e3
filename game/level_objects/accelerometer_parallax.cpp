/*
 * Eases the object toward a position computed from the accelerometer each frame, leaving its z
 * alone.
 */
#include "game/level_objects/accelerometer_parallax.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"

namespace game {

AMBRIX_COMPONENT(AccelerometerParallax);

void AccelerometerParallax::Update() {
    engine::Vector3 a = engine::Input::acceleration();
    engine::Vector3 at = transform()->position();
    engine::Vector3 target(a.x * amount.x, a.y * amount.y, at.z);
    // Covers a share of the remaining distance: a 0.02 s frame at rate 5 moves a tenth of the way.
    transform()->SetPosition(engine::Vector3::Lerp(at, target, engine::Time::deltaTime * smoothing));
}

void AccelerometerParallax::Fields(engine::FieldVisitor& f) {
    f("amount", amount);
    f("smoothing", smoothing);
}

}  // namespace game
