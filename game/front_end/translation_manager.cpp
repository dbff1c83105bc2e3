#include "game/front_end/translation_manager.hpp"

#include "engine/core/registry.hpp"

namespace game {

AMBRIX_COMPONENT(TranslationManager);

}  // namespace game
