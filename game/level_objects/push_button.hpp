#pragma once
// A spring-plate push button: hands its channel id to the activator on its object or below it, and sizes
// itself (scale size x size, spring distance 1.2 x size).
#include <string_view>

#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class PushButtonActivator;

class PushButton : public engine::Script {
public:
    static constexpr std::string_view MissingActivatorText = "Push button without an activator: ";

    int buttonId = 0;  // copied into the activator
    float size = 1.0f;  // world units; 0 or below leaves the scale and the spring alone

    // Every placed button is sized as it wakes, so its scene and prefab copies all hold the size rule.
    void Awake() override;
    // Without an activator it logs the error and never presses anything.
    void Start() override;
    void ApplySize();

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<PushButton>& m) { m("ApplySize", &PushButton::ApplySize); }

private:
    PushButtonActivator* Activator() const;
};

}  // namespace game
