#pragma once
// The state machine an Animator runs, as read from a controller file: parameters, states that play a clip or
// a 1D blend of clips, and transitions with conditions on the parameters. Shared and never changed once
// loaded; each Animator keeps its own parameter values and current state.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/core/object.hpp"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot test a bool or a set trigger; Greater / Less a float or int; Equals / NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = 0;  // index into the controller's parameters
    float threshold = 0;
};

// Taken as soon as every condition holds and, with an exit time, once the state's normalised time has reached
// it. Triggers the conditions test are used up by the transition.
struct AnimatorStateTransition {
    int destination = 0;  // state index
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;   // normalised: 1 is the end of the first pass
};

struct BlendMotion {
    std::shared_ptr<const AnimationClip> clip;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // null for a blend state, or when the clip failed to load
    int blendParameter = -1;                    // a float parameter, for a blend state
    std::vector<BlendMotion> blend;             // thresholds ascending
    float speed = 1;
    bool loop = false;
    std::vector<AnimatorStateTransition> transitions;

    bool isBlend() const { return blendParameter >= 0; }
};

class AnimatorController : public Object {
public:
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;  // tried first, from whatever state is current
    int defaultState = 0;

    // -1 when there is none of that name.
    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;

    const std::string& GetName() const override { return name; }
};

// The weight of each motion of a 1D blend at a parameter value: the two motions around the value share it by
// distance; beyond the ends the end motion takes it all. Weights sum to 1.
std::vector<float> BlendWeights(std::span<const BlendMotion> motions, float value);
// The same into `weights`, one per motion, for callers that keep their buffer.
void BlendWeights(std::span<const BlendMotion> motions, float value, std::span<float> weights);

}  // namespace engine
