#pragma once
// Desktop input as a phone's: the left mouse button is finger 0, the wheel is the scroll axis, Ctrl+wheel (or a
// trackpad pinch) is a two-finger pinch, the arrow keys tilt the accelerometer, Escape is the back key, and a
// touch screen's fingers are fingers.
#include <SDL.h>

#include <map>

#include "engine/input/input_backend.hpp"

namespace engine::host {

class SdlInput : public InputBackend {
public:
    // Takes the events the shell's loop pulled for input; positions are in window pixels, y down.
    void Handle(const SDL_Event& event);
    void Poll(InputFrame& frame) override;

private:
    Vector2 ToScreen(float x, float y) const;  // y up, in the engine's screen pixels
    void PinchBy(float delta);
    void EndPinch();
    static KeyCode KeyOf(SDL_Keycode key);

    InputFrame pending_;
    Vector2 mouse_;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    Vector3 tilt_{0, 0, -1};
    bool pinching_ = false;
    float pinchSpread_ = 0;
    Uint32 lastPinchTicks_ = 0;
};

}  // namespace engine::host
