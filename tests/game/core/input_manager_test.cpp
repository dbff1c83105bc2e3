/*
 * Feeds scripted mouse, finger, scroll and tilt input to the input manager and checks what it
 * broadcasts and what its fields hold. The fixture joins the whole chain: the installed input
 * system reads the scripted backend, the manager on the hub reads the input, and probes on five
 * notifications note what they hear. A test moves on by single frames, in which the script changes
 * the input, the world steps once and the labels heard come back as text. Fingers and buttons stay
 * as they were left, so the order of the frames is part of a test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/application.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/render/camera.hpp"
#include "game/core/input_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using engine::ScriptedInput;
using engine::Vector2;
using engine::Vector3;
using game::GameManager;
using game::InputManager;
using Names = game::NotificationsKeyProvider;
using namespace game_test;

namespace {

// An orthographic main camera 10 units high over a 1280 x 720 screen: 72 pixels to the unit, and the
// screen's centre on the world's origin.
constexpr float kPixelsPerUnit = 72;

// The way back from world points to pixels, so that tests can script and expect the same numbers:
// (1, 2) gives (712, 504).
Vector2 ScreenAt(float x, float y) { return {640 + x * kPixelsPerUnit, 360 + y * kPixelsPerUnit}; }

class InputManagerTest : public GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        inputSystem_ = engine::InstallInput(world, backend_);
        engine::Input::SetAxes({{std::string(InputManager::ScrollAxisName), engine::AxisSource::ScrollWheel, 1}});
        auto* camera = engine::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->transform()->SetPosition({0, 0, -10});
        camera->AddComponent<engine::Camera>()->orthographic = true;

        MakeHub(world);
        input = GameManager::GetInputManager();
        for (auto [name, label] : {std::pair{Names::TouchBegan, "began"}, {Names::TouchEnded, "ended"},
                                   {Names::Pinch, "pinch"}, {Names::SingleTouch, "single"},
                                   {Names::MultiTouch, "multi"}})
            GameManager::GetNotificationManager()->AddListener(name, MakeProbe(label)->Listener());
        // One idle frame lets the manager's start run, so its start-up values can be read at once
        // and a test's first frame is an ordinary one.
        world.Step(0.02f);
    }
    // The system must leave the world here. The world belongs to the base fixture and the backend
    // to this class, so the backend is destroyed first and a system left in place would outlive
    // what it reads.
    void TearDown() override {
        world.RemoveSystem(inputSystem_);
        engine::Input::Reset();
        engine::Input::SetAxes({});
        GameCoreFixture::TearDown();
    }

    // Steps one frame and returns what was heard in it.
    std::string Frame(const std::function<void(ScriptedInput&)>& script = {}) {
        // Emptied before the script runs, so that labels from an earlier frame, or from the idle
        // one of the set-up, are not counted again.
        Heard().clear();
        if (script) script(backend_);
        world.Step(0.02f);
        std::string heard;
        // Labels are joined in the order heard with a space between them, as in "began ended"; a
        // silent frame gives the empty text.
        for (auto& label : Heard()) heard += (heard.empty() ? "" : " ") + label;
        return heard;
    }

    ScriptedInput backend_;
    // The handle given by the installation, needed to take the system out of the world again.
    int inputSystem_ = 0;
    // Belongs to the hub, so it is valid only while the world holds that object.
    InputManager* input = nullptr;
};

// Each frame scripts the input (and may switch the manager off or on), then says what it must broadcast.
struct ScriptedFrame {
    // May be null for a frame in which nothing changes; a finger already down is still down and
    // still heard as "single".
    std::function<void(ScriptedInput&, InputManager&)> script;
    // Compared as one text, so the order counts as well: the touch count comes first, then the
    // pinch, then the start or end of the follow.
    const char* heard;
    bool pressed;  // after the frame
};

struct InputCase {
    const char* name;
    std::vector<ScriptedFrame> frames;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class InputSequences : public InputManagerTest, public ::testing::WithParamInterface<InputCase> {};

// Three different places on the screen. The sequences check messages and the pressed flag, not
// positions, so the exact points do not matter there.
const Vector2 kA = ScreenAt(1, 1);
const Vector2 kB = ScreenAt(-2, 0);
const Vector2 kC = ScreenAt(0, -3);

// A lifted finger still counts in the frame it lifts and is gone in the next. So when finger 1 of
// two lifts, that frame hears "multi pinch ended" and the next one "single" for finger 2, which is
// not taken up in its place. In the same way the pinch returns one frame after the third finger
// lifts. A new follow starts only with a new press.
const InputCase kInputCases[] = {
    {"MousePressAndReleaseInOneFrame",
     {{[](ScriptedInput& in, auto&) { in.MoveMouse(kA); in.MouseDown(); in.MouseUp(); }, "began ended", false},
      {[](ScriptedInput& in, auto&) { in.MoveMouse(kB); }, "", false}}},
    {"MouseDrag",
     {{[](ScriptedInput& in, auto&) { in.MoveMouse(kA); in.MouseDown(); }, "began", true},
      {[](ScriptedInput& in, auto&) { in.MoveMouse(kB); }, "", true},
      {[](ScriptedInput& in, auto&) { in.MouseUp(); }, "ended", false}}},
    {"OneFingerHeldStill",
     {{[](ScriptedInput& in, auto&) { in.Press(1, kA); }, "single began", true},
      {nullptr, "single", true},
      {nullptr, "single", true},
      {[](ScriptedInput& in, auto&) { in.Release(1); }, "single ended", false},
      {nullptr, "", false}}},
    {"SecondFingerIsNeverFollowed",
     {{[](ScriptedInput& in, auto&) { in.Press(1, kA); in.Press(2, kB); }, "multi pinch began", true},
      {[](ScriptedInput& in, auto&) { in.Release(1); }, "multi pinch ended", false},
      {nullptr, "single", false},
      {[](ScriptedInput& in, auto&) { in.Release(2); }, "single", false},
      {[](ScriptedInput& in, auto&) { in.Press(3, kC); }, "single began", true}}},
    {"ThirdFingerStopsThePinch",
     {{[](ScriptedInput& in, auto&) { in.Press(1, kA); in.Press(2, kB); }, "multi pinch began", true},
      {[](ScriptedInput& in, auto&) { in.Press(3, kC); }, "multi", true},
      {[](ScriptedInput& in, auto&) { in.Release(3); }, "multi", true},
      {nullptr, "multi pinch", true}}},
    {"CanceledEndsTheFollow",
     {{[](ScriptedInput& in, auto&) { in.Press(4, kA); }, "single began", true},
      {[](ScriptedInput& in, auto&) { in.Cancel(4); }, "single ended", false},
      {[](ScriptedInput& in, auto&) { in.Press(5, kB); }, "single began", true}}},
    {"DisabledIsSilent",
     {{[](ScriptedInput& in, InputManager& m) { m.disabled = true; in.Press(1, kA); }, "", false},
      {[](ScriptedInput& in, auto&) { in.Release(1); }, "", false},
      {[](ScriptedInput& in, InputManager& m) { m.disabled = false; in.MouseDown(); }, "began", true}}},
    {"FingerLiftedWhileDisabledIsForgotten",
     {{[](ScriptedInput& in, auto&) { in.Press(1, kA); }, "single began", true},
      {[](ScriptedInput& in, InputManager& m) { m.disabled = true; in.Release(1); }, "", true},
      {nullptr, "", true},
      {[](ScriptedInput& in, InputManager& m) { m.disabled = false; in.Press(1, kB); }, "single began", true},
      {[](ScriptedInput& in, auto&) { in.Release(1); }, "single ended", false}}},
    // A finger down again when the manager comes back may be a new touch with the same id (the tap on a pop-up's
    // button): its end is no end of the follow, which ended unseen.
    {"AFingerDownAgainAfterADisableIsNotTheFollowedOne",
     {{[](ScriptedInput& in, auto&) { in.Press(1, kA); }, "single began", true},
      {[](ScriptedInput& in, InputManager& m) { m.disabled = true; in.Release(1); }, "", true},
      {[](ScriptedInput& in, auto&) { in.Press(1, kB); }, "", true},
      {[](ScriptedInput& in, InputManager& m) { m.disabled = false; in.Move(1, kC); }, "single", false},
      {[](ScriptedInput& in, auto&) { in.Release(1); }, "single", false},
      {[](ScriptedInput& in, auto&) { in.Press(2, kA); }, "single began", true}}},
    {"ATapWhileDisabledEndingAsTheManagerComesBackIsNoEnd",
     {{[](ScriptedInput& in, auto&) { in.Press(1, kA); }, "single began", true},
      {[](ScriptedInput& in, InputManager& m) { m.disabled = true; in.Release(1); }, "", true},
      {[](ScriptedInput& in, auto&) { in.Press(1, kB); }, "", true},
      {[](ScriptedInput& in, InputManager& m) { m.disabled = false; in.Release(1); }, "single", false},
      {nullptr, "", false}}},
    {"AFingerHeldThroughADisableIsNoLongerFollowed",
     {{[](ScriptedInput& in, auto&) { in.Press(1, kA); }, "single began", true},
      {[](ScriptedInput& in, InputManager& m) { m.disabled = true; in.Move(1, kB); }, "", true},
      {[](auto&, InputManager& m) { m.disabled = false; }, "single", false},
      {[](ScriptedInput& in, auto&) { in.Release(1); }, "single", false}}},
    {"MouseReleasedWhileDisabledIsForgotten",
     {{[](ScriptedInput& in, auto&) { in.MouseDown(); }, "began", true},
      {[](ScriptedInput& in, InputManager& m) { m.disabled = true; in.MouseUp(); }, "", true},
      {[](auto&, InputManager& m) { m.disabled = false; }, "", false},
      {[](ScriptedInput& in, auto&) { in.MouseDown(); }, "began", true}}},
    {"AClickWhileDisabledEndingAsTheManagerComesBackIsNoEnd",
     {{[](ScriptedInput& in, auto&) { in.MouseDown(); }, "began", true},
      {[](ScriptedInput& in, InputManager& m) { m.disabled = true; in.MouseUp(); }, "", true},
      {[](ScriptedInput& in, auto&) { in.MouseDown(); }, "", true},
      {[](ScriptedInput& in, InputManager& m) { m.disabled = false; in.MouseUp(); }, "", false},
      {[](ScriptedInput& in, auto&) { in.MouseDown(); }, "began", true}}},
};

}  // namespace

// Disabled frames are silent and leave the pressed flag as it was. On the first frame back an old
// follow is dropped without an "ended", since its end may have gone unseen: a finger held
// throughout gives "single" and pressed turns false. A press beginning in that very frame starts a
// new follow at once.
TEST_P(InputSequences, Broadcasts) {
    int frame = 0;
    for (const ScriptedFrame& f : GetParam().frames) {
        // The script runs before the world steps, so switching the manager off or on takes effect
        // in the same frame as the input beside it.
        auto script = [&](ScriptedInput& in) {
            if (f.script) f.script(in, *input);
        };
        EXPECT_EQ(Frame(script), f.heard) << "frame " << frame;
        EXPECT_EQ(input->pressed, f.pressed) << "frame " << frame;
        ++frame;
    }
    // A follow that is over must also have let go of its finger, or a later touch with the same id
    // could be taken for the old one.
    if (!input->pressed) {
        EXPECT_EQ(input->trackedFingerId, InputManager::kNoFinger);
    }
}

INSTANTIATE_TEST_SUITE_P(InputManager, InputSequences, ::testing::ValuesIn(kInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputManagerTest, StartReplacesTheStoredObstacleMask) {
    EXPECT_EQ(int(input->obstacleMask), 2560);
    EXPECT_EQ(input->trackedFingerId, InputManager::kNoFinger);
}

TEST_F(InputManagerTest, MouseFollowInWorldPoints) {
    Vector2 dragAtBegan;
    Probe* check = MakeProbe("at began");
    // The drag point is copied while the broadcast is running. Read after the frame, it could not
    // show whether it was written before or after the message.
    check->onCall = [&](Probe&) { dragAtBegan = input->dragPoint; };
    GameManager::GetNotificationManager()->AddListener(Names::TouchBegan, check->Listener());

    Frame([](ScriptedInput& in) { in.MoveMouse(ScreenAt(1, 2)); in.MouseDown(); });
    EXPECT_TRUE(input->pressed);
    EXPECT_EQ(input->touchStart, Vector2(1, 2));
    EXPECT_EQ(dragAtBegan, Vector2(1, 2)) << "listeners read the fields already written";
    Frame([](ScriptedInput& in) { in.MoveMouse(ScreenAt(-1, 0.5f)); });
    EXPECT_EQ(input->dragPoint, Vector2(-1, 0.5f));
    Frame([](ScriptedInput& in) { in.MoveMouse(ScreenAt(3, 3)); in.MouseUp(); });
    EXPECT_FALSE(input->pressed);
    EXPECT_EQ(input->touchEnd, Vector2(3, 3));
    EXPECT_EQ(input->dragPoint, Vector2(-1, 0.5f)) << "a release does not move the drag point";

    Frame([](ScriptedInput& in) { in.MoveMouse(ScreenAt(2, -1)); in.MouseDown(); in.MouseUp(); });
    EXPECT_EQ(input->touchStart, Vector2(2, -1));
    EXPECT_EQ(input->touchEnd, Vector2(2, -1));
    EXPECT_EQ(input->dragPoint, Vector2(2, -1)) << "press and release in one frame: the drag point keeps the press";
}

TEST_F(InputManagerTest, TouchFollowInWorldPoints) {
    Frame([](ScriptedInput& in) { in.Press(7, ScreenAt(1, 1)); });
    EXPECT_EQ(input->trackedFingerId, 7);
    EXPECT_EQ(input->touchStart, Vector2(1, 1));
    EXPECT_EQ(input->dragPoint, Vector2(1, 1));
    Frame([](ScriptedInput& in) { in.Move(7, ScreenAt(2, 0)); });
    EXPECT_EQ(input->dragPoint, Vector2(2, 0));
    // The finger moves and lifts in one script, and the checks wait one more frame, so they hold
    // whether the end comes with the move or just after it.
    Frame([](ScriptedInput& in) { in.Move(7, ScreenAt(4, -2)); in.Release(7); });
    Frame();
    EXPECT_FALSE(input->pressed);
    EXPECT_EQ(input->touchEnd, Vector2(4, -2));
}

TEST_F(InputManagerTest, PinchIsTheClosingOfTwoFingers) {
    // Two fingers that have just come down have no earlier distance to compare with, so the first
    // delta is zero.
    Frame([](ScriptedInput& in) { in.Press(1, {100, 100}); in.Press(2, {300, 100}); });
    EXPECT_EQ(input->pinchDelta, 0);
    Frame([](ScriptedInput& in) { in.Move(1, {110, 100}); in.Move(2, {290, 100}); });
    // The delta is the earlier distance less the present one, in pixels, so closing is positive.
    // From 200 apart to 180 gives 20; further down, from 180 to 190 gives -10.
    EXPECT_FLOAT_EQ(input->pinchDelta, 20);
    Frame([](ScriptedInput& in) { in.Move(1, {150, 100}); in.Move(2, {330, 100}); });
    EXPECT_FLOAT_EQ(input->pinchDelta, 0) << "moved together, the same distance apart";
    Frame([](ScriptedInput& in) { in.Move(1, {140, 100}); });
    EXPECT_FLOAT_EQ(input->pinchDelta, -10);
    Frame([](ScriptedInput& in) { in.Press(3, {500, 500}); });
    // Three fingers make no pinch, and the delta goes back to zero instead of staying at -10.
    EXPECT_EQ(input->pinchDelta, 0);
}

TEST_F(InputManagerTest, WithoutTouchesTheScrollAxisIsThePinch) {
    Frame([](ScriptedInput& in) { in.Scroll(2); });
    EXPECT_EQ(input->pinchDelta, 2);
    // A frame without scrolling must clear the value, or one turn of the wheel would go on acting
    // as a pinch.
    Frame();
    EXPECT_EQ(input->pinchDelta, 0);
}

TEST_F(InputManagerTest, AccelerationIsCopiedUnlessDisabled) {
    Frame([](ScriptedInput& in) { in.SetAcceleration({0.1f, -0.9f, 0}); });
    EXPECT_EQ(input->acceleration, Vector3(0.1f, -0.9f, 0));
    input->disabled = true;
    Frame([](ScriptedInput& in) { in.SetAcceleration({1, 0, 0}); });
    EXPECT_EQ(input->acceleration, Vector3(0.1f, -0.9f, 0));
    input->disabled = false;
    // Nothing new is scripted here: the backend still holds the value set while the manager was
    // disabled, and the first enabled frame picks it up.
    Frame();
    EXPECT_EQ(input->acceleration, Vector3(1, 0, 0));
}

TEST_F(InputManagerTest, ScreenToWorldLandsOnThePlaneOfTheCamera) {
    auto* camera = engine::Camera::main();
    camera->transform()->SetPosition({3, 2, -10});
    // The centre of the screen lands on the camera's own x and y. From z = -10 the point comes out
    // at z = 0.
    EXPECT_EQ(InputManager::ScreenToWorld(640, 360), Vector3(3, 2, 0));
    camera->orthographic = false;
    // A pixel right of the centre (900 against 640) and below it (100 against 360). In perspective
    // the exact place depends on the field of view, so just the plane and the two directions are
    // checked.
    Vector3 point = InputManager::ScreenToWorld(900, 100);
    EXPECT_NEAR(point.z, 0, 1e-4f);
    EXPECT_GT(point.x, 3);
    EXPECT_LT(point.y, 2);

    // This comes last because the camera is gone after it. Without a main camera the conversion
    // throws and gives no point.
    engine::Object::DestroyImmediate(camera->gameObject());
    EXPECT_THROW(InputManager::ScreenToWorld(0, 0), std::runtime_error);
}
