#pragma once
// The hero's fixture level, stepped headless: the hub, a main camera 10 units high over a 1280 x 720 screen (72
// pixels to the unit, the world's origin at the screen's centre, play area x in [-8, 8]), a wall at x 7, a
// rock on the obstacle layer at (2, -2), a blower at (0, 3) blowing up and the goal with its point at (6, -3.5).
// The hero is the data folder's prefab, put where the test wants it.
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/application.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/data_folder.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/scene/manifest.hpp"
#include "engine/scene/prefab.hpp"
#include "engine/scene/scene_reader.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/fly_logic.hpp"
#include "game/hero/screen_properties.hpp"
#include "tests/game/core/game_core_fixture.hpp"

namespace hero_test {

using engine::Vector2;
using engine::Vector3;
using game::FlyLogic;
using Names = game::NotificationsKeyProvider;

constexpr float kFrame = 0.02f;  // one fixed step per frame
constexpr float kPixelsPerUnit = 72;

class HeroFixture : public game_test::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        inputSystem_ = engine::InstallInput(world, input_);
        engine::DataFolder level(std::string(AMBRIX_TEST_FIXTURES) + "/hero");
        engine::Manifest::Read(level).Apply(world);
        engine::DataFolder::SetCurrent(engine::DataFolder(std::string(AMBRIX_SOURCE_DIR) + "/assets"));
        game_test::MakeHub(world);
        engine::SceneReader(level, "level.json").Build(level.ReadJson("level.json", engine::kSceneFormat));
        hub = game::GameManager::GetNotificationManager();
    }
    void TearDown() override {
        world.RemoveSystem(inputSystem_);
        engine::Input::Reset();
        engine::DataFolder::SetCurrent({});
        game::ScreenProperties::minX = game::ScreenProperties::maxX = 0;
        game::ScreenProperties::minY = game::ScreenProperties::maxY = 0;
        GameCoreFixture::TearDown();
    }

    // A hero of the prefab at that point, started.
    FlyLogic* SpawnHero(Vector2 at) {
        auto* prefab = engine::Prefab::Load("prefabs/hero.json");
        EXPECT_NE(prefab, nullptr);
        auto* hero = engine::Instantiate(*prefab, Vector3(at.x, at.y, 0), engine::Quaternion::identity);
        world.Step(kFrame);
        return hero->GetComponent<FlyLogic>();
    }
    // Counts the broadcasts of a notification.
    game_test::Probe* Listen(std::string_view name, const std::string& label) {
        auto* probe = game_test::MakeProbe(label);
        hub->AddListener(name, probe->Listener());
        return probe;
    }
    void Broadcast(std::string_view name, engine::Component* sender) { hub->Broadcast(name, sender); }
    void Frames(int n) { world.Run(n, kFrame); }

    static Vector2 Position(const FlyLogic* hero) { return hero->body->position(); }
    static std::string AnimatorState(const FlyLogic* hero) {
        return hero->animator->GetCurrentAnimatorStateInfo().name;
    }
    static Vector2 Screen(Vector2 point) { return {640 + point.x * kPixelsPerUnit, 360 + point.y * kPixelsPerUnit}; }

    engine::ScriptedInput input_;
    game::NotificationManager* hub = nullptr;

private:
    int inputSystem_ = 0;
};

}  // namespace hero_test
