#pragma once
// What the game tells the shell about itself before the shell starts: the scene name of a level number, for
// starting at a chosen level.
#include <functional>
#include <string>

namespace engine {

struct StartOptions {
    static std::function<std::string(int level)>& LevelSceneName() {
        static std::function<std::string(int)> name;
        return name;
    }
};

}  // namespace engine
