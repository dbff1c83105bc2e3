#pragma once
// The hub woken over the fixture game's build list (Menu, Loading, Level1, Level2, Level60), with the recording
// kit fresh, and helpers that visit a scene and broadcast as the level's objects would.
#include <string>
#include <string_view>

#include "engine/kits/gameplay_recording.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/scene.hpp"
#include "tests/game/core/game_core_fixture.hpp"

namespace game_test {

class LevelVisitFixture : public GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        engine::Everyplay::Reset();
        engine::SceneLoader::Open(AMBRIX_TEST_FIXTURES "/game_scenes");
        game::Scene::lastLevelIndex = -1;
        hub = MakeHub(world);
        world.Run(2, 0.02f);  // the managers start; the kit's ready message arrives
        scenes = game::GameManager::GetSceneManager();
    }
    void TearDown() override {
        engine::Everyplay::Reset();
        GameCoreFixture::TearDown();
    }

    // Loads the scene the way the game does and runs until its marker has reported.
    void Enter(const std::string& scene, bool throughLoading = false) {
        scenes->LoadLevel(scene, throughLoading);
        RunUntilLoaded(scene);
    }
    void RunUntilLoaded(const std::string& scene) {
        for (int i = 0; i < 10 && (scenes->loadPending() || engine::SceneLoader::loadedLevelName() != scene); ++i)
            world.Step(0.02f);
        world.Step(0.02f);
        ASSERT_EQ(engine::SceneLoader::loadedLevelName(), scene);
    }
    void Broadcast(std::string_view name) { game::GameManager::GetNotificationManager()->Broadcast(name, hub->transform()); }

    engine::GameObject* hub = nullptr;
    game::SceneManager* scenes = nullptr;
};

}  // namespace game_test
