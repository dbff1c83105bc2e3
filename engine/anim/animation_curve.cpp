#include "engine/anim/animation_curve.hpp"

#include <algorithm>

namespace engine {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; keys at equal times make a jump, the later one winning from then on.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    if (interpolation == CurveInterpolation::Constant) return a.value;
    return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
}

}  // namespace engine
