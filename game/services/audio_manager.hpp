#pragma once
#include "engine/core/script.hpp"

namespace game {

// Music and sound effects; one of the managers on the persistent hub object.
class AudioManager : public engine::Script {};

}  // namespace game
