#pragma once
// A wall whose child MovingPartName travels back and forth along its local x and y, each axis turning back
// past its range (measured from the child's local origin), while the whole object may turn around its child
// PivotName. Without the moving part, or without the pivot when it turns from the start, it logs what is
// missing and stays still.
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

namespace game {

class MovingWall : public engine::Script {
public:
    static constexpr std::string_view MovingPartName = "MovingPart";
    static constexpr std::string_view PivotName = "Pivot";
    static constexpr std::string_view MissingPartsText = "Moving wall left still, it lacks: ";

    bool moveX = false;
    bool moveY = false;
    bool rotate = false;
    bool rotatePositive = false;  // turns clockwise when true
    float speedX = 1.0f;          // units per second
    float speedY = 1.0f;
    float rotationSpeed = 70.0f;  // degrees per second
    float rangeX = 2.0f;          // the x travel turns back above this and below its negative
    float rangeY = 2.0f;
    engine::Ref<engine::Transform> movingPart;
    engine::Ref<engine::Transform> pivot;
    bool forwardX = true;  // the x travel goes toward +x
    bool forwardY = true;

    void Start() override;
    void Update() override;

    void Fields(engine::FieldVisitor& f);

private:
    bool ready_ = false;  // the start-up found every part
};

}  // namespace game
