/*
 * Raises onClick for clicks delivered by the event system, but only while the button is
 * interactable.
 */
#include "engine/ui/button.hpp"

#include "engine/core/registry.hpp"

namespace engine {

AMBRIX_COMPONENT(Button);

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Fields(FieldVisitor& f) {
    Selectable::Fields(f);
    f("onClick", onClick);
}

}  // namespace engine
