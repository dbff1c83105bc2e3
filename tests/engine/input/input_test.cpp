/*
 * Feeds scripted touches, mouse, keys, scrolling and acceleration through a World and checks what
 * the static Input calls report frame by frame. The tests follow one pattern: queue events on the
 * ScriptedInput, call Step to run one frame, then read Input. Events queued together belong to the
 * same frame unless NextFrame separates them. Input's settings are shared by the whole process, so
 * the fixture installs a fresh source before each test and puts the changed settings back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/application.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    // Both members exist by the time the constructor body runs, so they can be handed over here.
    InputTest() { InstallInput(world, input); }
    ~InputTest() override {
        // These settings are static and would otherwise carry over into the next test.
        Input::multiTouchEnabled = true;
        Input::SetAxes({});
    }

    void Step() { world.Step(0.02f); }

    // Phases of this frame's touches, in order.
    static std::vector<TouchPhase> Phases() {
        std::vector<TouchPhase> out;
        for (const Touch& t : Input::touches()) out.push_back(t.phase);
        return out;
    }
    static std::vector<int> Fingers() {
        std::vector<int> out;
        for (const Touch& t : Input::touches()) out.push_back(t.fingerId);
        return out;
    }
    // Compares all three readings at once, so an edge that shows up when it should not fails the
    // check as well.
    static bool Mouse0(bool held, bool down, bool up) {
        return Input::GetMouseButton(0) == held && Input::GetMouseButtonDown(0) == down &&
               Input::GetMouseButtonUp(0) == up;
    }

    // Declared before the world so that it is destroyed after it: members go in reverse order, and
    // the input outlives the world it was installed in.
    ScriptedInput input;
    World world;
};

using P = TouchPhase;

}  // namespace

TEST_F(InputTest, OneFingerGoesThroughEveryPhaseAndIsThenGone) {
    input.Press(3, {100, 200});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, P::Began);
    EXPECT_EQ(t.position, Vector2(100, 200));
    EXPECT_EQ(t.deltaPosition, Vector2::zero);

    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, P::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero);

    input.Move(3, {130, 160});
    Step();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, P::Moved);
    EXPECT_EQ(t.position, Vector2(130, 160));
    // The delta is measured from the previous position: 130 - 100 = 30 and 160 - 200 = -40.
    EXPECT_EQ(t.deltaPosition, Vector2(30, -40));
    EXPECT_NEAR(t.deltaTime, 0.04f, 1e-5f) << "two frames since it last changed";

    // A move and a release in the same frame give one Ended touch that still carries the move: the
    // position is the new one and the delta is 140 - 130 = 10.
    input.Move(3, {140, 160});
    input.Release(3);
    Step();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, P::Ended);
    EXPECT_EQ(t.position, Vector2(140, 160));
    EXPECT_EQ(t.deltaPosition, Vector2(10, 0));

    // An ended touch is reported for a single frame. After that the list is empty and index 0 is
    // out of range.
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameBeginsThenEnds) {
    input.Press(0, {5, 5});
    // A touch has one phase per frame, so the release is held back to the next frame instead of
    // hiding the press.
    input.Release(0);
    Step();
    EXPECT_EQ(Phases(), std::vector<P>{P::Began});
    Step();
    EXPECT_EQ(Phases(), std::vector<P>{P::Ended});
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, AFingerThatTapsTwiceWithinOneFrameIsSeenTwiceInOrder) {
    input.Press(0, {5, 5});
    input.Release(0);
    input.Press(0, {50, 5});
    input.Release(0);
    std::vector<std::vector<P>> seen;
    for (int i = 0; i < 5; ++i) {
        Step();
        seen.push_back(Phases());
    }
    // The second tap waits until the first has ended, so the four queued events take four frames
    // and the fifth is empty.
    std::vector<std::vector<P>> expected = {{P::Began}, {P::Ended}, {P::Began}, {P::Ended}, {}};
    EXPECT_EQ(seen, expected);
}

TEST_F(InputTest, CancelledTouchEndsOnceAsCanceled) {
    input.Press(1, {10, 10});
    Step();
    input.Cancel(1);
    Step();
    EXPECT_EQ(Phases(), std::vector<P>{P::Canceled});
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SeveralFingersKeepTheirOwnPhasesInTheOrderTheyBegan) {
    input.Press(0, {10, 10});
    Step();
    input.Press(1, {200, 10});
    // Queued after finger 1 goes down, yet finger 0 is still listed first, because the order
    // follows when the touches began.
    input.Move(0, {20, 10});
    Step();
    EXPECT_EQ(Fingers(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Phases(), (std::vector<P>{P::Moved, P::Began}));

    input.Press(2, {400, 10});
    Step();
    EXPECT_EQ(Fingers(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Phases(), (std::vector<P>{P::Stationary, P::Stationary, P::Began}));

    input.Release(0);
    input.Move(2, {400, 50});
    Step();
    EXPECT_EQ(Phases(), (std::vector<P>{P::Ended, P::Stationary, P::Moved}));
    // GetTouch takes an index into this frame's list, not a finger id; the two happen to agree
    // here. The delta is 50 - 10 = 40 upwards in y.
    EXPECT_EQ(Input::GetTouch(2).deltaPosition, Vector2(0, 40));

    // With finger 0 gone, fingers 1 and 2 move down to indexes 0 and 1. Finger 2 falls back to
    // Stationary because nothing new was reported for it.
    Step();
    EXPECT_EQ(Fingers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Phases(), (std::vector<P>{P::Stationary, P::Stationary}));
}

TEST_F(InputTest, WithoutMultiTouchOnlyTheFirstFingerIsReported) {
    Input::multiTouchEnabled = false;
    input.Press(0, {10, 10});
    input.Press(1, {90, 10});
    Step();
    EXPECT_EQ(Fingers(), std::vector<int>{0});
    input.Release(0);
    // Finger 1 is still down when finger 0 lifts, but it is not taken over as the reported finger.
    input.Move(1, {95, 10});
    Step();
    EXPECT_EQ(Fingers(), std::vector<int>{0});
    Step();
    EXPECT_EQ(Input::touchCount(), 0) << "the ignored finger stays ignored until it lifts";
    // The ignored finger lifts before the new one lands, so finger 2 counts as a first finger even
    // though both happen in one frame.
    input.Release(1);
    input.Press(2, {50, 50});
    Step();
    EXPECT_EQ(Fingers(), std::vector<int>{2});
}

TEST_F(InputTest, FirstTouchDrivesMouseButtonZeroAndPosition) {
    // The finger id does not matter: finger 4 acts as the mouse because it is the first touch.
    // Began gives the down edge, Ended the up edge, and the button is held in between.
    input.Press(4, {30, 40});
    Step();
    EXPECT_TRUE(Mouse0(true, true, false));
    EXPECT_EQ(Input::mousePosition(), Vector3(30, 40, 0));

    input.Move(4, {35, 45});
    Step();
    EXPECT_TRUE(Mouse0(true, false, false));
    EXPECT_EQ(Input::mousePosition(), Vector3(35, 45, 0));

    input.Release(4);
    Step();
    EXPECT_TRUE(Mouse0(false, false, true));
    Step();
    EXPECT_TRUE(Mouse0(false, false, false));
    EXPECT_EQ(Input::mousePosition(), Vector3(35, 45, 0)) << "stays where the finger lifted";

    // A reported mouse move replaces the position left behind by the finger.
    input.MoveMouse({500, 10});
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(500, 10, 0));
}

TEST_F(InputTest, QuickTapGivesMouseDownThenUpOnSeparateFrames) {
    input.Press(0, {1, 1});
    // The button follows the touch phases, which spread over two frames, so the edges are split as
    // well. A real mouse click within one frame shows both edges together instead.
    input.Release(0);
    Step();
    EXPECT_TRUE(Mouse0(true, true, false));
    Step();
    EXPECT_TRUE(Mouse0(false, false, true));
}

TEST_F(InputTest, MouseButtonEdgesLastOneFrameAndBothShowForAClickWithinOneFrame) {
    input.MoveMouse({300, 200});
    input.MouseDown(0);
    Step();
    EXPECT_TRUE(Mouse0(true, true, false));
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 200, 0));
    Step();
    EXPECT_TRUE(Mouse0(true, false, false));
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 200, 0)) << "the position stays where it was reported";
    input.MouseUp(0);
    Step();
    EXPECT_TRUE(Mouse0(false, false, true));

    // Button 0 goes down and up within the frame, so both edges are set while the button reads as
    // not held. Button 1 is pressed in the same frame and stays held into the next.
    input.MouseDown(0);
    input.MouseUp(0);
    input.MouseDown(1);
    Step();
    EXPECT_TRUE(Mouse0(false, true, true));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(2));
    EXPECT_FALSE(Input::GetMouseButton(7)) << "buttons the mouse does not have are never pressed";
    Step();
    EXPECT_TRUE(Mouse0(false, false, false));
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(InputTest, KeyEdges) {
    const KeyCode keys[] = {KeyCode::Home,   KeyCode::Escape,    KeyCode::Menu,      KeyCode::A,
                            KeyCode::Z,      KeyCode::Alpha0,    KeyCode::Alpha9,    KeyCode::Space,
                            KeyCode::Return, KeyCode::Backspace, KeyCode::LeftArrow, KeyCode::UpArrow};
    for (KeyCode key : keys) {
        SCOPED_TRACE(int(key));
        input.KeyDown(key);
        Step();
        EXPECT_TRUE(Input::GetKeyDown(key));
        EXPECT_TRUE(Input::GetKey(key));
        // A key that was not touched must stay quiet, so a press cannot leak to other keys.
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::RightArrow));
        Step();
        EXPECT_FALSE(Input::GetKeyDown(key));
        EXPECT_TRUE(Input::GetKey(key));
        input.KeyUp(key);
        Step();
        EXPECT_TRUE(Input::GetKeyUp(key));
        EXPECT_FALSE(Input::GetKey(key));
        Step();
        EXPECT_FALSE(Input::GetKeyUp(key));
    }
    // As with a mouse click, a key pressed and released within one frame shows both edges and is
    // not held.
    input.KeyDown(KeyCode::Escape);
    input.KeyUp(KeyCode::Escape);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, DeclaredAxesReadTheirSourceScaledForOneFrame) {
    // An axis is declared by its name, its source and the factor its reading is multiplied by.
    Input::SetAxes({{"Mouse ScrollWheel", AxisSource::ScrollWheel, 0.1f},
                    {"Mouse X", AxisSource::MouseX, 0.5f},
                    {"Mouse Y", AxisSource::MouseY, 1.0f}});
    // The first reported position counts as no movement, so the axis does not jump by 100.
    input.MoveMouse({100, 100});
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);

    // Scroll steps within a frame add up: (2 + 1) * 0.1 = 0.3. Mouse X gives (110 - 100) * 0.5 = 5
    // and Mouse Y gives (94 - 100) * 1 = -6.
    input.Scroll(2);
    input.Scroll(1);
    input.MoveMouse({110, 94});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse ScrollWheel"), 0.3f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -6.0f);

    // Without new events the axes return to zero; they hold movement of the current frame, not a
    // lasting state.
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, UndeclaredAxisReadsZeroAndIsReportedOnce) {
    Debug::SetStderrEnabled(false);
    LogCapture log;
    // Real scrolling is queued so that the zero comes from the missing declaration and not from an
    // idle wheel. Both ways of reading the axis share one logged error.
    input.Scroll(4);
    Step();
    EXPECT_EQ(Input::GetAxis("Wheel"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Wheel"), 0.0f);
    EXPECT_TRUE(log.Contains(LogType::Error, "Wheel"));
    EXPECT_EQ(log.Count(LogType::Error), 1);
    Debug::SetStderrEnabled(true);
}

TEST_F(InputTest, AccelerationKeepsTheLastReading) {
    input.SetAcceleration({0.1f, -0.9f, 0.2f});
    Step();
    EXPECT_EQ(Input::acceleration(), Vector3(0.1f, -0.9f, 0.2f));
    // Unlike the scroll axis, a reading lasts through a frame with no new event.
    Step();
    EXPECT_EQ(Input::acceleration(), Vector3(0.1f, -0.9f, 0.2f));
}

TEST_F(InputTest, FramesCanBeScriptedAhead) {
    input.Press(0, {0, 0});
    // NextFrame closes the group of events for one frame, and each Step then takes the next group.
    // Once the groups run out, the ended touch disappears as usual.
    input.NextFrame();
    input.Move(0, {0, 10});
    input.NextFrame();
    input.Release(0);
    std::vector<std::vector<P>> seen;
    for (int i = 0; i < 4; ++i) {
        Step();
        seen.push_back(Phases());
    }
    std::vector<std::vector<P>> expected = {{P::Began}, {P::Moved}, {P::Ended}, {}};
    EXPECT_EQ(seen, expected);
}

TEST_F(InputTest, QuickTapsNearbyCountUp) {
    // The dpi is a process-wide value, so the test fixes it here and sets 96 at the end.
    Screen::dpi = 100;
    // One tap takes two frames. The count is read before the release, while the touch is sure to
    // be at index 0.
    auto tap = [&](Vector2 at) {
        input.Press(0, at);
        Step();
        int count = Input::GetTouch(0).tapCount;
        input.Release(0);
        Step();
        return count;
    };
    EXPECT_EQ(tap({50, 50}), 1);
    EXPECT_EQ(tap({55, 50}), 2);
    EXPECT_EQ(tap({55, 52}), 3);
    EXPECT_EQ(tap({300, 52}), 1) << "too far from the previous tap";
    // Twenty steps of 0.02 s add 0.4 s without a touch, so the same spot starts again at one.
    world.Run(20, 0.02f);
    EXPECT_EQ(tap({300, 52}), 1) << "too long after the previous tap";
    Screen::dpi = 96;
}

TEST_F(InputTest, InstallingStartsFromCleanState) {
    // The finger and the key are left down on purpose: installing another source must drop them
    // although no release was ever reported.
    input.Press(0, {1, 1});
    input.KeyDown(KeyCode::Space);
    Step();
    ScriptedInput other;
    World next;
    InstallInput(next, other);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetMouseButton(0));
}
