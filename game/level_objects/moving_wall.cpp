/*
 * Moves one child back and forth in the wall's local space and can turn the whole wall around
 * another child. Start looks both up by name and sets the ready flag that Update requires. Each
 * frame Update steps a copy of the child's local position, turns the wall, picks the next
 * direction of each axis and writes the copy back.
 */
#include "game/level_objects/moving_wall.hpp"

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace game {

AMBRIX_COMPONENT(MovingWall);

namespace {

// Tested on every axis, moving or not.
void TurnBack(float at, float range, bool& forward) {
    if (at > range) forward = false;
    if (at < -range) forward = true;
}

}  // namespace

void MovingWall::Start() {
    movingPart = transform()->Find(MovingPartName);
    pivot = transform()->Find(PivotName);
    std::string missing;
    if (!movingPart) missing += " the child \"" + std::string(MovingPartName) + "\"";
    // The pivot is demanded only for a wall that rotates from the start.
    if (rotate && !pivot) missing += " the child \"" + std::string(PivotName) + "\"";
    if (!missing.empty()) {
        engine::Debug::LogError(std::string(MissingPartsText) + ToString() + ":" + missing);
        return;
    }
    ready_ = true;
}

void MovingWall::Update() {
    if (!ready_ || !movingPart) return;
    float dt = engine::Time::deltaTime;
    engine::Vector3 p = movingPart->localPosition();
    if (moveX) p.x += forwardX ? dt * speedX : -dt * speedX;
    if (moveY) p.y += forwardY ? dt * speedY : -dt * speedY;
    // Rotation may be switched on after a start that had no pivot, so the pivot is tested again.
    if (rotate && pivot) {
        float degrees = dt * rotationSpeed;
        transform()->RotateAround(pivot->position(), {0, 0, -1}, rotatePositive ? degrees : -degrees);
    }
    // Takes effect next frame; this frame's overshoot is still written.
    TurnBack(p.x, rangeX, forwardX);
    TurnBack(p.y, rangeY, forwardY);
    movingPart->SetLocalPosition(p);
}

void MovingWall::Fields(engine::FieldVisitor& f) {
    f("moveX", moveX);
    f("moveY", moveY);
    f("rotate", rotate);
    f("rotatePositive", rotatePositive);
    f("speedX", speedX);
    f("speedY", speedY);
    f("rotationSpeed", rotationSpeed);
    f("rangeX", rangeX);
    f("rangeY", rangeY);
    f("movingPart", movingPart);
    f("pivot", pivot);
    f("forwardX", forwardX);
    f("forwardY", forwardY);
}

}  // namespace game
