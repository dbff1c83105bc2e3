#pragma once
// The hidden relay of a ToggleObjectOnButton: it hears every switch press and hands it to its target, whose
// channel test decides. Once the target is gone the relay removes itself.
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class PushButtonListener;

class ToggleObjectListener : public engine::Script {
public:
    engine::Ref<PushButtonListener> target;

    // Subscribes to every press, whatever its channel.
    void RegisterListener();
    void OnButtonMessage(engine::Component* sender);

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
