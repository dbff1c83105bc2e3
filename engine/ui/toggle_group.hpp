#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on; with allowSwitchOff false, the one that is on cannot be switched off.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

    // Called by the toggles.
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle);

    void Fields(FieldVisitor& f) { f("allowSwitchOff", allowSwitchOff); }

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
