#pragma once
// The one reader of raw pointer input: follows one finger (or the left mouse button where there are no
// touches), turns its screen positions into world points of the playing plane, measures the pinch of two
// fingers, copies the accelerometer, and announces what happened through the notification hub.
#include <string_view>

#include "engine/core/script.hpp"
#include "engine/core/vector2.hpp"
#include "engine/core/vector3.hpp"
#include "engine/physics/layer_mask.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class InputManager : public engine::Script {
public:
    // The input axis read as the pinch when there are no touches.
    static constexpr std::string_view ScrollAxisName = "Scroll";
    // trackedFingerId when no finger is followed.
    static constexpr int kNoFinger = -500;
    // The layers that block a teleport target.
    static constexpr int kObstacleLayers = (1 << 9) | (1 << 11);

    // While set, the update does nothing: no field changes, nothing is broadcast.
    bool disabled = false;
    // World points of the followed touch (or mouse press): where it began, where it ended, where it is now.
    engine::Vector2 touchStart;
    engine::Vector2 touchEnd;
    engine::Vector2 dragPoint;
    // A touch or mouse press is being followed.
    bool pressed = false;
    engine::LayerMask obstacleMask = kObstacleLayers;
    // This frame's accelerometer reading, in g.
    engine::Vector3 acceleration;
    // Two touches: the previous distance between them minus the current one, in pixels (positive while they
    // close in). Other touch counts: 0. No touches: the scroll axis.
    float pinchDelta = 0;
    int trackedFingerId = kNoFinger;

    // The point of the main camera's view at that screen position on the plane z = 0, for a camera that
    // looks along +z from below 0. Throws when the scene has no main camera.
    static engine::Vector3 ScreenToWorld(float x, float y);

    void Start() override;
    void Update() override;

    void Fields(engine::FieldVisitor& f);

private:
    void UpdateMouse();
    void UpdateTouches();
    void DropStaleFollow();
    void Announce(std::string_view name);

    // The last frame the update ran in; a gap means presses and releases may have been missed.
    int lastUpdateFrame_ = -1;
};

}  // namespace game
