#pragma once
// Turns its object about its local z axis in fixed steps: one step on the first frame, then one whenever the
// interval has run out. A frame longer than the interval still makes a single step.
#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class RotateDiscreet : public engine::Script {
public:
    float stepAngle = 6.0f;  // degrees per step
    float interval = 1.0f;   // seconds between steps
    float timer = 0;         // seconds to the next step; the step comes once it is below 0

    void Start() override;
    void Update() override;

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
