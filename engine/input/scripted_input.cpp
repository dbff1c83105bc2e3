/*
 * Plays scripted input back one frame per poll. The scripting calls write to the back of a deque,
 * and Poll moves the front frame out into the engine's InputFrame, so frames come out in the order
 * they were scripted. The deque holds at least one frame between calls, and the scripting calls
 * rely on that.
 */
#include "engine/input/scripted_input.hpp"

namespace engine {

void ScriptedInput::AddTouch(int fingerId, TouchAction action, Vector2 position) {
    current().events.touches.push_back({fingerId, action, position});
    // Remembered for Release and Cancel, which take no position and repeat the finger's last one.
    fingers_[fingerId] = position;
}

void ScriptedInput::Press(int fingerId, Vector2 position) { AddTouch(fingerId, TouchAction::Down, position); }
void ScriptedInput::Move(int fingerId, Vector2 position) { AddTouch(fingerId, TouchAction::Move, position); }
void ScriptedInput::Release(int fingerId) { AddTouch(fingerId, TouchAction::Up, fingers_[fingerId]); }
void ScriptedInput::Cancel(int fingerId) { AddTouch(fingerId, TouchAction::Cancel, fingers_[fingerId]); }

void ScriptedInput::MouseDown(int button) { current().events.mouseButtons.push_back({button, true}); }
void ScriptedInput::MouseUp(int button) { current().events.mouseButtons.push_back({button, false}); }
void ScriptedInput::MoveMouse(Vector2 position) { current().mousePosition = position; }
void ScriptedInput::Scroll(float notches) { current().events.scrollDelta.y += notches; }

void ScriptedInput::KeyDown(KeyCode key) { current().events.keys.push_back({key, true}); }
void ScriptedInput::KeyUp(KeyCode key) { current().events.keys.push_back({key, false}); }

void ScriptedInput::SetAcceleration(Vector3 acceleration) { current().acceleration = acceleration; }

void ScriptedInput::NextFrame() { frames_.emplace_back(); }

void ScriptedInput::Poll(InputFrame& frame) {
    Frame next = std::move(frames_.front());
    frames_.pop_front();
    // Leaves a fresh frame for current() to return once the last one is taken.
    if (frames_.empty()) frames_.emplace_back();

    frame.touches = std::move(next.events.touches);
    frame.mouseButtons = std::move(next.events.mouseButtons);
    frame.keys = std::move(next.events.keys);
    frame.scrollDelta = next.events.scrollDelta;
    // Without a scripted value, the mouse position and acceleration already in the frame stay as
    // they are; events and scroll are replaced at each poll.
    if (next.mousePosition) frame.mousePosition = *next.mousePosition;
    if (next.acceleration) frame.acceleration = *next.acceleration;
}

}  // namespace engine
