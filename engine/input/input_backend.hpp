#pragma once
// The narrow interface between the platform's input devices and engine::Input.
#include <vector>

#include "engine/core/vector2.hpp"
#include "engine/core/vector3.hpp"
#include "engine/input/key_code.hpp"

namespace engine {

enum class TouchAction { Down, Move, Up, Cancel };

// fingerId is the platform's number for a finger: fixed while it is down, free for reuse once it is lifted.
struct TouchEvent {
    int fingerId = 0;
    TouchAction action = TouchAction::Down;
    Vector2 position;  // screen pixels, origin bottom-left
};

struct ButtonEvent {
    int button = 0;  // 0 left, 1 right, 2 middle
    bool pressed = false;
};

struct KeyEvent {
    KeyCode key = KeyCode::None;
    bool pressed = false;
};

// What the devices reported since the previous poll. The event lists are in the order things happened.
struct InputFrame {
    std::vector<TouchEvent> touches;
    std::vector<ButtonEvent> mouseButtons;
    std::vector<KeyEvent> keys;
    Vector2 scrollDelta;    // wheel notches since the previous poll; y is up
    Vector2 mousePosition;  // screen pixels, origin bottom-left; arrives holding the last reported position
    Vector3 acceleration;   // in g; arrives holding the last reported reading
};

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Called once at the start of every frame. The frame arrives with empty event lists, no scroll and the
    // previous mouse position and acceleration; the backend adds what happened since the last call.
    virtual void Poll(InputFrame& frame) = 0;
};

}  // namespace engine
