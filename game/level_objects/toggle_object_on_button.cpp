/*
 * Keeps an object switchable while it is inactive by creating a second object to listen for it. A
 * press goes from the hub to the relay, on to this component's message handler and, for its
 * channel, to the flip of the active flag.
 */
#include "game/level_objects/toggle_object_on_button.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "game/level_objects/toggle_object_listener.hpp"

namespace game {

AMBRIX_COMPONENT(ToggleObjectOnButton);

void ToggleObjectOnButton::Start() {
    // An object named "Door" gets a relay named "Door (switch relay)".
    engine::GameObject* relay = engine::GameObject::Create(gameObject()->name + std::string(ToggleRelaySuffix));
    relay->hideFlags = engine::HideInHierarchy;
    auto* listener = relay->AddComponent<ToggleObjectListener>();
    listener->RegisterListener();
    listener->target = this;
    relayObject = relay;
    // Done last, when the relay is already subscribed and aimed at this component.
    gameObject()->SetActive(!startsOff);
}

void ToggleObjectOnButton::OnButtonPressed() {
    PushButtonListener::OnButtonPressed();
    gameObject()->SetActive(!gameObject()->activeSelf());
}

void ToggleObjectOnButton::Fields(engine::FieldVisitor& f) {
    PushButtonListener::Fields(f);
    f("startsOff", startsOff);
    f("relayObject", relayObject);
}

}  // namespace game
