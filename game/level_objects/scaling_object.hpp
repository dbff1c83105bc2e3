#pragma once
// Pulses its object's size in x and y: the scale is sin(phase) + 1, between 0 (invisible, at three quarters of
// a turn) and 2, and 1 at phase 0. Depth keeps its scale.
#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class ScalingObject : public engine::Script {
public:
    float frequency = 2.0f;  // pulses per second
    float phase = 0;         // radians, accumulated over the frames

    void Update() override;

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
