/*
 * Turns SDL events into the engine's per-frame touches, buttons, keys and scroll. Handle appends
 * to pending_ as events arrive, and Poll hands that batch over and starts an empty one. The
 * pointer position, tilt, held fingers and pinch state live outside the batch, so they carry on
 * from frame to frame. A pinch is made up from wheel notches or gesture distances, and ends when
 * Ctrl is released or after a pause that Poll notices.
 */
#include "engine/host/sdl_input.hpp"

#include <map>

#include "engine/core/application.hpp"

namespace engine::host {
namespace {

// Finger ids are kept in separate ranges so that a mouse drag, a made-up pinch and real touches
// can be down together without sharing an id.
constexpr int kMouseFinger = 0;
constexpr int kPinchFingers[2] = {1, 2};
constexpr int kFirstTouchFinger = 10;
constexpr float kPinchStart = 80;        // pixels from the pointer to each pinch finger
constexpr float kPinchPerNotch = 12;
constexpr Uint32 kPinchIdleMs = 250;
constexpr float kTilt = 0.5f;            // g per arrow key

}  // namespace

Vector2 SdlInput::ToScreen(float x, float y) const { return {x, float(Screen::height) - y}; }

// The table comes first, then letters and digits are mapped by offset, so 'c' becomes A + 2; this
// needs KeyCode's letters and digits to be consecutive. Other keys give None, which Handle does
// not report.
KeyCode SdlInput::KeyOf(SDL_Keycode key) {
    static const std::map<SDL_Keycode, KeyCode> keys = {
        {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_RETURN, KeyCode::Return}, {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_SPACE, KeyCode::Space}, {SDLK_UP, KeyCode::UpArrow}, {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_HOME, KeyCode::Home},
        {SDLK_MENU, KeyCode::Menu}, {SDLK_AC_BACK, KeyCode::Escape},
    };
    if (auto it = keys.find(key); it != keys.end()) return it->second;
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode(int(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (key - SDLK_0));
    return KeyCode::None;
}

// The first call puts both fingers down at the starting spread before moving them, so the change
// in distance can be seen: one notch up takes each finger from 80 to 92 pixels from the pointer.
void SdlInput::PinchBy(float delta) {
    if (!pinching_) {
        pinching_ = true;
        pinchSpread_ = kPinchStart;
        pending_.touches.push_back({kPinchFingers[0], TouchAction::Down, mouse_ - Vector2(pinchSpread_, 0)});
        pending_.touches.push_back({kPinchFingers[1], TouchAction::Down, mouse_ + Vector2(pinchSpread_, 0)});
    }
    // The floor keeps the fingers from meeting or crossing: seven notches down from the start
    // would give 80 - 84 = -4, and 4 is used.
    pinchSpread_ = std::max(4.0f, pinchSpread_ + delta);
    pending_.touches.push_back({kPinchFingers[0], TouchAction::Move, mouse_ - Vector2(pinchSpread_, 0)});
    pending_.touches.push_back({kPinchFingers[1], TouchAction::Move, mouse_ + Vector2(pinchSpread_, 0)});
    lastPinchTicks_ = SDL_GetTicks();
}

void SdlInput::EndPinch() {
    if (!pinching_) return;
    pinching_ = false;
    for (int f : kPinchFingers) pending_.touches.push_back({f, TouchAction::Up, mouse_});
}

void SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches; they are dropped because the finger
            // events already report them.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            mouse_ = ToScreen(float(e.motion.x), float(e.motion.y));
            if (mouseDown_) pending_.touches.push_back({kMouseFinger, TouchAction::Move, mouse_});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            mouse_ = ToScreen(float(e.button.x), float(e.button.y));
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            if (button == 0) {
                mouseDown_ = down;
                pending_.touches.push_back({kMouseFinger, down ? TouchAction::Down : TouchAction::Up, mouse_});
            } else {
                pending_.mouseButtons.push_back({button, down});
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            if (SDL_GetModState() & KMOD_CTRL)
                PinchBy(float(e.wheel.y) * kPinchPerNotch);
            else
                pending_.scrollDelta = pending_.scrollDelta + Vector2(float(e.wheel.x), float(e.wheel.y));
            break;
        case SDL_MULTIGESTURE:
            PinchBy(e.mgesture.dDist * float(Screen::width));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.type == SDL_FINGERDOWN) fingers_[e.tfinger.fingerId] = kFirstTouchFinger + int(fingers_.size());
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) break;
            Vector2 at = ToScreen(e.tfinger.x * float(Screen::width), e.tfinger.y * float(Screen::height));
            TouchAction action = e.type == SDL_FINGERDOWN ? TouchAction::Down
                                 : e.type == SDL_FINGERUP ? TouchAction::Up
                                                          : TouchAction::Move;
            pending_.touches.push_back({it->second, action, at});
            if (action == TouchAction::Up) fingers_.erase(it);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // A held key repeats its down event, and each repeat would add to the tilt again.
            if (e.key.repeat) break;
            KeyCode key = KeyOf(e.key.keysym.sym);
            if (key != KeyCode::None) pending_.keys.push_back({key, down});
            // Press and release add opposite amounts: holding Right gives x = 0.5, and pressing
            // Left as well brings it back to 0.
            float sign = down ? 1.0f : -1.0f;
            if (key == KeyCode::LeftArrow) tilt_.x -= sign * kTilt;
            if (key == KeyCode::RightArrow) tilt_.x += sign * kTilt;
            if (key == KeyCode::UpArrow) tilt_.y += sign * kTilt;
            if (key == KeyCode::DownArrow) tilt_.y -= sign * kTilt;
            if (!down && (e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL)) EndPinch();
            break;
        }
        default:
            break;
    }
}

void SdlInput::Poll(InputFrame& frame) {
    // Neither wheel nor gesture events say when a pinch is over, so more than 250 ms without one
    // lifts the fingers. This comes before the hand-over so that the Up events go out in this
    // frame. Unsigned subtraction keeps the test right when the tick counter wraps.
    if (pinching_ && SDL_GetTicks() - lastPinchTicks_ > kPinchIdleMs) EndPinch();
    frame.touches = std::move(pending_.touches);
    frame.mouseButtons = std::move(pending_.mouseButtons);
    frame.keys = std::move(pending_.keys);
    frame.scrollDelta = pending_.scrollDelta;
    frame.mousePosition = mouse_;
    frame.acceleration = tilt_;
    // Without a fresh frame the scroll, which was copied above, would be counted again in the next
    // poll.
    pending_ = InputFrame{};
}

}  // namespace engine::host
