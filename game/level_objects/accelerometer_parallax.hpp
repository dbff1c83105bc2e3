#pragma once
// Drifts its object in x and y with the tilt of the device, easing toward the offset the tilt asks for.
#include "engine/core/script.hpp"
#include "engine/core/vector3.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class AccelerometerParallax : public engine::Script {
public:
    engine::Vector3 amount = engine::Vector3(1, 1, 1);  // world offset per g of acceleration; x and y are used
    float smoothing = 5.0f;                             // easing rate, per second

    void Update() override;

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
