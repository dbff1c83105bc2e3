#pragma once
// The marker every menu and level scene carries once: at its start it tells the scene manager which scene runs
// and whether it differs from the scene that reported before.
#include <string>

#include "engine/core/script.hpp"

namespace game {

class Scene : public engine::Script {
public:
    int levelIndex = 0;
    std::string levelName;
    static inline int lastLevelIndex = -1;

    void Start() override;
};

}  // namespace game
