/*
 * Keeps a switch's state, its mark and its group in step. Clicks and both setters pass through
 * Set, which may refuse the change, then stores it, tells the group, updates the mark and last
 * fires the event. Group membership follows enabling and disabling.
 */
#include "engine/ui/toggle.hpp"

#include "engine/core/registry.hpp"

namespace engine {

AMBRIX_COMPONENT(Toggle);

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = group_.Get()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
    ShowMark();
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = group_.Get()) group->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::Set(bool value, bool notify) {
    // A toggle that is not active and enabled changes without regard to its group.
    ToggleGroup* group = isActiveAndEnabled() ? group_.Get() : nullptr;
    if (value == isOn_) return;
    // The last toggle on in a group that must keep one stays on.
    if (!value && group && !group->allowSwitchOff && group->ActiveToggles().size() == 1) return;
    // Stored before the group is told: the others then count two toggles on, so the keep-one rule
    // above lets them switch off.
    isOn_ = value;
    if (value && group) group->NotifyToggleOn(this);
    ShowMark();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowMark() {
    if (Graphic* mark = graphic.Get()) mark->tint.a = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Fields(FieldVisitor& f) {
    Selectable::Fields(f);
    f("isOn", isOn_);
    f("graphic", graphic);
    f("group", group_);
    f("onValueChanged", onValueChanged);
}

}  // namespace engine
