/*
 * Turns the hero's entry into a button press: the base's Send runs with passSound, then the
 * button's object is deactivated.
 */
#include "game/level_objects/fly_through_button.hpp"

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/hero/fly_logic.hpp"

namespace game {

AMBRIX_COMPONENT(FlyThroughButton);

void FlyThroughButton::Start() {
    triggerCollider = GetComponent<engine::Collider2D>();
    if (!triggerCollider) engine::Debug::Log(std::string(MissingColliderText) + gameObject()->ToString());
}

void FlyThroughButton::OnTriggerEnter2D(engine::Collider2D& other) {
    // Other colliders neither press the button nor use it up.
    if (other.gameObject()->tag != FlyLogic::PlayerTag) return;
    SendButtonMessage();
    gameObject()->SetActive(false);
}

void FlyThroughButton::SendButtonMessage() { Send(passSound); }

void FlyThroughButton::Fields(engine::FieldVisitor& f) {
    // The base visits its own fields here; without this call they would be missing from this
    // class's list.
    ButtonMsgSender::Fields(f);
    f("passSound", passSound);
    f("triggerCollider", triggerCollider);
}

}  // namespace game
