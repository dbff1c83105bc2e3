#pragma once
#include "engine/core/script.hpp"

namespace game {

// Achievements and the leaderboard; one of the managers on the persistent hub object.
class SocialManager : public engine::Script {};

}  // namespace game
