#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/scene/prefab.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/hero/kill_player.hpp"
#include "game/level_objects/cannon.hpp"
#include "game/level_objects/cannon_bullet.hpp"
#include "game/level_objects/crushing_obstacle.hpp"
#include "game/level_objects/fan.hpp"
#include "game/level_objects/moving_wall.hpp"
#include "game/level_objects/pendulum_script.hpp"
#include "game/level_objects/scaling_object.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using engine::GameObject;
using engine::LogType;
using engine::Vector3;

namespace {

class HazardPrefabsTest : public game_test::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        engine::SceneLoader::Open(std::filesystem::path(AMBRIX_SOURCE_DIR) / "assets");
        game_test::MakeHub(world);
    }
    static GameObject* Place(const char* path) {
        engine::Prefab* prefab = engine::Prefab::Load(path);
        return prefab ? engine::Instantiate(*prefab, {0, 0, 0}, engine::Quaternion::identity) : nullptr;
    }
};

struct PrefabCase {
    const char* path;
    // Checks what the placed hazard did after two seconds.
    std::function<void(GameObject&)> check;
};

}  // namespace

TEST_F(HazardPrefabsTest, TheGamesHazardPrefabsFindTheirPartsAndMove) {
    const PrefabCase cases[] = {
        {"prefabs/cannon.json",
         [this](GameObject&) {
             auto bullets = world.FindObjectsOfType<game::CannonBullet>();
             ASSERT_EQ(bullets.size(), 1u) << "one shot after the first second";
             EXPECT_FALSE(bullets[0]->GetComponent<engine::Rigidbody2D>()->isKinematic());
             EXPECT_LT(bullets[0]->transform()->position().y, -1) << "it falls";
             EXPECT_EQ(bullets[0]->GetComponent<game::KillPlayer>()->killerType, game::KillPlayer::typeOfKiller::Shot);
             engine::Object::DestroyImmediate(bullets[0]->gameObject());
         }},
        {"prefabs/crusher.json",
         [](GameObject& go) {
             auto* crusher = go.GetComponent<game::CrushingObstacle>();
             EXPECT_EQ(crusher->upperJaw->gameObject()->name, "UpperJaw");
             EXPECT_NEAR(crusher->upperJaw->localPosition().y, 2, 0.05f) << "opened at 0.5 a second";
             EXPECT_NEAR(crusher->lowerJaw->localPosition().y, -2, 0.05f);
             EXPECT_NE(crusher->audioSource->clip(), nullptr);
         }},
        {"prefabs/moving_wall.json",
         [](GameObject& go) {
             auto* wall = go.GetComponent<game::MovingWall>();
             EXPECT_NEAR(wall->movingPart->localPosition().y, 2, 0.05f);
             EXPECT_NE(wall->pivot, nullptr);
         }},
        {"prefabs/pendulum.json",
         [](GameObject& go) {
             auto* pendulum = go.GetComponent<game::PendulumScript>();
             EXPECT_NEAR(go.transform()->eulerAngles().z, 278, 0.5f) << "turned back at -91 degrees, then 8 up";
             EXPECT_NEAR(pendulum->pivot->position().y, 3, 1e-3f);
         }},
        {"prefabs/fan.json",
         [this](GameObject& go) {
             auto* fan = go.GetComponent<game::Fan>();
             EXPECT_EQ(fan->motorSpeed, 300);
             ASSERT_NE(fan->audioSource->clip(), nullptr);
             EXPECT_EQ(fan->audioSource->clip()->name, "click");
             // At rest on a multiple of its stop step, a start makes one step of -3 degrees; the next start
             // turns it on to the next multiple.
             ASSERT_TRUE(engine::CallMethod(*fan, "StartRotating"));
             world.Run(5, 0.02f);
             EXPECT_NEAR(go.transform()->eulerAngles().z, 357, 0.05f);
             fan->StartRotating();
             world.Run(60, 0.02f);
             EXPECT_NEAR(go.transform()->eulerAngles().z, 270, 0.05f);
         }},
        {"prefabs/rotating_saw.json",
         [](GameObject& go) {
             // A step on the first frame, then one every 13 frames of 0.02 s: 8 steps of 15 degrees.
             EXPECT_NEAR(go.transform()->eulerAngles().z, 120, 1e-2f);
         }},
        {"prefabs/pulsing_mine.json",
         [](GameObject& go) {
             EXPECT_NEAR(go.GetComponent<game::ScalingObject>()->phase, 6.2831855f, 1e-3f) << "one pulse in 2 s";
             EXPECT_NEAR(go.transform()->localScale().x, 1, 1e-3f);
         }},
    };
    for (const PrefabCase& c : cases) {
        SCOPED_TRACE(c.path);
        engine::Ref<GameObject> hazard = Place(c.path);
        ASSERT_NE(hazard, nullptr);
        world.Run(100, 0.02f);
        c.check(*hazard);
        engine::Object::DestroyImmediate(hazard.Get());
    }
    EXPECT_EQ(log_.Count(LogType::Error), 0);
    EXPECT_EQ(log_.Count(LogType::Exception), 0);
}
