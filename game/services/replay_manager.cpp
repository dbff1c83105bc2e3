#include "game/services/replay_manager.hpp"

#include "engine/core/registry.hpp"

namespace game {

AMBRIX_COMPONENT(ReplayManager);

}  // namespace game
