/*
 * Finds the canvas a graphic belongs to, and asks the raycast filters from its own object up to
 * the topmost parent whether a point may hit it.
 */
#include "engine/ui/graphic.hpp"

#include "engine/ui/canvas.hpp"
#include "engine/ui/event_handlers.hpp"

namespace engine {

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

bool Graphic::Raycast(Vector2 screenPoint, Camera* eventCamera) const {
    for (Transform* t = transform(); t; t = t->parent())
        for (ICanvasRaycastFilter* filter : t->gameObject()->GetComponents<ICanvasRaycastFilter>()) {
            auto* component = dynamic_cast<Component*>(filter);
            // One refusal settles it; a filter that is switched off has no say.
            if (component && component->IsEnabledSelf() && !filter->IsRaycastLocationValid(screenPoint, eventCamera))
                return false;
        }
    return true;
}

void Graphic::Fields(FieldVisitor& f) {
    f("color", color);
    f("raycastTarget", raycastTarget);
}

}  // namespace engine
