/*
 * Drives the object's x and y scale from a sine whose phase grows with frame time.
 */
#include "game/level_objects/scaling_object.hpp"

#include <cmath>

#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace game {

AMBRIX_COMPONENT(ScalingObject);

void ScalingObject::Update() {
    // Adding to the phase avoids a jump when frequency changes. At frequency 2, a 0.02 s frame
    // adds about 0.25 radians.
    phase += engine::Time::deltaTime * 6.2831855f * frequency;
    float s = std::sin(phase) + 1;
    engine::Transform* t = transform();
    t->SetLocalScale({s, s, t->localScale().z});
}

void ScalingObject::Fields(engine::FieldVisitor& f) {
    f("frequency", frequency);
    f("phase", phase);
}

}  // namespace game
