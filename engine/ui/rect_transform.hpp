#pragma once
// The transform of interface elements: a rectangle placed inside its parent's rectangle by anchors.
//
// Layout rules, in the parent's local space (the parent's rect when the parent is a RectTransform, else an
// empty rect at its origin):
//   size     = (anchorMax - anchorMin) * parentSize + sizeDelta
//   anchor   = parentMin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot)
//   localPosition.xy = anchor + anchoredPosition      (z is left as it is)
//   rect     = (-pivot * size, size)                   in the element's own space
// The anchored position is kept when the parent's rect changes and when the element is moved to another parent
// keeping its local position (SetParent(p, false); the element is placed again when its rect is next read, or
// when it wakes); moving the object through the Transform calls moves its anchored position with it. Reading
// or writing the fields (loading, copying) places the element and everything below it.
#include <array>

#include "engine/core/field_visitor.hpp"
#include "engine/core/rect.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/vector2.hpp"

namespace engine {

class RectTransform : public Transform {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);

    // In the element's own space, around its pivot.
    Rect rect() const;
    // Bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Places this element and all below it again from their fields.
    void ForceUpdateRectTransforms();

    void Awake() override { Sync(); }
    void Fields(FieldVisitor& f);

private:
    // The parent's rect in the parent's space (empty at the origin for a parent that is not a RectTransform).
    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    // Brings the anchored position up to date with moves made through the Transform calls.
    void Sync() const;
    void Drive();
    void Remember() const;
    // Applies a change of this rect, keeping the anchored positions of this element and all below it.
    template <class F>
    void ChangeRect(F&& change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_;
    // The transform as this element last saw it; until the first look, the anchored position follows the
    // local position the object already had.
    mutable bool tracked_ = false;
    mutable unsigned long syncedVersion_ = 0;
    mutable const Transform* syncedParent_ = nullptr;
    mutable Vector2 syncedLocal_;
};

}  // namespace engine
