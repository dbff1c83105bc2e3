#pragma once
// Carries one Bezier path on a scene object so that a scene can store it.
#include "engine/core/component.hpp"
#include "game/level_objects/bezier_complex.hpp"

namespace game {

class PolyBezier : public engine::Behaviour {
public:
    BezierComplex path;

    void Fields(engine::FieldVisitor& f) { f("path", path); }

    // A path loaded with arrays of unequal length is refused: logged and emptied.
    void Awake() override;
};

}  // namespace game
