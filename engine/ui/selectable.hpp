#pragma once
// Base of the elements a pointer works (Button, Toggle): whether it answers, and the tint its target graphic
// takes while pressed and while it does not answer.
#include <span>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::white;
    Color pressedColor{200.0f / 255, 200.0f / 255, 200.0f / 255, 1};
    Color disabledColor{200.0f / 255, 200.0f / 255, 200.0f / 255, 128.0f / 255};
    float colorMultiplier = 1;

    void Fields(FieldVisitor& f) {
        f("normalColor", normalColor);
        f("pressedColor", pressedColor);
        f("disabledColor", disabledColor);
        f("colorMultiplier", colorMultiplier);
    }
};

enum class Transition { None, ColorTint };
inline constexpr EnumName kTransitionNames[] = {{"None", 0}, {"ColorTint", 1}};
inline std::span<const EnumName> EnumNames(Transition) { return kTransitionNames; }

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // the graphic on this object when none is set

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable and enabled on an active object.
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
    // Held down with the pointer still over it.
    bool IsPressed() const { return pointerDown_ && pointerInside_ && IsInteractable(); }

    void Awake() override;
    void OnEnable() override { UpdateTint(); }
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Fields(FieldVisitor& f);

private:
    void UpdateTint();

    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

}  // namespace engine
