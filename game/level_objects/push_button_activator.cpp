/*
 * Turns a trigger entry with the right tag into a button message carrying the press sound, sent
 * through the base class.
 */
#include "game/level_objects/push_button_activator.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider2d.hpp"

namespace game {

AMBRIX_COMPONENT(PushButtonActivator);

void PushButtonActivator::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject()->tag == ButtonPressTag) SendButtonMessage();
}

void PushButtonActivator::SendButtonMessage() { Send(pressSound); }

void PushButtonActivator::Fields(engine::FieldVisitor& f) {
    // The base fields are visited too, or the sender's own settings would be left out.
    ButtonMsgSender::Fields(f);
    f("pressSound", pressSound);
}

}  // namespace game
