/*
 * Checks how the level camera travels: CameraMovement heads for a target, and Waypoint and
 * Checkpoint areas change its course when the camera's collider enters them. The fixture builds
 * the camera and areas in code, and one test reads a waypoint from scene data. The camera stands
 * still until PlayStarted is broadcast, so tests that need travel send it after a first frame in
 * which the objects find each other. Frames last a quarter of a second, which lets most positions
 * be compared exactly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene_reader.hpp"
#include "game/hero/level_ending.hpp"
#include "game/level_objects/camera_movement.hpp"
#include "game/level_objects/checkpoint.hpp"
#include "game/level_objects/waypoint.hpp"
#include "tests/game/level_objects/level_object_fixture.hpp"

using namespace game;
using namespace game_test;

namespace {

// A quarter second is exact in binary: the camera's x and its timers move without rounding.
constexpr float kFrame = 0.25f;

// Builds the camera, its goal and the trigger areas, and advances time in whole frames of kFrame.
class CameraPathTest : public LevelObjectFixture {
protected:
    // The main camera at (0, 0, -10) with its mover and, on a child, the collider that travels with it.
    CameraMovement* MakeCamera(bool withGoal = true) {
        // The goal point is the target that the camera takes by default. It is made first so that
        // the mover can find it; without it the camera has nowhere to go.
        if (withGoal) Make(std::string(LevelEnding::GoalPointName), {10, 0});
        GameObject* go = Make("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition(Vector3(0, 0, -10));
        go->AddComponent<engine::Camera>();
        // Kinematic, so the physics reports contacts with the areas without pushing the camera or
        // letting it fall.
        go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        GameObject* area = Make("Camera area");
        // The areas know the camera by this tag on the child, which is a different one from the
        // tag of the camera object itself.
        area->tag = std::string(CameraMovement::CameraTag);
        area->transform()->SetParent(go->transform(), false);
        area->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
        return go->AddComponent<CameraMovement>();
    }
    // Makes an object with a zone 1 wide and 4 high and the component under test. With the camera
    // collider's radius of 0.5, a zone at x = 3 is met when the camera is near x = 2.
    template <class T>
    T* Area(const std::string& name, Vector2 at) {
        GameObject* go = Make(name, at);
        Zone(go)->SetSize(Vector2(1, 4));
        return go->AddComponent<T>();
    }
    void Frames(int n) { world.Run(n, kFrame); }
    // Frames until done holds, at most 200; false when it never did.
    bool Until(const std::function<bool()>& done) {
        // The condition is tested before each frame, so nothing runs if it already holds, and the
        // camera stops in the very frame that fulfils it.
        for (int i = 0; i < 200 && !done(); ++i) Frames(1);
        return done();
    }
    void PlayStarted() { Notifications().Broadcast(Keys::PlayStarted, hub->transform()); }
    static Vector3 At(const CameraMovement* camera) { return camera->transform()->position(); }
};

TEST_F(CameraPathTest, WaitsForPlayThenHeadsForTheGoalAtItsSpeed) {
    CameraMovement* camera = MakeCamera();
    Frames(4);
    EXPECT_EQ(At(camera), Vector3(0, 0, -10));
    EXPECT_EQ(camera->cameraZ, -10);
    // The target takes x and y from the goal point but keeps the camera's own depth.
    EXPECT_EQ(camera->targetPosition, Vector3(10, 0, -10));
    EXPECT_EQ(camera->direction, Vector3(1, 0, 0));
    EXPECT_EQ(camera->travelDistance, 0);

    PlayStarted();
    Frames(4);
    // Four frames are 1 s, so the speed is 2 units per second. The 36 frames that follow make it
    // 10 s and 20 units, twice the distance to the goal.
    EXPECT_EQ(At(camera), Vector3(2, 0, -10));
    Frames(36);
    EXPECT_EQ(At(camera), Vector3(20, 0, -10)) << "it does not stop at the target";
    EXPECT_EQ(camera->transform()->localEulerAngles().z, 0);
}

TEST_F(CameraPathTest, AStartDelayHoldsXAndYButNotTheDepth) {
    CameraMovement* camera = MakeCamera();
    Frames(1);
    camera->SetStartDelay(1.0f);
    camera->SetCameraZ(-11);
    PlayStarted();
    // Four frames use up the delay of 1 s, and the fifth is the first to move x, by 2 x 0.25 =
    // 0.5. Depth is not held back: it covers 0.8 of the unit towards -11 meanwhile.
    Frames(4);
    EXPECT_EQ(At(camera).x, 0);
    EXPECT_FLOAT_EQ(At(camera).z, -10.8f);
    Frames(1);
    EXPECT_EQ(At(camera).x, 0.5f);
}

// One journey with a roll of 30 degrees and the roll expected at several places on it.
struct RollCase {
    const char* name;
    // The camera moves in steps of 0.5, so it lands on 10 exactly but passes 10.25 without
    // touching it.
    float targetX;
    struct Look {
        float x;  // the camera's, half a unit further each frame
        float roll;
    };
    // In order of rising x, because the camera goes one way and can't return to an earlier place.
    std::vector<Look> looks;
};

// Makes GoogleTest print the case's name instead of the raw bytes of the struct.
void PrintTo(const RollCase& c, std::ostream* os) { *os << c.name; }

class CameraRolls : public CameraPathTest, public ::testing::WithParamInterface<RollCase> {};

// For the target at 10.25, the camera has 5.25 left at x = 5 and is 5.25 beyond at x = 15.5, so
// both give 30 x (1 - 5.25 / 10.25) = 14.634. At 20.5 it is as far away as at the start and the
// roll is back at 0.
const RollCase kRollCases[] = {
    // Reaching the target roll exactly ends the change: the roll stays when the camera goes on.
    {"ReachedExactlyItStays", 10, {{5, 15}, {10, 30}, {15, 30}, {25, 30}}},
    // 30 x (1 - remaining / 10.25) on the way there and back.
    {"MissedItTurnsBackPastTheTarget", 10.25f, {{5, 14.634146f}, {10, 29.268293f}, {15.5f, 14.634146f}, {20.5f, 0}, {25, 0}}},
};

TEST_P(CameraRolls, RollFollowsTheShareOfTheWay) {
    const RollCase& c = GetParam();
    CameraMovement* camera = MakeCamera();
    Frames(1);
    PlayStarted();
    // The target is set before the roll, as the roll is measured against the distance stored here.
    // The z of 99 is dropped in favour of the camera's depth.
    camera->MoveTo(Vector3(c.targetX, 0, 99));
    camera->SetRoll(30);
    EXPECT_EQ(camera->travelDistance, c.targetX);
    EXPECT_EQ(camera->targetPosition, Vector3(c.targetX, 0, -10));
    for (const RollCase::Look& look : c.looks) {
        ASSERT_TRUE(Until([&] { return At(camera).x >= look.x; }));
        SCOPED_TRACE(look.x);
        EXPECT_NEAR(camera->currentRoll, look.roll, 1e-4);
        // Looser than the check before it, since this angle is read back from the transform's
        // rotation.
        EXPECT_NEAR(camera->transform()->localEulerAngles().z, look.roll, 1e-2);
    }
}

INSTANTIATE_TEST_SUITE_P(CameraPath, CameraRolls, ::testing::ValuesIn(kRollCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraPathTest, ARollChangeStartsFromTheOldTargetWrappedByTruncation) {
    struct Case {
        float oldTarget;
        float startsAt;
    };
    // The remainder keeps the sign of the old target: -370 becomes -10 and not 350, and two full
    // turns become 0.
    const Case cases[] = {{370, 10}, {-370, -10}, {720, 0}, {45, 45}, {-45, -45}};
    CameraMovement* camera = MakeCamera();
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldTarget);
        camera->targetRoll = c.oldTarget;
        // An arbitrary value that must be overwritten: the change starts from the old target, not
        // from the current roll.
        camera->currentRoll = 123;
        camera->SetRoll(0);
        EXPECT_EQ(camera->startRoll, c.startsAt);
        EXPECT_EQ(camera->currentRoll, c.startsAt);
        EXPECT_EQ(camera->targetRoll, 0);
    }
}

TEST_F(CameraPathTest, ASecondRollChangeMidwayStartsFromTheEarlierTarget) {
    CameraMovement* camera = MakeCamera();
    Frames(1);
    PlayStarted();
    camera->MoveTo(Vector3(10, 0, 0));
    camera->SetRoll(40);
    // Ten frames cover 5 of the 10 units, so half of the 40 degrees is reached.
    Frames(10);
    EXPECT_FLOAT_EQ(camera->currentRoll, 20);
    camera->SetRoll(-40);
    // The roll jumps from 20 to 40 at once, because the new change starts from the target that the
    // earlier one had not reached yet.
    EXPECT_EQ(camera->currentRoll, 40);
    Frames(1);
    // 4.5 of the 10 units of the last re-targeting left: 40 + (-80) x 0.55
    EXPECT_FLOAT_EQ(camera->currentRoll, -4);
}

TEST_F(CameraPathTest, AWaypointActsOnceWithItsSettings) {
    CameraMovement* camera = MakeCamera();
    auto* waypoint = Area<Waypoint>("Waypoint", {3, 0});
    waypoint->target = Make("Up", {3, 8});
    waypoint->setSpeed = true;
    waypoint->speed = 4;
    waypoint->setCameraZ = true;
    waypoint->cameraZ = -10.5f;
    waypoint->setRoll = true;
    waypoint->roll = 90;
    waypoint->startDelay = 7;  // not switched on
    // Lies on the way from the first waypoint to its target, to show that the camera really
    // travels upwards after the change.
    auto* again = Area<Waypoint>("Waypoint again", {3, 6});
    again->setSpeed = true;
    again->speed = 1;
    Frames(1);
    PlayStarted();
    // A waypoint switches its object off once used, so this stops in the frame of the entry.
    ASSERT_TRUE(Until([&] { return !waypoint->gameObject()->activeSelf(); }));
    float entryX = At(camera).x;
    EXPECT_FLOAT_EQ(At(camera).z, -10.2f) << "the first depth step comes in the frame of the entry";
    EXPECT_EQ(camera->speed, 4);
    EXPECT_EQ(camera->startDelay, 0);
    EXPECT_EQ(camera->targetRoll, 90);
    EXPECT_EQ(camera->targetPosition.z, -10) << "the depth setting as it was before the waypoint";
    EXPECT_EQ(camera->targetPosition, Vector3(3, 8, -10));
    Frames(1);
    EXPECT_EQ(At(camera).z, -10.5f);
    EXPECT_TRUE(Until([&] { return !again->gameObject()->activeSelf(); })) << "met on the way up";
    EXPECT_EQ(camera->speed, 1);

    // Puts the camera back where it met the first waypoint. If that one were still active, the
    // speed would return to 4.
    camera->transform()->SetPosition(Vector3(entryX, 0, -10.5f));
    Frames(1);
    EXPECT_EQ(camera->speed, 1) << "the used waypoint does not act again";
}

TEST_F(CameraPathTest, AWaypointWithoutATargetFallsBackToTheGoalPoint) {
    CameraMovement* camera = MakeCamera();
    Frames(1);
    // Sends the camera up through the waypoint at y = 3 instead of towards the goal, so the change
    // of target can be seen.
    camera->MoveTo(Vector3(0, 5, 0));
    auto* waypoint = Area<Waypoint>("Waypoint", {0, 3});
    PlayStarted();
    ASSERT_TRUE(Until([&] { return !waypoint->gameObject()->activeSelf(); }));
    // The fallback is also stored in the waypoint's own target.
    EXPECT_EQ(waypoint->target.Get(), GameObject::Find(LevelEnding::GoalPointName));
    EXPECT_EQ(camera->targetPosition, Vector3(10, 0, -10));
}

TEST_F(CameraPathTest, AWaypointWithNoTargetAtAllStillAppliesItsSettingsAndGoes) {
    CameraMovement* camera = MakeCamera(false);
    // Lies where the camera starts, so it acts without play having started.
    auto* waypoint = Area<Waypoint>("Waypoint", {0, 0});
    waypoint->setStartDelay = true;
    waypoint->startDelay = 2;
    Frames(2);
    EXPECT_FALSE(waypoint->gameObject()->activeSelf());
    EXPECT_EQ(camera->startDelay, 2);
    EXPECT_EQ(camera->travelDistance, 0) << "not re-targeted";
}

TEST_F(CameraPathTest, ACheckpointLogsEveryEntryAndReTargetsAtEachCameraEntry) {
    CameraMovement* camera = MakeCamera();
    auto* checkpoint = Area<Checkpoint>("Checkpoint", {0, 0});
    checkpoint->target = Make("Left", {-10, 0});
    GameObject* crate = Make("Crate", {-5, 0});
    // Needs a body of its own to set off the checkpoint, but lacks the camera's tag: its entry is
    // logged and changes no target.
    crate->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    crate->AddComponent<engine::BoxCollider2D>();
    Frames(1);
    EXPECT_EQ(camera->targetPosition, Vector3(-10, 0, -10)) << "entered where the camera starts";
    EXPECT_EQ(checkpoint->cameraMovement.Get(), camera);

    camera->MoveTo(Vector3(10, 0, 0));
    // Takes the camera out of the zone, since only a fresh entry counts. Play has not started, so
    // it stays where it is put.
    camera->transform()->SetPosition(Vector3(5, 0, -10));
    crate->transform()->SetPosition(Vector3(0, 0, 0));
    Frames(1);
    camera->transform()->SetPosition(Vector3(0, 0, -10));
    Frames(1);
    EXPECT_EQ(camera->targetPosition, Vector3(-10, 0, -10));
    // Two entries by the camera, at the start and on its return, and one by the crate.
    EXPECT_EQ(LogCount(std::string(Checkpoint::EnteredLogText) + std::string(CameraMovement::CameraTag)), 2);
    EXPECT_EQ(LogCount(std::string(Checkpoint::EnteredLogText) + "Untagged"), 1);
}

TEST_F(CameraPathTest, ACheckpointWithoutATargetLeavesTheCameraAlone) {
    CameraMovement* camera = MakeCamera();
    auto* checkpoint = Area<Checkpoint>("Checkpoint", {0, 0});
    Frames(1);
    EXPECT_EQ(camera->targetPosition, Vector3(10, 0, -10));
    EXPECT_TRUE(log_.Contains(LogType::Error, std::string(Checkpoint::MissingTargetText) + checkpoint->ToString()));
}

TEST_F(CameraPathTest, MissingPartsAreLoggedAndLeaveThingsStill) {
    CameraMovement* camera = MakeCamera(false);
    auto* checkpoint = Area<Checkpoint>("Checkpoint", {20, 0});
    // Untagged before the first frame, so the checkpoint can't find the camera when it looks for
    // it.
    camera->gameObject()->tag = "Untagged";
    Frames(1);
    EXPECT_TRUE(log_.Contains(LogType::Error, std::string(CameraMovement::MissingTargetText) + camera->ToString()));
    EXPECT_TRUE(log_.Contains(LogType::Error, std::string(CameraMovement::MissingCameraText) + checkpoint->ToString()));
    // Even with play started, a camera without a target stays in place.
    PlayStarted();
    Frames(4);
    EXPECT_EQ(At(camera), Vector3(0, 0, -10));
    EXPECT_EQ(log_.Count(LogType::Exception), 0);
}

TEST_F(CameraPathTest, LevelCompletionEnablesTheMoverAgain) {
    CameraMovement* camera = MakeCamera();
    Frames(1);
    PlayStarted();
    // Switched off after play has started, so the two still frames are due to the disabled
    // component and not to waiting.
    camera->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(At(camera).x, 0);
    Notifications().Broadcast(Keys::LevelCompleted, hub->transform());
    EXPECT_TRUE(camera->enabled());
    // Two frames at 2 units per second make 1 unit: the camera picks up again without another
    // PlayStarted.
    Frames(2);
    EXPECT_EQ(At(camera).x, 1);
}

TEST_F(CameraPathTest, TheCameraPathComesFromSceneData) {
    MakeCamera();
    // The waypoint has no position, so it lies at the origin under the camera and acts in the
    // first frame. Its target refers by id to an object that comes later in the list.
    const nlohmann::json scene = {
        {"format", engine::kSceneFormat},
        {"objects",
         {{{"id", 1},
           {"name", "Waypoint"},
           {"components",
            {{{"type", "BoxCollider2D"}, {"isTrigger", true}},
             {{"type", "Waypoint"}, {"target", {{"ref", 2}}}, {"setSpeed", true}, {"speed", 6}}}}},
          {{"id", 2}, {"name", "High"}, {"transform", {{"position", {0, 30, 0}}}}}}}};
    engine::SceneReader(engine::DataFolder(), "scenes/camera_path.json").Build(scene);
    ASSERT_EQ(log_.Count(LogType::Error), 0);
    auto* waypoint = GameObject::Find("Waypoint")->GetComponent<Waypoint>();
    // Fields that the data leaves out keep the component's defaults.
    EXPECT_FALSE(waypoint->setRoll);
    EXPECT_EQ(waypoint->cameraZ, 1.0f);
    Frames(1);
    CameraMovement* camera = waypoint->cameraMovement.Get();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->speed, 6);
    EXPECT_EQ(camera->targetPosition, Vector3(0, 30, -10));
}

}  // namespace
