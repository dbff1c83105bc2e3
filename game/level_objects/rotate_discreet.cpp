#include "game/level_objects/rotate_discreet.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace game {

AMBRIX_COMPONENT(RotateDiscreet);

void RotateDiscreet::Start() { timer = 0; }

void RotateDiscreet::Update() {
    timer -= engine::Time::deltaTime;
    if (timer >= 0) return;
    // Set, not increased: time left over from a long frame is dropped.
    timer = interval;
    transform()->Rotate({0, 0, stepAngle}, engine::Space::Self);
}

void RotateDiscreet::Fields(engine::FieldVisitor& f) {
    f("stepAngle", stepAngle);
    f("interval", interval);
    f("timer", timer);
}

}  // namespace game
