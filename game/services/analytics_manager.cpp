#include "game/services/analytics_manager.hpp"

#include "engine/core/registry.hpp"

namespace game {

AMBRIX_COMPONENT(AnalyticsManager);

}  // namespace game
