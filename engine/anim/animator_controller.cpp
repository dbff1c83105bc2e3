/*
 * Linear name lookups that give the first match, and the weighting of a 1D blend, whose allocating
 * form only sizes a buffer for the other.
 */
#include "engine/anim/animator_controller.hpp"

#include <algorithm>

namespace engine {

int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return int(i);
    return -1;
}

std::vector<float> BlendWeights(std::span<const BlendMotion> motions, float value) {
    std::vector<float> weights(motions.size());
    BlendWeights(motions, value, weights);
    return weights;
}

void BlendWeights(std::span<const BlendMotion> motions, float value, std::span<float> weights) {
    std::fill(weights.begin(), weights.end(), 0.0f);
    if (motions.empty()) return;
    if (value <= motions.front().threshold) {
        weights.front() = 1;
        return;
    }
    for (size_t i = 0; i + 1 < motions.size(); ++i) {
        float lo = motions[i].threshold, hi = motions[i + 1].threshold;
        if (value < hi) {
            // Here lo < value < hi or lo == value, since the first threshold and each earlier hi
            // were passed, so equal thresholds never divide by zero. Thresholds 0, 2 and 6 at
            // value 3 give weights 0, 0.75 and 0.25.
            weights[i + 1] = (value - lo) / (hi - lo);
            weights[i] = 1 - weights[i + 1];
            return;
        }
    }
    weights.back() = 1;
}

}  // namespace engine
