#include "game/core/scene_manager.hpp"

#include "engine/core/registry.hpp"

namespace game {

AMBRIX_COMPONENT(SceneManager);

}  // namespace game
