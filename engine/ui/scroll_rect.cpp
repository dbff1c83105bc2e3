/*
 * Moves a content rectangle inside a view by dragging, gliding and springing back. OnBeginDrag
 * records the cursor and content positions, and OnDrag places the content from those two.
 * LateUpdate moves it while no drag is on, measures the drag's speed for the glide after release,
 * and raises onValueChanged when the content has moved. These paths rely on CalculateOffset, which
 * compares ContentBounds with the view's rect to tell how far the content is past an edge.
 */
#include "engine/ui/scroll_rect.hpp"

#include <cmath>

#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace engine {

AMBRIX_COMPONENT(ScrollRect);

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Of(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
Vector2 Min(const Rect& r) { return Vector2(r.xMin(), r.yMin()); }
Vector2 Max(const Rect& r) { return Vector2(r.xMax(), r.yMax()); }

// How far an elastic view lets the content go past its edge: less and less as the pull grows.
float RubberDelta(float overStretching, float viewSize) {
    // The result grows with the pull but stays below viewSize: in a view of 100, a pull of 100
    // gives about 35 and a pull of 1000 about 85.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    return viewport ? viewport.Get() : dynamic_cast<RectTransform*>(transform());
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* view = viewRect();
    Vector2 lo(Mathf::Infinity, Mathf::Infinity), hi(Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    for (Vector3 corner : content->GetWorldCorners()) {
        Vector2 local(view->InverseTransformPoint(corner));
        lo = Vector2::Min(lo, local);
        hi = Vector2::Max(hi, local);
    }
    Rect viewBounds = view->rect();
    Vector2 size = hi - lo, center = (lo + hi) / 2;
    for (int axis = 0; axis < 2; ++axis) {
        float excess = Of(viewBounds.size(), axis) - Of(size, axis);
        if (excess > 0) {
            // Shifts the centre so that the added size grows away from the pivot. Content 60 high
            // with its pivot at the top, in a view of 100, has an excess of 40; the centre drops
            // by 20 and the top edge stays where it was.
            At(center, axis) -= excess * (Of(content->pivot(), axis) - 0.5f);
            At(size, axis) = Of(viewBounds.size(), axis);
        }
    }
    return Rect(center - size / 2, size);
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view = viewRect()->rect(), bounds = ContentBounds();
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) continue;
        float lo = Of(Min(bounds), axis) + Of(delta, axis);
        float hi = Of(Max(bounds), axis) + Of(delta, axis);
        float minOffset = Of(Min(view), axis) - lo;
        float maxOffset = Of(Max(view), axis) - hi;
        // A negative value means a gap at the low edge: with the view at 0 to 100 and the content
        // at 20 to 220 it is -20, the move that closes the gap. ContentBounds is at least as large
        // as the view, so a real gap opens on one side at a time. The small tolerance ignores
        // rounding.
        if (minOffset < -0.001f) At(offset, axis) = minOffset;
        else if (maxOffset > 0.001f) At(offset, axis) = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    Vector2 current = content->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) content->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vector2::zero; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!content) return;
    // From where the finger came down, so the content stays under it across the drag threshold.
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), eventData.pressPosition,
                                                                        eventData.pressEventCamera());
    // With dragging_ still false, OnDrag ignores the rest of this gesture.
    if (!local) return;
    pointerStartLocalCursor_ = *local;
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !content) return;
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), eventData.position,
                                                                        eventData.pressEventCamera());
    if (!local) return;
    // Measured from the start of the drag and not from the last event, so the softened pull past
    // an edge does not build up from one event to the next.
    Vector2 position = contentStartPosition_ + (*local - pointerStartLocalCursor_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Vector2 viewSize = viewRect()->rect().size();
        // The offset has already put the content back at the edge, and this gives part of the pull
        // back. In a view of 100, content pulled 100 too far has an offset of -100 and ends about
        // 35 past the edge.
        for (int axis = 0; axis < 2; ++axis)
            if (Of(offset, axis) != 0) At(position, axis) -= RubberDelta(Of(offset, axis), Of(viewSize, axis));
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::zero;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::unscaledDeltaTime;
    Vector2 offset = CalculateOffset(Vector2::zero);
    if (!dragging_ && dt > 0 && (offset != Vector2::zero || velocity_ != Vector2::zero)) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = At(velocity_, axis);
            if (movementType == MovementType::Elastic && Of(offset, axis) != 0) {
                float& p = At(position, axis);
                // The target is the edge itself. The speed is passed by reference and lives in
                // velocity_, so the spring starts with the release speed and carries on next
                // frame.
                p = Mathf::SmoothDamp(p, p + Of(offset, axis), speed, elasticity, Mathf::Infinity, dt);
                if (std::fabs(speed) < 1) speed = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, two steps of half a second multiply by about 0.367 each, the same as one
                // step of a second.
                speed *= std::pow(decelerationRate, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(position, axis) += speed * dt;
            } else {
                speed = 0;
            }
        }
        // Checked after the glide step, so a fast frame cannot carry clamped content past the
        // edge.
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    Vector2 now = content->anchoredPosition();
    // Blends towards the speed of this frame, by 0.2 for a dt of 0.02, so one uneven frame does
    // not decide the glide. It must run before previousPosition_ is overwritten below.
    if (dragging_ && inertia && dt > 0)
        velocity_ = Vector2::Lerp(velocity_, (now - previousPosition_) / dt, dt * 10);
    if (now != previousPosition_) {
        previousPosition_ = now;
        onValueChanged.Invoke(normalizedPosition());
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    if (!content) return Vector2::zero;
    Rect view = viewRect()->rect(), bounds = ContentBounds();
    Vector2 result;
    for (int axis = 0; axis < 2; ++axis) {
        float viewMin = Of(Min(view), axis);
        float contentMin = Of(Min(bounds), axis);
        float hidden = Of(bounds.size(), axis) - Of(view.size(), axis);
        // With the view at 0 to 100 and the content at -50 to 250, 200 units are hidden and the
        // result is 50 / 200 = 0.25. When nothing is hidden there is no range to divide by, so the
        // answer is just one end or the other.
        At(result, axis) = hidden > 0.0001f ? (viewMin - contentMin) / hidden : (viewMin > contentMin ? 1.0f : 0.0f);
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedAxis(value.x, 0);
    SetNormalizedAxis(value.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    if (!content) return;
    Rect view = viewRect()->rect(), bounds = ContentBounds();
    float hidden = Of(bounds.size(), axis) - Of(view.size(), axis);
    // The inverse of normalizedPosition: 0.25 with 200 hidden units puts the content's low edge 50
    // below the view's. The value is not limited to 0 to 1.
    float wantedMin = Of(Min(view), axis) - value * hidden;
    float shift = wantedMin - Of(Min(bounds), axis);
    if (std::fabs(shift) <= 0.01f) return;
    Vector2 position = content->anchoredPosition();
    At(position, axis) += shift;
    // Written directly and not through SetContentAnchoredPosition, so code can also scroll an axis
    // that is disabled for dragging.
    content->SetAnchoredPosition(position);
    At(velocity_, axis) = 0;
}

void ScrollRect::Fields(FieldVisitor& f) {
    f("content", content);
    f("viewport", viewport);
    f("horizontal", horizontal);
    f("vertical", vertical);
    f("movementType", movementType);
    f("elasticity", elasticity);
    f("inertia", inertia);
    f("decelerationRate", decelerationRate);
    f("onValueChanged", onValueChanged);
}

}  // namespace engine
