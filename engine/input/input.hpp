#pragma once
// The input state scripts read during a frame: touches, mouse, keys, axes and the accelerometer. It changes
// only at the start of a frame, when the installed input system polls the backend, so every script of a frame
// sees the same values.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_visitor.hpp"
#include "engine/core/vector2.hpp"
#include "engine/core/vector3.hpp"
#include "engine/input/input_backend.hpp"
#include "engine/input/key_code.hpp"

namespace engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 deltaPosition;  // movement since the previous frame; zero when it began
    float deltaTime = 0;    // seconds since the touch last changed; zero when it began
    int tapCount = 1;       // quick taps in a row at about the same place, this one included
    TouchPhase phase = TouchPhase::Began;
};

// Where a declared axis takes its value from.
enum class AxisSource { ScrollWheel, MouseX, MouseY };
inline constexpr EnumName kAxisSourceNames[] = {{"ScrollWheel", 0}, {"MouseX", 1}, {"MouseY", 2}};
inline std::span<const EnumName> EnumNames(AxisSource) { return kAxisSourceNames; }

// An axis of the player settings: ScrollWheel gives wheel notches this frame, MouseX / MouseY the pointer's
// movement in pixels this frame, each times the sensitivity.
struct InputAxis {
    std::string name;
    AxisSource source = AxisSource::ScrollWheel;
    float sensitivity = 1;

    void Fields(FieldVisitor& f) {
        f("name", name);
        f("source", source);
        f("sensitivity", sensitivity);
    }
};

class Input {
public:
    // When off, only one finger is reported: others that come down meanwhile are ignored until they lift.
    static inline bool multiTouchEnabled = true;

    // Touches in the order they began; an ended or cancelled touch is reported for one frame, then dropped.
    static int touchCount();
    static const std::vector<Touch>& touches();
    // Throws std::out_of_range for an index outside 0..touchCount()-1.
    static Touch GetTouch(int index);

    // Down and Up are true for the frame in which the edge happened; a press and release within one frame
    // gives both. The first touch acts as mouse button 0, and its position as the mouse position.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // In g, the device's axes: x to the right, y up, z out of the screen.
    static Vector3 acceleration();

    // The value of a declared axis this frame. These sources are not smoothed, so both calls agree. An axis
    // that was never declared reads 0 and logs an error the first time it is asked for.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // Replaces the declared axes (the player settings declare them at start).
    static void SetAxes(std::vector<InputAxis> axes);
    static const std::vector<InputAxis>& axes();

    // Takes one frame of input from the backend. The installed input system calls it at the start of a frame.
    static void Update(InputBackend& backend);
    // Forgets every touch, button, key, position and reading; the declared axes stay.
    static void Reset();
};

// Resets the input state and polls the backend at the start of every frame of the world. The backend must
// outlive the world. Returns the system id (World::RemoveSystem).
int InstallInput(World& world, InputBackend& backend);

}  // namespace engine
