#pragma once
// Pins its object to its parent's x and y on the plane z = 0, every frame.
#include "engine/core/script.hpp"

namespace game {

class SetZeroPosition : public engine::Script {
public:
    void Update() override { SnapToParent(); }
    // Without a parent it logs once and leaves the object where it is.
    void SnapToParent();

private:
    bool reportedNoParent_ = false;
};

}  // namespace game
