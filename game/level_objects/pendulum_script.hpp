#pragma once
// Swings its object around its child PivotName between about 90 degrees either side of rest: the swing turns
// back at the first frame that finds the world z angle past 90 degrees, however long the frame before it.
// It logs its angle and swing every frame. Without the pivot it logs that and stays still.
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "game/level_objects/moving_wall.hpp"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

namespace game {

class PendulumScript : public engine::Script {
public:
    static constexpr std::string_view PivotName = MovingWall::PivotName;
    static constexpr std::string_view PendulumLogPrefix = "Pendulum angle ";
    static constexpr std::string_view PendulumLogInfix = ", swinging positive ";
    static constexpr std::string_view MissingPivotText = "Pendulum left still, it lacks its pivot child: ";

    float speed = 50.0f;  // degrees per second
    engine::Ref<engine::Transform> pivot;
    int direction = 1;    // 1 lowers the z angle, -1 raises it
    bool swingingPositive = true;  // the last turn back set direction to 1

    void Start() override;
    void Update() override;

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
