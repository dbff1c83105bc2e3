#pragma once
// A hatch held by its kinematic body until an activator of the same id announces HatchActivated; the body then
// turns dynamic and the physics moves it for the rest of the scene.
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
class Rigidbody2D;
}  // namespace engine

namespace game {

class ClosingHatch : public engine::Script {
public:
    static constexpr std::string_view MissingBodyText = "Hatch without a body, it never drops: ";

    int hatchId = 0;  // compared for equality with the activators' ids
    engine::Ref<engine::Rigidbody2D> body;

    // Subscribes, then logs the error when the body is missing.
    void Start() override;
    // Senders other than activators are ignored.
    void OnHatchActivated(engine::Component* sender);

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
