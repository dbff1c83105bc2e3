#pragma once
#include "engine/ui/selectable.hpp"
#include "engine/ui/toggle_group.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

// A switch flipped by a click; onValueChanged tells the new value. In a group, switching one on switches the
// others off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;
    Ref<Graphic> graphic;  // the mark, shown while the toggle is on

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& eventData) override;
    void Fields(FieldVisitor& f);

private:
    void Set(bool value, bool notify);
    void ShowMark();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
