#pragma once
// A running world with the preferences in a fresh file, the log captured and the game's process-wide flags
// reset, and the hub object as a scene holds it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "game/core/input_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/core/game_manager.hpp"
#include "tests/engine/core/temp_folder.hpp"
#include "tests/game/core/probe.hpp"

namespace game_test {

// Made in one batch, as a scene load makes it: every manager exists before any of them wakes.
// The scroll axis the input manager reads, as the game's manifest declares it.
inline void DeclareScrollAxis() {
    engine::Input::SetAxes({{std::string(game::InputManager::ScrollAxisName), engine::AxisSource::ScrollWheel, 1}});
}

inline engine::GameObject* MakeHub(engine::World& world, const std::string& name = "Hub") {
    DeclareScrollAxis();
    world.BeginBatch();
    auto* hub = engine::GameObject::Create(name);
    hub->AddComponent<game::GameManager>();
    hub->AddComponent<game::ReplayManager>();
    world.EndBatch();
    return hub;
}

class GameCoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetStderrEnabled(false);
        engine::PlayerPrefs::UseFile(prefsFile_);
        DeclareScrollAxis();
        game::GameManager::paused = false;
        Heard().clear();
    }
    void TearDown() override {
        game::GameManager::paused = false;
        engine::PlayerPrefs::UseFile({});
        engine::Debug::SetStderrEnabled(true);
    }

    engine_test::TempFolder folder_;
    const std::filesystem::path prefsFile_ = folder_ / "prefs.json";
    engine::LogCapture log_;
    engine::World world;
};

}  // namespace game_test
