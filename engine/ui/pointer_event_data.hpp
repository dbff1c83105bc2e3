#pragma once
// What the event system knows about one pointer (a finger, or the left mouse button) and what it hit.
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector2.hpp"
#include "engine/core/vector3.hpp"

namespace engine {

class Camera;
class Canvas;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;  // null when nothing was hit
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;          // the root canvas of the graphic
    Ref<Camera> camera;          // null for a screen-space canvas
    Vector3 worldPosition;
    float distance = 0;          // along the camera ray; 0 on a screen-space canvas
};

inline constexpr int kMousePointerId = -1;

struct PointerEventData {
    int pointerId = kMousePointerId;  // the finger id of a touch
    Vector2 position;                 // screen pixels, origin bottom-left
    Vector2 delta;                    // since the previous frame
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;     // the object the pointer is over, as told to enter handlers
    Ref<GameObject> pointerPress;     // the object that took the press and receives the release
    Ref<GameObject> rawPointerPress;  // the object hit by the press, whether it handled it or not
    Ref<GameObject> pointerDrag;      // the object that receives the drag of this press
    bool eligibleForClick = false;    // cleared when a drag takes the press over
    bool dragging = false;
    bool useDragThreshold = true;     // a drag handler may clear it to drag from the first movement

    Camera* pressEventCamera() const { return pointerPressRaycast.camera.Get(); }
    Camera* enterEventCamera() const { return pointerCurrentRaycast.camera.Get(); }
};

}  // namespace engine
