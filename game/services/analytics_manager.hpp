#pragma once
#include "engine/core/script.hpp"

namespace game {

// Analytics events; one of the managers on the persistent hub object.
class AnalyticsManager : public engine::Script {};

}  // namespace game
