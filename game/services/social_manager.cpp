#include "game/services/social_manager.hpp"

#include "engine/core/registry.hpp"

namespace game {

AMBRIX_COMPONENT(SocialManager);

}  // namespace game
