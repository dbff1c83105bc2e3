#pragma once
#include "engine/core/script.hpp"

namespace game {

// The interface language; one of the managers on the persistent hub object.
class TranslationManager : public engine::Script {};

}  // namespace game
