/*
 * Keeps one Pointer entry for each finger or mouse press and turns input into handler calls.
 * Update passes every reported pointer to ProcessPointer, which hit-tests it and then runs Press,
 * Release, or MoveEnter and Drag as its state asks. Released entries stay in pointers_ until a
 * later update, so queries still find them. Of several enabled systems, only the one held in
 * current_ reads input.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/execute_events.hpp"
#include "engine/ui/graphic_raycast.hpp"

namespace engine {

// Ahead of the game's scripts, so they can ask whether this frame's touches were the interface's.
AMBRIX_COMPONENT(EventSystem, -1000);

namespace {
bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* go) {
    return ancestor && go && go->transform()->IsChildOf(ancestor->transform());
}
}  // namespace

void EventSystem::OnEnable() {
    if (!current_) current_ = this;
}

void EventSystem::OnDisable() {
    // Switched off, the presses under way are let go; while its object is being destroyed nothing is sent.
    if (!gameObject()->IsDestroyed())
        for (auto& [id, p] : pointers_)
            if (!p.released) {
                // Cleared before Release, which would otherwise send a click if the pointer is
                // still over the pressed handler.
                p.data.eligibleForClick = false;
                Release(p);
            }
    pointers_.clear();
    if (current_.Get() == this) current_ = nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.pointerCurrentRaycast.gameObject != nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [](const auto& entry) { return entry.second.data.pointerCurrentRaycast.gameObject != nullptr; });
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::Update() {
    // A second system idles here until current_ is empty, as OnDisable leaves it, and then takes
    // over.
    if (current_.Get() != this) {
        if (!current_) current_ = this;
        else return;
    }
    bool touched = Input::touchCount() > 0;
    bool clicked = !touched && (Input::GetMouseButtonDown(0) || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0));
    if (!touched && !clicked && pointers_.empty()) return;  // nothing pressed now or before
    // Entries are dropped one update after their release, so scripts running later in the release
    // frame can still ask about them.
    std::erase_if(pointers_, [](const auto& entry) { return entry.second.released; });
    for (auto& [id, p] : pointers_) p.seen = false;

    if (touched) {
        for (const Touch& t : Input::touches())
            ProcessPointer(t.fingerId, t.position, t.phase == TouchPhase::Began,
                           t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled,
                           t.phase == TouchPhase::Canceled);
    } else if (clicked) {
        ProcessPointer(kMousePointerId, Vector2(Input::mousePosition()), Input::GetMouseButtonDown(0),
                       Input::GetMouseButtonUp(0), false);
    }

    // A pointer the input no longer reports (input reset, the mouse while fingers took over) ends unclicked.
    for (auto& [id, p] : pointers_)
        if (!p.seen && !p.released) {
            p.data.eligibleForClick = false;
            Release(p);
        }
}

void EventSystem::ProcessPointer(int pointerId, Vector2 position, bool pressed, bool released, bool cancelled) {
    auto [it, added] = pointers_.try_emplace(pointerId);
    Pointer& p = it->second;
    PointerEventData& data = p.data;
    data.pointerId = pointerId;
    // A new pointer has no earlier position, so its first delta is zero instead of a jump from the
    // origin.
    data.delta = added ? Vector2::zero : position - data.position;
    data.position = position;
    std::vector<RaycastResult> hits = RaycastGraphics(position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    p.seen = true;

    // Both flags may be set in one frame, so a quick tap gets its down, up and click within this
    // call. The return after Release keeps MoveEnter from entering objects again for a pointer
    // that has just left them all.
    if (pressed) Press(p);
    if (released) {
        if (cancelled) data.eligibleForClick = false;
        Release(p);
        return;
    }
    MoveEnter(p, data.pointerCurrentRaycast.gameObject.Get());
    Drag(p);
}

void EventSystem::Press(Pointer& p) {
    PointerEventData& data = p.data;
    data.eligibleForClick = true;
    data.delta = Vector2::zero;
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();
    MoveEnter(p, hit);
    GameObject* pressed = ExecuteHierarchy(hit, data, &IPointerDownHandler::OnPointerDown);
    // Without a down handler the nearest click handler counts as pressed, so that Release has an
    // object to compare for the click.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);
    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    data.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (data.pointerDrag)
        ExecuteEvent(data.pointerDrag.Get(), data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Release(Pointer& p) {
    PointerEventData& data = p.data;
    p.released = true;
    ExecuteEvent(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
    // Looked up again from what is under the pointer now: letting go over another child of the
    // same button still clicks, letting go outside it does not.
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject.Get());
    if (data.pointerPress && data.pointerPress.Get() == clickHandler && data.eligibleForClick)
        ExecuteEvent(data.pointerPress.Get(), data, &IPointerClickHandler::OnPointerClick);
    if (data.pointerDrag && data.dragging) ExecuteEvent(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
    // The state is cleared after the up, click and end drag events, as the checks above and the
    // handlers read it.
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    data.eligibleForClick = false;
    MoveEnter(p, nullptr);
}

void EventSystem::Drag(Pointer& p) {
    PointerEventData& data = p.data;
    GameObject* target = data.pointerDrag.Get();
    // A pointer that did not move this frame sends no drag events, even in the middle of a drag.
    if (!target || data.delta == Vector2::zero) return;
    float threshold = float(pixelDragThreshold);
    // The distance is measured from the press position, so slow movement adds up. With a threshold
    // of 10, an offset of 6 and 8 pixels gives 36 + 64 = 100, which just starts the drag.
    if (!data.dragging &&
        (!data.useDragThreshold || (data.position - data.pressPosition).sqrMagnitude() >= threshold * threshold)) {
        ExecuteEvent(target, data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
    }
    if (!data.dragging) return;
    // Clearing pointerPress also keeps Release from sending a second up. An object that handles
    // both press and drag keeps its press.
    if (data.pointerPress && data.pointerPress.Get() != target) {
        ExecuteEvent(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvent(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
}

// Exit for the objects the pointer left, enter for those it came onto; objects above both hear nothing.
void EventSystem::MoveEnter(Pointer& p, GameObject* entered) {
    PointerEventData& data = p.data;
    GameObject* previous = data.pointerEnter.Get();
    // When both are null, p.hovered may still hold objects, as when the entered one is gone but
    // its parents remain; those still need their exit.
    if (previous == entered && (entered || p.hovered.empty())) return;
    GameObject* common = nullptr;
    // Finds the nearest object that holds both old and new: moving between two children of a panel
    // gives the panel, so one child gets an exit, the other an enter, and the panel neither.
    for (Transform* t = entered ? entered->transform() : nullptr; t && previous; t = t->parent())
        if (IsAncestorOrSelf(t->gameObject(), previous)) {
            common = t->gameObject();
            break;
        }
    // Loops over a copy, since entries are erased from p.hovered on the way. Each is erased before
    // its exit is sent, and a reference that has become null is simply dropped.
    auto hovered = p.hovered;
    for (auto& ref : hovered) {
        GameObject* go = ref.Get();
        if (go && IsAncestorOrSelf(go, common)) continue;
        std::erase(p.hovered, ref);
        ExecuteEvent(go, data, &IPointerExitHandler::OnPointerExit);
    }
    data.pointerEnter = entered;
    // The chain is collected before any enter is sent, so a handler that moves objects in the tree
    // does not alter this walk. Enters go from the innermost object outward.
    std::vector<GameObject*> chain;
    for (Transform* t = entered ? entered->transform() : nullptr; t && t->gameObject() != common; t = t->parent())
        chain.push_back(t->gameObject());
    for (GameObject* go : chain) {
        p.hovered.emplace_back(go);
        ExecuteEvent(go, data, &IPointerEnterHandler::OnPointerEnter);
    }
}

}  // namespace engine
