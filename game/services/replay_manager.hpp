#pragma once
#include "engine/core/script.hpp"

namespace game {

// Gameplay recording; one of the managers on the persistent hub object.
class ReplayManager : public engine::Script {};

}  // namespace game
