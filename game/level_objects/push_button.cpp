/*
 * Passes the button's id to its activator and fits scale and spring to its size. Awake does both
 * through ApplySize; Start copies the id once more and reports a missing activator.
 */
#include "game/level_objects/push_button.hpp"

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/spring_joint2d.hpp"
#include "game/level_objects/push_button_activator.hpp"

namespace game {

AMBRIX_COMPONENT(PushButton);

namespace {
// Spring rest length per unit of button size.
constexpr float kSpringDistancePerSize = 1.2f;
}  // namespace

PushButtonActivator* PushButton::Activator() const { return GetComponentInChildren<PushButtonActivator>(); }

void PushButton::Awake() { ApplySize(); }

void PushButton::Start() {
    PushButtonActivator* activator = Activator();
    if (!activator) {
        engine::Debug::LogError(std::string(MissingActivatorText) + gameObject()->ToString());
        return;
    }
    activator->buttonId = buttonId;
}

void PushButton::ApplySize() {
    PushButtonActivator* activator = Activator();
    // Silent here, because Start logs the missing activator.
    if (!activator) return;
    // Precedes the size check, so a button of size 0 still gets its id.
    activator->buttonId = buttonId;
    if (size <= 0) return;
    // The spring is optional. A size of 2 gives a distance of 2.4 and a scale of 2 x 2.
    if (auto* spring = GetComponentInChildren<engine::SpringJoint2D>()) spring->SetDistance(size * kSpringDistancePerSize);
    transform()->SetLocalScale(engine::Vector3(size, size, 1));
}

void PushButton::Fields(engine::FieldVisitor& f) {
    f("buttonId", buttonId);
    f("size", size);
}

}  // namespace game
