/*
 * Turns each polled frame of raw events into the state that the getters return until the next
 * poll. Update clears old edges, applies button and key events, advances the touches, then derives
 * mouse button 0 and the pointer from the first touch. Touch events go through Apply, which may
 * put one off to the next frame so that a touch's beginning and end are both seen. The declared
 * axes are kept apart from this state, so Reset leaves them alone.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <set>
#include <stdexcept>

#include "engine/core/application.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {

// A second touch counts as a repeated tap when the first was this short, began this soon after it ended and
// this close to where it ended.
constexpr float kTapDuration = 0.3f;
constexpr float kTapInterval = 0.3f;
constexpr float kTapDistanceInches = 0.25f;

constexpr int kMouseButtons = 3;

struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;

    // An unchanged state makes no edge, and edges add up until ClearEdges, so a click inside one
    // frame leaves held false but down and up both true.
    void Set(bool pressed) {
        if (pressed == held) return;
        held = pressed;
        (pressed ? down : up) = true;
    }
    void ClearEdges() { down = up = false; }
};

struct TrackedTouch {
    Touch touch;
    Vector2 previousPosition;
    float beganAt = 0;
    float lastChange = 0;
    bool changedPhase = false;  // began, ended or was cancelled this frame
};

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

struct InputState {
    std::vector<TrackedTouch> tracked;
    std::vector<Touch> touches;
    std::vector<TouchEvent> carried;  // events put off to the next frame
    std::array<ButtonState, kMouseButtons> mouse;
    std::array<ButtonState, kKeyCodeCount> keys;
    bool keyEvents = false;  // the last poll brought key events, so some key may have an edge to clear
    // Whether the first touch held button 0 after the last update; acting only on a change keeps
    // an idle touch screen from releasing a real mouse button.
    bool touchHoldsMouse = false;
    bool polled = false;
    Vector2 reportedMouse;
    Vector2 mousePosition;
    Vector2 mouseDelta;
    Vector2 scroll;
    Vector3 acceleration;
    // Infinitely long ago, so the first touch cannot count as a repeated tap.
    float lastTapEnd = -std::numeric_limits<float>::infinity();
    Vector2 lastTapPosition;
    int lastTapCount = 0;
};

InputState state;

struct AxisSettings {
    std::vector<InputAxis> axes;
    std::set<std::string, std::less<>> reportedMissing;
};

AxisSettings axisSettings;

TrackedTouch* FindTracked(int fingerId) {
    for (auto& t : state.tracked)
        if (t.touch.fingerId == fingerId) return &t;
    return nullptr;
}

int TapCount(Vector2 position, float now) {
    bool repeated = now - state.lastTapEnd <= kTapInterval &&
                    Vector2::Distance(position, state.lastTapPosition) <= kTapDistanceInches * Screen::dpi;
    return repeated ? state.lastTapCount + 1 : 1;
}

void Begin(const TouchEvent& e, float now) {
    TrackedTouch t;
    t.touch.fingerId = e.fingerId;
    t.touch.position = e.position;
    t.touch.phase = TouchPhase::Began;
    t.touch.tapCount = TapCount(e.position, now);
    t.previousPosition = e.position;
    t.beganAt = t.lastChange = now;
    t.changedPhase = true;
    state.tracked.push_back(t);
}

// Only a short touch that ended normally is remembered as a tap; a long or cancelled one leaves
// the earlier tap's record as it was.
void Finish(TrackedTouch& t, const TouchEvent& e, float now) {
    t.touch.phase = e.action == TouchAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
    t.touch.position = e.position;
    t.changedPhase = true;
    if (t.touch.phase == TouchPhase::Ended && now - t.beganAt <= kTapDuration) {
        state.lastTapEnd = now;
        state.lastTapPosition = e.position;
        state.lastTapCount = t.touch.tapCount;
    }
}

// Applies one event; false when it must wait for the next frame. A touch changes phase at most once a frame,
// so a finger that goes down and up within one frame is still seen to begin.
bool Apply(const TouchEvent& e, float now) {
    TrackedTouch* t = FindTracked(e.fingerId);
    bool over = t && IsOver(t->touch.phase);
    switch (e.action) {
        case TouchAction::Down:
            // The finger's ended touch is still to be reported this frame, so its next touch waits
            // until that one is dropped.
            if (over) return false;
            if (t) {
                t->touch.position = e.position;
                return true;
            }
            if (!Input::multiTouchEnabled && !state.tracked.empty()) {
                // The one reported finger is down: this one is ignored. It only lifted: this one waits.
                return std::any_of(state.tracked.begin(), state.tracked.end(),
                                   [](const TrackedTouch& other) { return !IsOver(other.touch.phase); });
            }
            Begin(e, now);
            return true;
        case TouchAction::Move:
            if (t && !over) t->touch.position = e.position;
            return true;
        case TouchAction::Up:
        case TouchAction::Cancel:
            // There is nothing to end, as for a finger ignored while multi-touch was off, so the
            // event is used up.
            if (!t || over) return true;
            // The touch is not over, so the phase change was its beginning, which ending it now
            // would hide. Down and Up in frame 5 are reported as Began in 5 and Ended in 6, and
            // the touch is gone in 7.
            if (t->changedPhase) return false;
            Finish(*t, e, now);
            return true;
    }
    return true;
}

// Apart, so a frame without fingers runs past it.
[[gnu::noinline]] void UpdateTouches(const std::vector<TouchEvent>& events, float now) {
    // Last frame's ended touches go first, which frees their finger ids for a Down that was put
    // off.
    std::erase_if(state.tracked, [](const TrackedTouch& t) { return IsOver(t.touch.phase); });
    for (auto& t : state.tracked) {
        t.previousPosition = t.touch.position;
        t.changedPhase = false;
    }

    std::vector<TouchEvent> pending = std::move(state.carried);
    state.carried.clear();
    pending.insert(pending.end(), events.begin(), events.end());
    if (!pending.empty()) {
        std::set<int> waiting;  // fingers with an event put off, so their later events keep their order
        for (const TouchEvent& e : pending) {
            // The waiting test comes first so that no event overtakes an earlier one of its
            // finger. With Down, Up, Down in one frame the last two wait; the next frame applies
            // the Up and puts the Down off once more.
            if (waiting.contains(e.fingerId) || !Apply(e, now)) {
                state.carried.push_back(e);
                waiting.insert(e.fingerId);
            }
        }
    }

    state.touches.clear();
    for (auto& t : state.tracked) {
        Touch& touch = t.touch;
        if (touch.phase == TouchPhase::Began && t.changedPhase) {
            touch.deltaPosition = Vector2::zero;
            touch.deltaTime = 0;
        } else {
            touch.deltaPosition = touch.position - t.previousPosition;
            // lastChange is advanced only afterwards, so a finger that moved at 1.0 s, rested, and
            // moves again at 1.5 s reports 0.5.
            touch.deltaTime = now - t.lastChange;
            bool moved = touch.position.x != t.previousPosition.x || touch.position.y != t.previousPosition.y;
            // Ended and Canceled must survive here; a touch that began last frame turns into Moved
            // or Stationary.
            if (!t.changedPhase) touch.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
            if (moved || t.changedPhase) t.lastChange = now;
        }
        state.touches.push_back(touch);
    }
}

float AxisValue(std::string_view name) {
    for (const InputAxis& axis : axisSettings.axes) {
        if (axis.name != name) continue;
        switch (axis.source) {
            case AxisSource::ScrollWheel: return state.scroll.y * axis.sensitivity;
            case AxisSource::MouseX: return state.mouseDelta.x * axis.sensitivity;
            case AxisSource::MouseY: return state.mouseDelta.y * axis.sensitivity;
        }
    }
    // One error per name until SetAxes clears the record, so a script asking every frame does not
    // flood the log.
    if (!axisSettings.reportedMissing.contains(name)) {
        axisSettings.reportedMissing.emplace(name);
        Debug::LogError("Input axis \"" + std::string(name) + "\" is not declared in the player settings");
    }
    return 0;
}

// Null for a button outside 0..2, which the getters read as not held and without edges.
const ButtonState* Mouse(int button) {
    return button >= 0 && button < kMouseButtons ? &state.mouse[button] : nullptr;
}

const ButtonState* Key(KeyCode key) {
    return key > KeyCode::None && int(key) < kKeyCodeCount ? &state.keys[size_t(key)] : nullptr;
}

}  // namespace

int Input::touchCount() { return int(state.touches.size()); }
const std::vector<Touch>& Input::touches() { return state.touches; }

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " with " +
                                std::to_string(touchCount()) + " touches");
    return state.touches[index];
}

bool Input::GetMouseButton(int button) { return Mouse(button) && Mouse(button)->held; }
bool Input::GetMouseButtonDown(int button) { return Mouse(button) && Mouse(button)->down; }
bool Input::GetMouseButtonUp(int button) { return Mouse(button) && Mouse(button)->up; }
Vector3 Input::mousePosition() { return Vector3(state.mousePosition); }

bool Input::GetKey(KeyCode key) { return Key(key) && Key(key)->held; }
bool Input::GetKeyDown(KeyCode key) { return Key(key) && Key(key)->down; }
bool Input::GetKeyUp(KeyCode key) { return Key(key) && Key(key)->up; }

Vector3 Input::acceleration() { return state.acceleration; }

float Input::GetAxis(std::string_view name) { return AxisValue(name); }
float Input::GetAxisRaw(std::string_view name) { return AxisValue(name); }

void Input::SetAxes(std::vector<InputAxis> axes) {
    axisSettings.axes = std::move(axes);
    axisSettings.reportedMissing.clear();
}

const std::vector<InputAxis>& Input::axes() { return axisSettings.axes; }

void Input::Update(InputBackend& backend) {
    InputFrame frame;
    frame.mousePosition = state.reportedMouse;
    frame.acceleration = state.acceleration;
    backend.Poll(frame);

    for (auto& button : state.mouse) button.ClearEdges();
    // The key table is walked only when the previous poll could have left edges, so the flag must
    // be tested before it is overwritten below.
    if (state.keyEvents)
        for (auto& button : state.keys) button.ClearEdges();
    state.keyEvents = !frame.keys.empty();
    for (const ButtonEvent& e : frame.mouseButtons)
        if (e.button >= 0 && e.button < kMouseButtons) state.mouse[e.button].Set(e.pressed);
    for (const KeyEvent& e : frame.keys)
        if (e.key > KeyCode::None && int(e.key) < kKeyCodeCount) state.keys[size_t(e.key)].Set(e.pressed);

    // With no finger tracked, waiting or reported there is nothing to do: the touches, made from the tracked ones,
    // are none already.
    if (!frame.touches.empty() || !state.tracked.empty() || !state.carried.empty())
        UpdateTouches(frame.touches, Time::unscaledTime);
    bool touchHeld = !state.touches.empty() && !IsOver(state.touches[0].phase);
    // With two fingers down, lifting the first releases button 0 for that frame, and the next
    // frame presses it again as the second finger becomes touches[0].
    if (touchHeld != state.touchHoldsMouse) state.mouse[0].Set(touchHeld);
    state.touchHoldsMouse = touchHeld;

    // After the last touch lifts, the pointer stays where it was until the mouse itself moves, as on a phone.
    Vector2 position = state.mousePosition;
    if (!state.touches.empty())
        position = state.touches[0].position;
    else if (!state.polled || frame.mousePosition != state.reportedMouse)
        position = frame.mousePosition;
    // The first poll has no earlier position, so it gives no movement. A touch that lands away
    // from the pointer gives the whole jump: from x = 100 to x = 300 is 200.
    state.mouseDelta = state.polled ? position - state.mousePosition : Vector2::zero;
    state.mousePosition = position;
    // Recorded even while a touch has the pointer, so mouse movement made during the touch does
    // not pull the pointer away afterwards.
    state.reportedMouse = frame.mousePosition;
    state.scroll = frame.scrollDelta;
    state.acceleration = frame.acceleration;
    state.polled = true;
}

void Input::Reset() { state = InputState(); }

// Resetting makes the next poll count as the first, so the pointer does not jump from where an
// earlier world left it.
int InstallInput(World& world, InputBackend& backend) {
    Input::Reset();
    return world.AddSystem(Phase::Input, [&backend] { Input::Update(backend); });
}

}  // namespace engine
