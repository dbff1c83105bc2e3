#pragma once
// A level of the fixture game (Menu, Loading, Level1, Level2, Level60 in build order) entered through the hub,
// with the game's heads-up display made from its prefab, a main camera, scripted touches and keys, and a log of
// the notifications the display's partners hear.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/kits/gameplay_recording.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/scene/prefab.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/core/scene.hpp"
#include "game/hud/hud_menu_logic.hpp"
#include "tests/game/core/game_core_fixture.hpp"

namespace game_test {

inline const engine::DataFolder& GameAssets() {
    static const engine::DataFolder assets(std::filesystem::path(AMBRIX_SOURCE_DIR) / "assets");
    return assets;
}

class HudFixture : public GameCoreFixture {
protected:
    using Keys = game::NotificationsKeyProvider;

    void SetUp() override {
        GameCoreFixture::SetUp();
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        inputSystem_ = engine::InstallInput(world, input);
        engine::Everyplay::Reset();
        engine::SceneLoader::Open(data);
        game::Scene::lastLevelIndex = -1;
        hub = MakeHub(world);
        world.Run(2, 0.02f);
        scenes = game::GameManager::GetSceneManager();
        for (std::string_view name : {Keys::PlayStarted, Keys::GamePaused, Keys::GameResumed, Keys::LevelFinished,
                                      Keys::LevelQuit, Keys::ReplayShared, Keys::LevelStatsReset})
            Listen(name);
    }
    void TearDown() override {
        world.RemoveSystem(inputSystem_);
        engine::Input::Reset();
        engine::Everyplay::Reset();
        GameCoreFixture::TearDown();
    }

    // Loads the scene as the game does and runs until it is in.
    void Load(const std::string& scene, bool throughLoading = false) {
        scenes->LoadLevel(scene, throughLoading);
        RunUntilLoaded(scene);
    }
    void RunUntilLoaded(const std::string& scene) {
        for (int i = 0; i < 10 && (scenes->loadPending() || engine::SceneLoader::loadedLevelName() != scene); ++i)
            world.Step(0.02f);
        EXPECT_EQ(engine::SceneLoader::loadedLevelName(), scene);
    }
    // Loads a level scene of the fixture game, adds a main camera and the display, and lets them start.
    game::HUDMenuLogic* EnterLevel(const std::string& scene) {
        Load(scene);
        auto* camera = engine::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->transform()->SetPosition({0, 0, -10});
        camera->AddComponent<engine::Camera>()->orthographic = true;
        hud = MakeHud();
        world.Step(0.02f);
        Heard().clear();
        return hud;
    }
    game::HUDMenuLogic* MakeHud() {
        engine::Prefab* prefab = engine::Prefab::Load(GameAssets(), "prefabs/hud.json");
        if (!prefab) return nullptr;
        return engine::Instantiate(*prefab)->GetComponent<game::HUDMenuLogic>();
    }

    // Records the notification under its name, after the managers' own listeners.
    void Listen(std::string_view name) {
        auto* probe = MakeProbe(std::string(name));
        engine::GameObject::DontDestroyOnLoad(probe->gameObject());
        game::GameManager::GetNotificationManager()->AddListener(name, probe->Listener());
    }
    int Count(std::string_view name) const { return int(std::ranges::count(Heard(), std::string(name))); }

    engine::GameObject* Object(std::string_view path) const {
        engine::Transform* found = hud->transform()->Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found ? found->gameObject() : nullptr;
    }
    bool Shown(std::string_view path) const { return Object(path)->activeInHierarchy(); }

    // A finger put down at the centre of the element at that path (or at a screen point) and lifted a frame
    // later; the frames run.
    void Tap(std::string_view path) { Tap(ScreenCentre(path)); }
    void Tap(engine::Vector2 screenPoint) {
        Press(screenPoint);
        Lift();
    }
    void Press(engine::Vector2 screenPoint, int finger = 0) {
        input.Press(finger, screenPoint);
        world.Step(0.02f);
    }
    void Press(std::string_view path) { Press(ScreenCentre(path)); }
    void Lift(int finger = 0) {
        input.Release(finger);
        world.Step(0.02f);
    }
    void Key(engine::KeyCode key, int frames = 1) {
        input.KeyDown(key);
        world.Run(frames, 0.02f);
        input.KeyUp(key);
        world.Step(0.02f);
    }
    engine::Vector2 ScreenCentre(std::string_view path) const {
        auto* rect = dynamic_cast<engine::RectTransform*>(Object(path)->transform());
        auto corners = rect->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    // A point of the level that no element of the display covers.
    static constexpr engine::Vector2 kLevelPoint{640, 200};

    std::filesystem::path data = AMBRIX_TEST_FIXTURES "/game_scenes";
    engine::ScriptedInput input;
    int inputSystem_ = 0;
    engine::GameObject* hub = nullptr;
    game::SceneManager* scenes = nullptr;
    game::HUDMenuLogic* hud = nullptr;
};

}  // namespace game_test
