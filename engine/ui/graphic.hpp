#pragma once
// Base of the drawn interface elements (Image, Text): a colour, and whether the element takes pointer hits.
#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class Camera;
class Canvas;

class Graphic : public Behaviour {
public:
    using RequiredComponents = Requires<RectTransform>;

    Color color = Color::white;
    bool raycastTarget = true;
    // Multiplies the colour when drawn; a Selectable's colour transition sets it, so game code keeps `color`.
    Color tint = Color::white;

    Color drawnColor() const { return color * tint; }
    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
    // The nearest canvas on this object or above it; a graphic without one is neither drawn nor hit.
    Canvas* canvas() const;
    // False when a raycast filter on this object or above it refuses the point.
    bool Raycast(Vector2 screenPoint, Camera* eventCamera) const;

    void Fields(FieldVisitor& f);
};

}  // namespace engine
