/*
 * Turns mouse or touch input into one followed press and broadcasts its steps through the hub.
 * Each update reads the touches, or the mouse when there are none, and stores world positions in
 * touchStart, dragPoint and touchEnd before announcing, so listeners can read them from the
 * sender. The pressed flag and trackedFingerId carry the follow from frame to frame, and other
 * fingers cannot take it over.
 */
#include "game/core/input_manager.hpp"

#include <stdexcept>

#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"

namespace game {

AMBRIX_COMPONENT(InputManager);

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using Names = NotificationsKeyProvider;

namespace {

Vector2 WorldPoint(Vector2 screen) {
    engine::Vector3 world = InputManager::ScreenToWorld(screen.x, screen.y);
    return {world.x, world.y};
}

Vector2 MousePoint() {
    engine::Vector3 mouse = Input::mousePosition();
    return WorldPoint({mouse.x, mouse.y});
}

}  // namespace

engine::Vector3 InputManager::ScreenToWorld(float x, float y) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) throw std::runtime_error("InputManager: the scene has no main camera to place touches in the world");
    // The depth is the camera's distance to the plane z = 0: a camera at z -10 passes 10.
    return camera->ScreenToWorldPoint({x, y, -camera->transform()->position().z});
}

void InputManager::Start() {
    obstacleMask = kObstacleLayers;
    trackedFingerId = kNoFinger;
    touchStart = touchEnd = Vector2::zero;
    acceleration = engine::Vector3::zero;
}

void InputManager::Update() {
    // Returning before the frame is recorded leaves a gap, which the next enabled update detects.
    if (disabled) return;
    // If the last update ran in frame 10 and this is frame 14, 10 differs from 13 and the follow
    // is dropped.
    if (lastUpdateFrame_ != engine::Time::frameCount - 1) DropStaleFollow();
    lastUpdateFrame_ = engine::Time::frameCount;
    acceleration = Input::acceleration();
    if (Input::touchCount() < 1)
        UpdateMouse();
    else
        UpdateTouches();
}

// After frames in which the update did not run, the followed finger or button may have lifted unseen, and a
// later touch may reuse the finger's id or be the button's next press: nothing tells the follow from a new
// touch, so it ends without a broadcast, and only a touch that begins from now on is followed.
void InputManager::DropStaleFollow() {
    pressed = false;
    trackedFingerId = kNoFinger;
}

void InputManager::UpdateMouse() {
    if (Input::GetMouseButtonDown(0)) {
        touchStart = MousePoint();
        pressed = true;
        dragPoint = touchStart;
        Announce(Names::TouchBegan);
    }
    // A release counts only for a followed press, so one whose follow was dropped announces
    // nothing. Down and up in the same frame announce both, in order.
    if (Input::GetMouseButtonUp(0) && pressed) {
        touchEnd = MousePoint();
        pressed = false;
        Announce(Names::TouchEnded);
    }
    // The scroll wheel stands in for the pinch, without a Pinch broadcast.
    pinchDelta = Input::GetAxis(ScrollAxisName);
    if (pressed) dragPoint = MousePoint();
}

void InputManager::UpdateTouches() {
    int count = Input::touchCount();
    // Sent on every update with a touch down, before this frame's pinch and positions are worked
    // out.
    Announce(count >= 2 ? Names::MultiTouch : Names::SingleTouch);
    if (count == 2) {
        engine::Touch t0 = Input::GetTouch(0);
        engine::Touch t1 = Input::GetTouch(1);
        // Subtracting each finger's movement gives the previous gap. Fingers going from 100 to 140
        // apart yield -40, so spreading is negative and closing positive.
        Vector2 before = (t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition);
        pinchDelta = before.magnitude() - (t0.position - t1.position).magnitude();
        Announce(Names::Pinch);
    } else {
        pinchDelta = 0;
    }
    // A copy: listeners run inside the walk.
    const std::vector<engine::Touch> touches = Input::touches();
    for (const engine::Touch& touch : touches) {
        switch (touch.phase) {
            case TouchPhase::Began:
                // While a press is followed, a further finger is ignored, though it still counts
                // towards MultiTouch and Pinch.
                if (pressed) break;
                touchStart = WorldPoint(touch.position);
                pressed = true;
                trackedFingerId = touch.fingerId;
                dragPoint = touchStart;
                Announce(Names::TouchBegan);
                break;
            case TouchPhase::Moved:
                if (touch.fingerId == trackedFingerId) dragPoint = WorldPoint(touch.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (touch.fingerId != trackedFingerId) break;
                touchEnd = WorldPoint(touch.position);
                // The follow is cleared before the broadcast, so listeners already see the press
                // as over, and a touch beginning later in this walk can be followed.
                pressed = false;
                trackedFingerId = kNoFinger;
                Announce(Names::TouchEnded);
                break;
        }
    }
}

void InputManager::Announce(std::string_view name) {
    // With no hub or notification manager, the announcement is dropped silently while the input
    // state still updates.
    if (NotificationManager* hub = GameManager::GetNotificationManager()) hub->Broadcast(name, this);
}

void InputManager::Fields(engine::FieldVisitor& f) { f("obstacleMask", obstacleMask); }

}  // namespace game
