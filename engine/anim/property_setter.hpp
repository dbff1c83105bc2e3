#pragma once
// Writes animated values into the properties that clips bind (see CurveBinding for what can be bound).
#include <string>

#include "engine/anim/animation_clip.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

// The object a binding path names below root ("" is root itself); null when there is none.
GameObject* FindAnimatedObject(GameObject& root, const std::string& path);

// Sets the bound property of target (the object the path named) to value; flags are on above 0.5, whole
// numbers are rounded. False when the object has no such property.
bool SetAnimatedValue(GameObject& target, const CurveBinding& binding, float value);

// Whether a Transform or GameObject binding names a property those have; other components are checked
// only when animated.
bool IsKnownBuiltInProperty(const CurveBinding& binding);

}  // namespace engine
