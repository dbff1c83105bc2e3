#pragma once
// Input for tests and replays: each call adds to the frame being scripted, NextFrame() starts the one after
// it, and each poll hands over the oldest scripted frame. Calls made between two world steps therefore show
// in the next step; several frames can be scripted ahead.
#include <deque>
#include <map>
#include <optional>

#include "engine/input/input_backend.hpp"

namespace engine {

class ScriptedInput : public InputBackend {
public:
    void Press(int fingerId, Vector2 position);
    void Move(int fingerId, Vector2 position);
    // Where the finger last was.
    void Release(int fingerId);
    void Cancel(int fingerId);

    void MouseDown(int button = 0);
    void MouseUp(int button = 0);
    void MoveMouse(Vector2 position);
    void Scroll(float notches);

    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);

    void SetAcceleration(Vector3 acceleration);

    void NextFrame();

    void Poll(InputFrame& frame) override;

private:
    struct Frame {
        InputFrame events;
        std::optional<Vector2> mousePosition;
        std::optional<Vector3> acceleration;
    };

    Frame& current() { return frames_.back(); }
    void AddTouch(int fingerId, TouchAction action, Vector2 position);

    std::deque<Frame> frames_ = std::deque<Frame>(1);
    std::map<int, Vector2> fingers_;  // last scripted position of every finger
};

}  // namespace engine
