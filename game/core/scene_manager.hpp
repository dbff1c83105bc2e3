#pragma once
#include <string_view>

#include "engine/core/script.hpp"

namespace game {

// Scene loading and the progress records; one of the managers on the persistent hub object.
class SceneManager : public engine::Script {
public:
    // Level n is played in the scene named LevelScenePrefix followed by n in decimal.
    static constexpr std::string_view LevelScenePrefix = "Level";
};

}  // namespace game
