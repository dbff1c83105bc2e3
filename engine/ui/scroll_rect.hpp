#pragma once
// A scroll view: dragging inside the viewport moves the content on the enabled axes. Past the content's
// edges an elastic view stretches and springs back, a clamped one stops; with inertia the content glides on
// after release, slowing by decelerationRate per second.
#include <span>

#include "engine/core/field_visitor.hpp"
#include "engine/core/rect.hpp"
#include "engine/core/script.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };
inline constexpr EnumName kMovementTypeNames[] = {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}};
inline std::span<const EnumName> EnumNames(MovementType) { return kMovementTypeNames; }

class ScrollRect : public Script,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    using RequiredComponents = Requires<RectTransform>;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // the visible area; this object's rect when unset
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;         // seconds the spring back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f; // share of the speed left after one second
    UIEvent<Vector2> onValueChanged; // the normalised position, when the content moved

    // Content units per second.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2::zero; }

    // 0 with the content's left (bottom) edge at the view's, 1 with its right (top) edge at the view's.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDisable() override;
    void LateUpdate() override;

    void Fields(FieldVisitor& f);

private:
    RectTransform* viewRect() const;
    // The content's rect in the view's space, widened to the view's size when smaller (placed by its pivot).
    Rect ContentBounds() const;
    // How far the content, moved by delta, would have to go back to sit inside the view's edges.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedAxis(float value, int axis);

    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    Vector2 velocity_;
    Vector2 previousPosition_;
    bool dragging_ = false;
};

}  // namespace engine
