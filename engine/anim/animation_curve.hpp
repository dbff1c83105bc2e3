#pragma once
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;  // seconds into the clip
    float value = 0;
};

// Between keys a curve either runs straight from one key to the next or holds each key until the next.
enum class CurveInterpolation { Linear, Constant };

// A value over time, given by keys in time order.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;
    CurveInterpolation interpolation = CurveInterpolation::Linear;

    // Before the first key the first key's value, after the last the last's; 0 without keys.
    float Evaluate(float time) const;
};

}  // namespace engine
