/*
 * Answers every raycast query with false, whatever the point or camera.
 */
#include "game/front_end/ui_ignore_input.hpp"

#include "engine/core/registry.hpp"

namespace game {

AMBRIX_COMPONENT(UIIgnoreInput);

bool UIIgnoreInput::IsRaycastLocationValid(engine::Vector2, engine::Camera*) { return false; }

}  // namespace game
