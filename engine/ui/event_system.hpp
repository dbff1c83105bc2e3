#pragma once
// Turns touches and the left mouse button into pointer events on interface elements. Each frame, before the
// game's updates, every pointer is hit-tested against the graphics (topmost first) and the object hit gets:
//   enter/exit as the pointer moves over and off it (while pressed), down at the press, up at the release,
//   click when press and release land on the same handler and no drag took over, and begin drag / drag /
//   end drag once the pointer has moved pixelDragThreshold pixels from where it was pressed (the press is
//   then released without a click if another object handles the drag, as a scroll view under a button does).
// While touches are down the mouse, which mirrors the first touch, is not read.
#include <map>
#include <vector>

#include "engine/core/field_visitor.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/ui/pointer_event_data.hpp"

namespace engine {

class EventSystem : public Script {
public:
    int pixelDragThreshold = 10;

    // The enabled event system that handles input, or null.
    static EventSystem* current() { return current_.Get(); }

    // Whether that pointer (a finger id, or kMousePointerId) was over an element that takes hits when this
    // frame's input was handled. A touch that ended this frame still answers, so game code reading the ended
    // touch can tell it was the interface's.
    bool IsPointerOverGameObject(int pointerId) const;
    // Any pointer.
    bool IsPointerOverGameObject() const;
    // The pointer's state this frame; null for a pointer that is not down.
    const PointerEventData* GetPointerData(int pointerId) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(FieldVisitor& f) { f("pixelDragThreshold", pixelDragThreshold); }

private:
    struct Pointer {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;  // objects told the pointer entered them
        bool released = false;
        bool seen = false;                     // reported by this frame's input
    };

    void ProcessPointer(int pointerId, Vector2 position, bool pressed, bool released, bool cancelled);
    void Press(Pointer& p);
    void Release(Pointer& p);
    void Drag(Pointer& p);
    void MoveEnter(Pointer& p, GameObject* entered);

    static inline Ref<EventSystem> current_;
    std::map<int, Pointer> pointers_;
};

}  // namespace engine
