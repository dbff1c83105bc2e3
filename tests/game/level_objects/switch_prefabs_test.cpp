/*
 * Loads the switch, blower, gate and wall prefabs from the game data and checks them alone and
 * working together. The parameterized test places each prefab, runs its own check and expects a
 * quiet log. The other tests link a switch to its target by an equal buttonId, press it and step
 * the world until animation and physics have caught up. Most set ids and modes between Place and
 * the first step, so that start-up already sees them. The last test builds a whole level in which
 * the hero flies through a switch into a blower.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_source.hpp"
#include "engine/physics/spring_joint2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/manifest.hpp"
#include "engine/scene/scene_reader.hpp"
#include "game/hero/level_ending.hpp"
#include "game/hero/screen_properties.hpp"
#include "game/level_objects/cloud.hpp"
#include "game/level_objects/fly_through_button.hpp"
#include "game/level_objects/push_button.hpp"
#include "game/level_objects/push_button_activator.hpp"
#include "game/level_objects/toggle_animation_on_button.hpp"
#include "game/level_objects/toggle_object_on_button.hpp"
#include "tests/game/level_objects/level_object_fixture.hpp"

using namespace game;
using namespace game_test;

namespace {

class SwitchPrefabsTest : public LevelObjectFixture {
protected:
    void SetUp() override {
        LevelObjectFixture::SetUp();
        MainCamera();
    }
    // A switch with no body falling on it: tests press it by calling SendButtonMessage, which
    // reaches the objects with the same id.
    PushButtonActivator* Plate(int id) {
        auto* plate = Make("Switch")->AddComponent<PushButtonActivator>();
        plate->buttonId = id;
        return plate;
    }
};

struct PrefabCase {
    const char* prefab;
    // Runs on the placed root. A failed ASSERT in it leaves only the check, and the test body goes
    // on after it.
    std::function<void(GameObject&)> check;
};

void PrintTo(const PrefabCase& c, std::ostream* os) { *os << c.prefab; }

// WithParamInterface adds the parameter to an existing fixture; TestWithParam would bring in a
// second ::testing::Test base.
class SwitchPrefabs : public SwitchPrefabsTest, public ::testing::WithParamInterface<PrefabCase> {};

const PrefabCase kPrefabs[] = {
    {"prefabs/spring_plate_button.json",
     [](GameObject& root) {
         ASSERT_NE(root.GetComponent<PushButton>(), nullptr);
         auto* activator = root.GetComponentInChildren<PushButtonActivator>();
         ASSERT_NE(activator, nullptr);
         EXPECT_NE(activator->pressSound, nullptr);
         EXPECT_TRUE(activator->GetComponent<engine::BoxCollider2D>()->isTrigger());
         EXPECT_FLOAT_EQ(root.GetComponentInChildren<engine::SpringJoint2D>()->distance(), 1.2f);
         EXPECT_EQ(root.transform()->localScale(), Vector3(1, 1, 1));
     }},
    {"prefabs/fly_through_button.json",
     [](GameObject& root) {
         auto* button = root.GetComponent<FlyThroughButton>();
         ASSERT_NE(button, nullptr);
         EXPECT_NE(button->passSound, nullptr);
         EXPECT_TRUE(root.GetComponent<engine::CircleCollider2D>()->isTrigger());
     }},
    {"prefabs/blower.json",
     [](GameObject& root) {
         ASSERT_NE(root.GetComponent<Cloud>(), nullptr);
         EXPECT_NE(root.transform()->Find(Cloud::BlowerTargetName), nullptr);
         // One parameter for each of the switch triggers: off, on and toggle.
         EXPECT_EQ(root.GetComponent<engine::Animator>()->parameterCount(), 3);
         auto* source = root.GetComponent<engine::AudioSource>();
         EXPECT_NE(source->clip(), nullptr);
         EXPECT_TRUE(source->loop);
         EXPECT_TRUE(root.GetComponent<engine::BoxCollider2D>()->isTrigger());
     }},
    {"prefabs/toggled_wall.json",
     [](GameObject& root) { EXPECT_NE(root.GetComponent<ToggleObjectOnButton>(), nullptr); }},
    {"prefabs/animated_gate.json",
     [](GameObject& root) {
         EXPECT_NE(root.GetComponent<ToggleAnimationOnButton>(), nullptr);
         EXPECT_EQ(root.GetComponent<engine::Animator>()->parameterCount(), 3);
         EXPECT_NE(root.transform()->Find("Door"), nullptr);
     }},
};

INSTANTIATE_TEST_SUITE_P(Switches, SwitchPrefabs, ::testing::ValuesIn(kPrefabs), [](const auto& info) {
    // Test names may not hold slashes or dots, so only the stem is used:
    // prefabs/fly_through_button.json becomes flythroughbutton.
    std::string name = std::filesystem::path(info.param.prefab).stem().string();
    std::erase(name, '_');
    return name;
});

}  // namespace

TEST_P(SwitchPrefabs, LoadsWithItsSoundsShapesAndControllersAndStartsQuietly) {
    GameObject* root = Place(GetParam().prefab, {0, 0});
    ASSERT_NE(root, nullptr);
    GetParam().check(*root);
    for (auto* sprite : root->GetComponentsInChildren<engine::SpriteRenderer>())
        EXPECT_NE(sprite->sprite, nullptr) << sprite->ToString();
    // A few frames let the start-up code run, so its complaints are in the log before it is
    // checked.
    Steps(3);
    EXPECT_EQ(log_.Count(LogType::Error) + log_.Count(LogType::Exception) + log_.Count(LogType::Warning), 0);
    EXPECT_FALSE(log_.Contains(ToggleAnimationOnButton::MissingOnOffTriggersText));
    EXPECT_FALSE(log_.Contains(FlyThroughButton::MissingColliderText));
}

TEST_F(SwitchPrefabsTest, TheGameDataDeclaresTheTagThatPressesPlates) {
    // Binding the reference to a member keeps a manifest returned by value alive until the end of
    // the test.
    const std::vector<std::string>& tags = engine::Manifest::Read(assets).settings.tags;
    EXPECT_NE(std::find(tags.begin(), tags.end(), PushButtonActivator::ButtonPressTag), tags.end());
}

TEST_F(SwitchPrefabsTest, TheBlowersControllerSwitchesItsTriggerWithItsOnAndOffStates) {
    Probe* entered = Listen(Keys::CloudEntered);
    GameObject* blower = Place("prefabs/blower.json", {0, 0});
    auto* cloud = blower->GetComponent<Cloud>();
    cloud->buttonId = 2;
    // Set before the first step, as the blower has to be off from its first frame.
    cloud->startsOff = true;
    cloud->toggleMode = true;
    auto* trigger = blower->GetComponent<engine::BoxCollider2D>();
    // Waits outside the blower; with no velocity set, it moves only when the test places it.
    engine::Rigidbody2D* hero = Mover("Hero", {-5, 0});
    hero->gameObject()->AddComponent<engine::BoxCollider2D>()->SetSize(Vector2(0.5f, 0.5f));
    PushButtonActivator* plate = Plate(2);

    Steps(1);
    EXPECT_FALSE(trigger->enabled()) << "off from the first frame";
    // Put inside while the trigger is off, so the later entry can only come from switching on, not
    // from moving in.
    hero->transform()->SetPosition(Vector3(0, 0, 0));
    Steps(2);
    EXPECT_FALSE(blower->transform()->Find("Stream")->gameObject()->activeSelf());
    EXPECT_EQ(entered->calls, 0) << "a hero inside an off blower is not blown";
    // The loop sound plays even while the blower is off.
    EXPECT_TRUE(cloud->loopSource->isPlaying());
    EXPECT_EQ(cloud->blowDirection, Vector2(0, 1));

    plate->SendButtonMessage();
    // The press has to pass through the animator to the trigger, and the physics then has to
    // report the overlap, so one frame is not relied on.
    Steps(3);
    EXPECT_TRUE(trigger->enabled());
    EXPECT_TRUE(blower->transform()->Find("Stream")->gameObject()->activeSelf());
    EXPECT_EQ(entered->calls, 1) << "switched on around the hero";
    EXPECT_EQ(entered->lastSender, cloud);

    // The hero stays where it is: off and on again must raise the count from 1 to 2 without any
    // movement.
    plate->SendButtonMessage();
    Steps(3);
    EXPECT_FALSE(trigger->enabled());
    plate->SendButtonMessage();
    Steps(3);
    EXPECT_TRUE(trigger->enabled());
    EXPECT_EQ(entered->calls, 2) << "each switching on around the hero starts a new passage";
}

TEST_F(SwitchPrefabsTest, TheGateOpensAndClosesAtEachPress) {
    GameObject* gate = Place("prefabs/animated_gate.json", {0, 0});
    gate->GetComponent<ToggleAnimationOnButton>()->buttonId = 3;
    PushButtonActivator* plate = Plate(3);
    engine::Transform* door = gate->transform()->Find("Door");
    Steps(2);
    EXPECT_TRUE(door->GetComponent<engine::BoxCollider2D>()->enabled());

    plate->SendButtonMessage();
    // 30 frames give the door 0.6 s to reach its open height of 2.4.
    Steps(30);
    EXPECT_FALSE(door->GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_NEAR(door->localPosition().y, 2.4f, 1e-4f);
    plate->SendButtonMessage();
    // Closing gets only 2 frames, 0.04 s, so the door has to be back and solid almost at once.
    Steps(2);
    EXPECT_TRUE(door->GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_NEAR(door->localPosition().y, 0, 1e-4f);
}

TEST_F(SwitchPrefabsTest, ACrateDroppedOnTheSpringPlateHidesTheToggledWall) {
    Probe* pressed = Listen(Keys::SwitchPressed);
    GameObject* button = Place("prefabs/spring_plate_button.json", {0, 0});
    button->GetComponent<PushButton>()->buttonId = 4;
    GameObject* wall = Place("prefabs/toggled_wall.json", {5, 0});
    wall->GetComponent<ToggleObjectOnButton>()->buttonId = 4;
    // Lets the button and the wall start before there is a crate that could press the plate.
    Steps(1);
    GameObject* crate = Make("Crate", {0, 2});
    crate->tag = std::string(PushButtonActivator::ButtonPressTag);
    // Keeps its default body type, unlike the kinematic Mover, so gravity pulls it from y = 2 onto
    // the plate.
    crate->AddComponent<engine::Rigidbody2D>();
    crate->AddComponent<engine::BoxCollider2D>()->SetSize(Vector2(0.4f, 0.4f));

    // 1.2 s covers the fall and the time after landing, in which the resting crate must not count
    // as a second press.
    Steps(60);
    EXPECT_EQ(pressed->calls, 1);
    EXPECT_FALSE(wall->activeSelf());
    EXPECT_EQ(SoundsOf(button->GetComponentInChildren<PushButtonActivator>()->pressSound), 1);
}

TEST_F(SwitchPrefabsTest, FixtureLevelFlyThroughSwitchTurnsTheBlowerOnForTheHero) {
    // Removed at once, not at the end of a frame, so it is gone before the level is built. Listen
    // below then depends on the manager that the level brings.
    engine::Object::DestroyImmediate(hub);
    const engine::DataFolder fixtures(AMBRIX_TEST_FIXTURES "/level_objects");
    const std::string file = "switch_blower_level.json";
    // The scene text comes from the test fixtures, while the reader gets the game's assets to
    // resolve what the scene refers to.
    engine::SceneReader(assets, file).Build(fixtures.ReadJson(file, engine::kSceneFormat));
    ASSERT_EQ(log_.Count(LogType::Error), 0);
    // Listens before the first step, so an entry at start-up would be counted too.
    Probe* entered = Listen(Keys::CloudEntered);
    Steps(1);

    auto* blower = GameObject::Find("Blower");
    EXPECT_FALSE(blower->GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_EQ(engine::FindObjectOfType<LevelEnding>()->goalPoint, Vector3(5, 4.5f, 0));
    EXPECT_NE(ScreenProperties::maxY, 0);
    // At 5 units per second a 0.02 s frame moves the hero 0.1: 50 frames take it from x = -4 to 1,
    // and 40 more to 5.
    GameObject::Find("Hero")->GetComponent<engine::Rigidbody2D>()->SetVelocity({5, 0});

    Steps(50);  // x = 1: through the switch
    EXPECT_FALSE(GameObject::Find("FlyThroughButton"));
    EXPECT_TRUE(log_.Contains(std::string(PushButtonListener::PressLogText) + "Blower"));
    EXPECT_TRUE(blower->GetComponent<engine::BoxCollider2D>()->enabled());
    // The blower is on by now, but the hero is still 4 units short of x = 5, so nothing has
    // entered it.
    EXPECT_EQ(entered->calls, 0);
    Steps(40);  // x = 5: inside the blower
    EXPECT_EQ(entered->calls, 1);
    EXPECT_EQ(entered->lastSender, blower->GetComponent<Cloud>());
    EXPECT_EQ(log_.Count(LogType::Error) + log_.Count(LogType::Exception), 0);
}
