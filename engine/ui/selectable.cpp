/*
 * Records pointer events as two flags and derives the target graphic's tint from them. The
 * handlers and SetInteractable change their state first and then call UpdateTint, which works the
 * colour out afresh.
 */
#include "engine/ui/selectable.hpp"

namespace engine {

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    UpdateTint();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // Clears a press under way, so the element does not come back pressed when enabled again.
    pointerDown_ = false;
    pointerInside_ = false;
    UpdateTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown_ = true;
    UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    UpdateTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateTint();
}

void Selectable::UpdateTint() {
    Graphic* graphic = targetGraphic.Get();
    if (!graphic || transition != Transition::ColorTint) return;
    // Not being interactable outranks a press. A held pointer that slides off shows the normal
    // colour, and the pressed one again on return.
    Color state = !interactable_ ? colors.disabledColor : IsPressed() ? colors.pressedColor : colors.normalColor;
    graphic->tint = state * colors.colorMultiplier;
}

void Selectable::Fields(FieldVisitor& f) {
    f("interactable", interactable_);
    f("transition", transition);
    f("colors", colors);
    f("targetGraphic", targetGraphic);
}

}  // namespace engine
