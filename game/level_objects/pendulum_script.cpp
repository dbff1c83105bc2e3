#include "game/level_objects/pendulum_script.hpp"

#include <sstream>
#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace game {

AMBRIX_COMPONENT(PendulumScript);

namespace {

constexpr float kTurningAngle = 90;  // degrees either side of rest

}  // namespace

void PendulumScript::Start() {
    pivot = transform()->Find(PivotName);
    if (!pivot) engine::Debug::LogError(std::string(MissingPivotText) + ToString());
}

void PendulumScript::Update() {
    if (!pivot) return;
    float z = transform()->eulerAngles().z;
    std::ostringstream line;
    line << PendulumLogPrefix << z << PendulumLogInfix << (swingingPositive ? "True" : "False");
    engine::Debug::Log(line.str());

    // The turn is decided by the side of the turning angle the swing has reached, not by a window around it:
    // one long frame would step over a window and swing the pendulum right round.
    float signedZ = z > 180 ? z - 360 : z;
    if (signedZ > kTurningAngle && !swingingPositive) {
        direction = 1;
        swingingPositive = true;
    }
    if (signedZ < -kTurningAngle && swingingPositive) {
        direction = -1;
        swingingPositive = false;
    }
    transform()->RotateAround(pivot->position(), {0, 0, -1}, speed * engine::Time::deltaTime * float(direction));
}

void PendulumScript::Fields(engine::FieldVisitor& f) {
    f("speed", speed);
    f("pivot", pivot);
    f("direction", direction);
    f("swingingPositive", swingingPositive);
}

}  // namespace game
