#pragma once
// A scene of the shipped game played in-process as the headless shell plays it: the assets folder, a fresh
// user folder, the level's solution script as its touches and a fixed frame time of 0.02 s. The benchmarks
// step it themselves, so they can time single frames and look at the world between them.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/app_events.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/start_options.hpp"
#include "engine/core/user_folder.hpp"
#include "engine/core/world.hpp"
#include "engine/host/timed_input.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/scene.hpp"

namespace bench {

namespace fs = std::filesystem;

constexpr float kFrameTime = 0.02f;
inline const fs::path kAssets = fs::path(AMBRIX_SOURCE_DIR) / "assets";

class LevelSession {
public:
    // Level 0 is the menu, which plays no script.
    explicit LevelSession(int level, int screenWidth = 1280, int screenHeight = 720) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        engine::Debug::SetStderrEnabled(false);
        engine::UserFolder::Set(folder_);
        engine::PlayerPrefs::UseFile(folder_ / "prefs.json");
        game::GameManager::paused = false;
        game::Scene::lastLevelIndex = -1;
        engine::Screen::width = screenWidth;
        engine::Screen::height = screenHeight;
        world_ = std::make_unique<engine::World>();
        engine::SceneLoader::Open(kAssets);
        if (level > 0) {
            std::ifstream script(fs::path(AMBRIX_SOURCE_DIR) / "tests" / "levels" / ("level" + std::to_string(level) + ".input"));
            std::stringstream text;
            text << script.rdbuf();
            std::string error;
            auto events = engine::host::ParseTimedInput(text.str(), error);
            if (!events) throw std::runtime_error(error);
            input_ = std::make_unique<engine::host::TimedInput>(std::move(*events));
            engine::InstallInput(*world_, *input_);
        }
        engine::AppEvents::PostDidFinishLaunching();
        if (level > 0)
            engine::SceneLoader::LoadLevel(engine::StartOptions::LevelSceneName()(level));
        else
            engine::SceneLoader::LoadLevel(0);
    }
    ~LevelSession() {
        world_.reset();
        engine::PlayerPrefs::UseFile({});
        engine::UserFolder::Set({});
        fs::remove_all(folder_);
    }
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    void Step(int frames = 1) { world_->Run(frames, kFrameTime); }
    engine::World& world() { return *world_; }

private:
    fs::path folder_ = fs::temp_directory_path() / ("ambrix-bench-" + std::to_string(::getpid()));
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::host::TimedInput> input_;
};

}  // namespace bench
