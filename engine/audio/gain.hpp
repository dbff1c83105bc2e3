#pragma once
// Volumes are linear gains, used clamped to 0..1. One that is not a finite number would turn the whole mix into
// NaN and silence every source, so it is refused where it is set: the old value stays and an error is logged.
#include <string_view>

namespace engine {

void SetGain(float& gain, float value, std::string_view owner);

}  // namespace engine
