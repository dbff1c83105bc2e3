/*
 * Stores any finite value as given, so 1.5 or -1 gets through and clamping is left to the code
 * that mixes.
 */
#include "engine/audio/gain.hpp"

#include <cmath>
#include <string>

#include "engine/core/debug.hpp"

namespace engine {

void SetGain(float& gain, float value, std::string_view owner) {
    if (std::isfinite(value)) {
        gain = value;
        return;
    }
    Debug::LogError(std::string(owner) + ": the volume " + std::to_string(value) + " is not a finite number; it stays " +
                    std::to_string(gain));
}

}  // namespace engine
