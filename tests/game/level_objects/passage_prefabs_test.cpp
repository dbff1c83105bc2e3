/*
 * Places the game's door, hatch, wall and camera-path prefabs in a world and checks that their
 * parts are wired to work together. `SetUp` applies the manifest before anything is placed,
 * because the walls look up their layers by name. Most tests place a prefab, check its references,
 * bring the hero or camera to it and let steps run until it reacts. An empty error log at the end
 * shows that no part complained of something missing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/manifest.hpp"
#include "game/level_objects/camera_movement.hpp"
#include "game/level_objects/checkpoint.hpp"
#include "game/level_objects/closing_hatch.hpp"
#include "game/level_objects/door.hpp"
#include "game/level_objects/hatch_activator.hpp"
#include "game/level_objects/solid_wall.hpp"
#include "game/level_objects/waypoint.hpp"
#include "tests/game/level_objects/level_object_fixture.hpp"

using namespace game;
using namespace game_test;

namespace {

// The game's door, hatch, wall and camera-path prefabs, placed in a world with the game's player settings.
class PassagePrefabsTest : public LevelObjectFixture {
protected:
    void SetUp() override {
        LevelObjectFixture::SetUp();
        engine::Manifest::Read(assets).Apply(world);
        MainCamera();
    }
    // Hides the base class's `Hero`, hence the qualified call. At x = -20 the body is clear of the
    // prefabs until a test moves it.
    GameObject* Hero() { return LevelObjectFixture::Hero("Hero", {-20, 0}); }
    // The main camera, now carrying the mover and the game's camera area.
    CameraMovement* CameraWithArea() {
        // Found by name, so it relies on the camera made in `SetUp`. The area becomes its child
        // and travels with it, which lets a test reach a waypoint by moving the camera.
        GameObject* camera = GameObject::Find("Main Camera");
        camera->transform()->SetPosition(Vector3(0, 0, -10));
        auto* mover = camera->AddComponent<CameraMovement>();
        // A first target far off at x = 100, so that a change made by a checkpoint or waypoint is
        // plain to see.
        mover->target = Make("Far", {100, 0});
        Place("prefabs/camera_area.json", {0, 0}, camera->transform());
        return mover;
    }
};

TEST_F(PassagePrefabsTest, TheDoorHidesItsWallForTheHero) {
    auto* door = Place("prefabs/door.json", {0, 0})->GetComponent<Door>();
    ASSERT_NE(door, nullptr);
    ASSERT_NE(door->target, nullptr);
    EXPECT_EQ(door->target->transform()->parent(), door->transform());
    EXPECT_TRUE(door->GetComponent<engine::CircleCollider2D>()->isTrigger());
    GameObject* hero = Hero();
    // One step with the hero still far away, so that the later move is a real entry into the
    // door's trigger.
    Steps(1);
    Put(hero, {-1.5f, 0});
    Steps(160);
    EXPECT_FALSE(door->target->activeSelf());
    EXPECT_EQ(log_.Count(LogType::Error), 0);
}

TEST_F(PassagePrefabsTest, TheActivatorDropsTheHatch) {
    // The hatch stands 10 units from its activator, out of the hero's reach: it can only drop
    // through the matching `hatchId` of the two prefabs.
    auto* hatch = Place("prefabs/closing_hatch.json", {10, 0})->GetComponent<ClosingHatch>();
    auto* activator = Place("prefabs/hatch_activator.json", {0, 0})->GetComponent<HatchActivator>();
    ASSERT_NE(hatch, nullptr);
    ASSERT_NE(activator, nullptr);
    ASSERT_EQ(hatch->body.Get(), hatch->GetComponent<engine::Rigidbody2D>());
    // A kinematic body is not pulled by gravity, which holds the hatch up; the activator has to
    // turn that off before it can fall.
    EXPECT_TRUE(hatch->body->isKinematic());
    EXPECT_EQ(hatch->hatchId, activator->hatchId);
    GameObject* hero = Hero();
    Steps(1);
    Put(hero, {0, 0});
    Steps(25);
    EXPECT_FALSE(hatch->body->isKinematic());
    EXPECT_LT(hatch->transform()->position().y, -0.5f);
    EXPECT_EQ(log_.Count(LogType::Error), 0);
}

TEST_F(PassagePrefabsTest, TheWallOpensOnThePickupAndBreaksWithItsParticlesAndSound) {
    auto* wall = Place("prefabs/solid_wall.json", {0, 0})->GetComponent<SolidWall>();
    ASSERT_NE(wall, nullptr);
    Steps(1);
    // The wall's own sprite comes first and its glow second; the glow stays hidden while the wall
    // is solid.
    ASSERT_EQ(wall->renderers.size(), 2u);
    EXPECT_FALSE(wall->renderers[1]->enabled());
    ASSERT_FALSE(wall->particles.empty());
    ASSERT_NE(wall->breakSound, nullptr);
    EXPECT_EQ(wall->solidLayer.value, engine::LayerMask::NameToLayer("Walls"));

    Notifications().Broadcast(Keys::WallPassCollected, hub->transform());
    EXPECT_EQ(wall->gameObject()->layer, engine::LayerMask::NameToLayer(SolidWall::PassableWallLayer));
    EXPECT_TRUE(wall->renderers[1]->enabled());
    Put(Hero(), {0, 0});
    Steps(1);
    EXPECT_FALSE(wall->gameObject()->activeSelf());
    EXPECT_TRUE(wall->particles[0]->isPlaying());
    EXPECT_EQ(SoundsOf(wall->breakSound), 1);
    EXPECT_EQ(log_.Count(LogType::Error), 0);
}

TEST_F(PassagePrefabsTest, TheCameraAreaMeetsCheckpointsAndWaypoints) {
    CameraMovement* camera = CameraWithArea();
    auto* checkpoint = Place("prefabs/checkpoint.json", {0, 0})->GetComponent<Checkpoint>();
    ASSERT_NE(checkpoint, nullptr);
    ASSERT_NE(checkpoint->target, nullptr);
    // 30 units above the camera, so the area does not meet it during the first steps, before it
    // has been given a target.
    auto* waypoint = Place("prefabs/waypoint.json", {0, 30})->GetComponent<Waypoint>();
    ASSERT_NE(waypoint, nullptr);
    Steps(2);
    // x and y come from the checkpoint's target, while z stays at the camera's -10, so the camera
    // never slides into the plane of the level.
    EXPECT_EQ(camera->targetPosition, Vector3(10, 0, -10)) << "the checkpoint's target, 10 to its right";

    waypoint->target = Make("Up", {0, 60});
    // Puts the area straight onto the waypoint, whatever way the camera has moved towards the
    // checkpoint's target by now.
    camera->transform()->SetPosition(Vector3(0, 30, -10));
    Steps(2);
    EXPECT_FALSE(waypoint->gameObject()->activeSelf());
    EXPECT_EQ(camera->targetPosition, Vector3(0, 60, -10));
    EXPECT_EQ(log_.Count(LogType::Error), 0);
}

TEST_F(PassagePrefabsTest, ThePlayerSettingsNameTheCameraTagAndThePassableLayer) {
    const engine::Manifest manifest = engine::Manifest::Read(assets);
    const auto& tags = manifest.settings.tags;
    EXPECT_NE(std::find(tags.begin(), tags.end(), CameraMovement::CameraTag), tags.end());
    // The number comes from the names that `SetUp` applied to the world, not from the `manifest`
    // read above.
    EXPECT_GE(engine::LayerMask::NameToLayer(SolidWall::PassableWallLayer), 8);
}

}  // namespace
