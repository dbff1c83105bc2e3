/*
 * Holds the registered toggles and enforces one-at-a-time by calling back into them. A toggle
 * reports that it is on, and the group switches the rest off through SetIsOn, so their listeners
 * hear of it.
 */
#include "engine/ui/toggle_group.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"
#include "engine/ui/toggle.hpp"

namespace engine {

AMBRIX_COMPONENT(ToggleGroup);

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return t.Get() == toggle || t == nullptr; });
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (auto& t : toggles_)
        if (t && t->isOn()) on.push_back(t.Get());
    return on;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    // Walks a copy, since listeners run by SetIsOn may register or unregister toggles.
    auto toggles = toggles_;
    for (auto& t : toggles)
        if (t && t.Get() != toggle) t->SetIsOn(false);
}

void ToggleGroup::SetAllTogglesOff() {
    bool allowed = allowSwitchOff;
    // Without this the last toggle on would refuse to switch off.
    allowSwitchOff = true;
    auto toggles = toggles_;
    for (auto& t : toggles)
        if (t) t->SetIsOn(false);
    allowSwitchOff = allowed;
}

}  // namespace engine
