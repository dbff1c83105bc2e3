#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/scene/prefab.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/kill_player.hpp"
#include "game/level_objects/cannon.hpp"
#include "game/level_objects/button_msg_sender.hpp"
#include "game/level_objects/cannon_bullet.hpp"
#include "game/level_objects/crushing_obstacle.hpp"
#include "game/level_objects/fan.hpp"
#include "game/level_objects/moving_wall.hpp"
#include "game/level_objects/pendulum_script.hpp"
#include "game/level_objects/scaling_object.hpp"
#include "game/level_objects/toggle_animation_on_button.hpp"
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

// A level wires its fan to a switch channel: every press of that channel turns the fan on by a quarter turn,
// and a press of another channel leaves it standing. Placed half a degree short of a stop, it stops each time
// half a degree short of the next one.
TEST_F(HazardPrefabsTest, TheFanPrefabTurnsAQuarterTurnOnEveryPressOfItsSwitch) {
    engine::Ref<GameObject> fan = Place("prefabs/fan.json");
    ASSERT_NE(fan, nullptr);
    fan->GetComponent<game::ToggleAnimationOnButton>()->buttonId = 3;
    fan->transform()->SetEulerAngles({0, 0, 89.5f});
    GameObject* switchObject = GameObject::Create("Switch");
    auto* sender = switchObject->AddComponent<game::ButtonMsgSender>();
    world.Run(2, 0.02f);
    game::NotificationManager* hub = game::GameManager::GetNotificationManager();
    const struct {
        int channel;
        float restAngle;
    } presses[] = {{3, 359.5f}, {4, 359.5f}, {3, 269.5f}, {3, 179.5f}};
    for (const auto& press : presses) {
        SCOPED_TRACE(testing::Message() << "channel " << press.channel);
        sender->buttonId = press.channel;
        hub->Broadcast(game::NotificationsKeyProvider::SwitchPressed, sender);
        world.Run(60, 0.02f);
        EXPECT_NEAR(fan->transform()->eulerAngles().z, press.restAngle, 0.05f);
    }
    engine::Object::DestroyImmediate(fan.Get());
    engine::Object::DestroyImmediate(switchObject);
    EXPECT_EQ(log_.Count(LogType::Error), 0);
}

namespace {

const char* const kMovingPrefabs[] = {
    "prefabs/cannon.json",       "prefabs/crusher.json",      "prefabs/pendulum.json",
    "prefabs/fan.json",          "prefabs/moving_wall.json",  "prefabs/rotating_saw.json",
    "prefabs/pulsing_mine.json", "prefabs/blinking_wall.json",
};

// The point a moving object turns or slides about, which must stay put: its pivot child, or else itself.
Vector3 Anchor(GameObject& go) {
    engine::Transform* pivot = go.transform()->Find(game::MovingWall::PivotName);
    return (pivot ? pivot : go.transform())->position();
}

bool Finite(const engine::Transform& t) {
    Vector3 p = t.position(), e = t.eulerAngles(), s = t.localScale();
    for (float v : {p.x, p.y, p.z, e.x, e.y, e.z, s.x, s.y, s.z})
        if (!std::isfinite(v)) return false;
    return true;
}

// Every object of the world as a player would see it: where, how turned, how large, whether drawn.
struct Pose {
    Vector3 position, euler, scale;
    bool drawn;
    bool operator==(const Pose&) const = default;
};
std::vector<Pose> Poses(engine::World& world) {
    std::vector<Pose> poses;
    for (engine::Transform* t : world.FindObjectsOfType<engine::Transform>()) {
        auto* renderer = t->GetComponent<engine::Renderer>();
        poses.push_back({t->position(), t->eulerAngles(), t->localScale(), renderer && renderer->enabled()});
    }
    return poses;
}

}  // namespace

// Long frames (a hitch, the engine's longest frame) must not break a moving object: nothing turns into NaN,
// nothing multiplies without end, and what it moves about stays where it was placed.
TEST_F(HazardPrefabsTest, MovingPrefabsHoldTogetherOverLongRunsAtAnyFrameTime) {
    for (float dt : {0.02f, 0.1f, 0.25f}) {
        for (const char* path : kMovingPrefabs) {
            SCOPED_TRACE(testing::Message() << path << " at dt " << dt);
            engine::Ref<GameObject> placed = Place(path);
            ASSERT_NE(placed, nullptr);
            if (auto* fan = placed->GetComponent<game::Fan>()) fan->StartRotating();
            const Vector3 anchor = Anchor(*placed);
            size_t most = 0;
            for (int frame = 0; frame < 5000; ++frame) {
                world.Step(dt);
                most = std::max(most, world.FindObjectsOfType<engine::Transform>().size());
            }
            EXPECT_LE(most, 12u) << "objects alive at once";
            for (engine::Transform* t : world.FindObjectsOfType<engine::Transform>())
                EXPECT_TRUE(Finite(*t)) << t->gameObject()->name;
            EXPECT_NEAR((Anchor(*placed) - anchor).magnitude(), 0, 0.01f) << "rounding only";
            for (game::CannonBullet* bullet : world.FindObjectsOfType<game::CannonBullet>())
                engine::Object::DestroyImmediate(bullet->gameObject());
            engine::Object::DestroyImmediate(placed.Get());
        }
    }
    EXPECT_EQ(log_.Count(LogType::Error), 0);
    EXPECT_EQ(log_.Count(LogType::Exception), 0);
}

// A pause, a tip or the level's end freezes the whole level: every moving prefab stands exactly still while
// the game is paused and moves on after the resume.
TEST_F(HazardPrefabsTest, MovingPrefabsStandStillDuringAPause) {
    game::NotificationManager* hub = game::GameManager::GetNotificationManager();
    for (const char* path : kMovingPrefabs) {
        SCOPED_TRACE(path);
        engine::Ref<GameObject> placed = Place(path);
        ASSERT_NE(placed, nullptr);
        world.Run(60, 0.02f);
        if (auto* fan = placed->GetComponent<game::Fan>()) fan->StartRotating();
        hub->Broadcast(game::NotificationsKeyProvider::GamePaused, placed->transform());
        const std::vector<Pose> paused = Poses(world);
        for (int frame = 0; frame < 200 && Poses(world) == paused; ++frame) world.Step(0.02f);
        EXPECT_EQ(Poses(world), paused);

        hub->Broadcast(game::NotificationsKeyProvider::GameResumed, placed->transform());
        world.Run(150, 0.02f);
        EXPECT_NE(Poses(world), paused) << "moves again";
        for (game::CannonBullet* bullet : world.FindObjectsOfType<game::CannonBullet>())
            engine::Object::DestroyImmediate(bullet->gameObject());
        engine::Object::DestroyImmediate(placed.Get());
    }
}
