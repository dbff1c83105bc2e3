#pragma once
// The goal of a level, on one object of the goal group (a parent with the goal's objects as children). Its
// start-up first fixes the goal point: the spot the hero is eased into once the level is completed.
#include <string_view>

#include "engine/core/script.hpp"
#include "engine/core/vector3.hpp"

namespace game {

class LevelEnding : public engine::Script {
public:
    // The child of the goal group's parent that marks the goal point; the camera path finds it by this name.
    static constexpr std::string_view GoalPointName = "GoalPoint";

    // World position of the GoalPointName child with z 0, set at start and never changed afterwards.
    engine::Vector3 goalPoint;

    // Without the goal point child (or without a parent) it logs the error and the goal point stays zero.
    void Start() override;
};

}  // namespace game
