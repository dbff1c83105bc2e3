/*
 * Answers a button press by asking the engine to destroy this component's own game object.
 */
#include "game/level_objects/destroy_object_on_button.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"

namespace game {

AMBRIX_COMPONENT(DestroyObjectOnButton);

void DestroyObjectOnButton::OnButtonPressed() { engine::Object::Destroy(gameObject()); }

}  // namespace game
