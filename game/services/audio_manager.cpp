#include "game/services/audio_manager.hpp"

#include "engine/core/registry.hpp"

namespace game {

AMBRIX_COMPONENT(AudioManager);

}  // namespace game
