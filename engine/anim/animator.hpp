#pragma once
// Plays an AnimatorController on its object. Once per frame, after Update (the animation phase), it takes the
// transitions whose conditions hold, moves the current state's time on by the scaled frame time x speed,
// raises the events passed on the way (each exactly once, however long the step; a receiver that sets a
// trigger is answered in the same update) and writes the state's curves. Transitions are immediate.
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.hpp"
#include "engine/anim/property_setter.hpp"
#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/frame_hook.hpp"

namespace engine {

class SpriteRenderer;

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // 1 per pass through the state; whole passes count up
    float length = 0;          // seconds of one pass at speed 1
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator : public Behaviour {
public:
    // Chains of immediate transitions stop after this many in one update, so a cycle cannot hang the frame.
    static constexpr int kMaxTransitionsPerUpdate = 8;

    float speed = 1;  // multiplies time; 0 freezes the animator: no transitions, no time, no events

    // Parameters start at their defaults and the default state is entered (its events at 0 come with the next
    // update). Null leaves the animator with nothing to play.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }

    // Name and type of each parameter; empty without a controller.
    const std::vector<AnimatorControllerParameter>& parameters() const;
    int parameterCount() const { return int(parameters().size()); }

    // A trigger stays set until a transition uses it or it is reset. A name the controller lacks, or a
    // parameter of another type, logs a warning and changes nothing. The bool calls also read and write
    // triggers.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // Jumps to the state at a normalised time; the events from there on come with the next update.
    void Play(std::string_view stateName, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;

    // Evaluates by deltaTime seconds now; the frame calls it with Time.deltaTime.
    void Update(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    // A controller read or copied into the field is set with SetController, so the animator starts playing it.
    void Fields(FieldVisitor& f);

private:
    struct Motion {
        const AnimationClip* clip;
        float weight;
    };
    // The properties a clip's curves drive on this object, one per curve, bound when first animated.
    struct ClipBindings {
        const AnimationClip* clip;
        std::vector<AnimatedProperty> curves;
        std::vector<Ref<SpriteRenderer>> sprites;  // one per sprite curve, found when first animated
    };
    // One animated property of the current motions, with its curves' values mixed by weight.
    struct Mixed {
        const AnimationClip* clip;  // the first clip with a curve for it, and that curve's index
        size_t curve;
        double sum = 0, weight = 0;
    };

    const AnimatorState& State() const { return controller_->states[size_t(state_)]; }
    int Parameter(std::string_view name, const char* call, std::initializer_list<AnimatorControllerParameterType> types) const;
    void SetValue(int parameter, double value);
    void Enter(int state, double normalizedTime);
    bool Holds(const AnimatorStateTransition& t) const;
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    bool Holds(const AnimatorCondition& c) const;
    // The transition to take now, or null.
    const AnimatorStateTransition* TransitionThatHolds() { return quietAt_ == changes_ ? nullptr : FindTransition(); }
    const AnimatorStateTransition* FindTransition();
    void Take(const AnimatorStateTransition& t);
    double NextExit() const;
    // The current state's clips with their weights.
    std::span<const Motion> Motions() const {
        if (motionsAt_ != changes_) MakeMotions();
        return motions_;
    }
    void MakeMotions() const;
    void MakeMix(std::span<const Motion> motions);
    // A blend raises the events of its heaviest clip only, so an event the blended clips share comes once.
    const AnimationClip* DominantClip() const {
        Motions();
        return dominant_;
    }
    ClipBindings& BindingsOf(const AnimationClip& clip) {
        if (recentBindings_ < bindings_.size() && bindings_[recentBindings_].clip == &clip) return bindings_[recentBindings_];
        return FindBindings(clip);
    }
    ClipBindings& FindBindings(const AnimationClip& clip);
    const AnimatedProperty& Bound(const AnimationClip& clip, size_t curve) {
        AnimatedProperty& property = BindingsOf(clip).curves[curve];
        if (!property.IsBound()) Rebind(property, clip.curves[curve].binding);
        return property;
    }
    void Rebind(AnimatedProperty& property, const CurveBinding& binding);
    // Seconds of one pass of the state: its clips' lengths mixed by weight.
    double StateLength() const {
        Motions();
        return length_;
    }
    void ApplyCurves();
    void WarnUnbound(const std::string& clip, const std::string& what);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<double> values_;  // per parameter; bools and triggers are 0 or 1
    int state_ = -1;
    double normalized_ = 0;
    bool entered_ = false;        // events at the entry time are still to be raised
    unsigned generation_ = 0;     // bumped when the state is changed from outside an update (Play, SetController)
    // Whether a transition holds depends on the parameters, the state and, through exit times, the state's time:
    // changes_ counts writes of parameters and states entered, and quietAt_ is its count when no transition held
    // and none waited for an exit time, so none can hold until the next change.
    unsigned long changes_ = 1;
    unsigned long quietAt_ = 0;
    std::vector<std::string> warned_;
    std::vector<ClipBindings> bindings_;  // of the controller's clips; cleared with a new controller
    size_t recentBindings_ = 0;           // index of the entry found last, checked before each use
    // Buffers kept between frames, so a steady update allocates nothing.
    // The motions, their heaviest clip, the state's length and whether it has exit times depend only on the
    // state and the parameters: they are made again when changes_ is no longer motionsAt_. The mixed properties
    // follow the motions, made again by the next ApplyCurves after the motions were (not while a pose is being
    // written).
    mutable unsigned long motionsAt_ = 0;
    mutable std::vector<Motion> motions_;
    mutable const AnimationClip* dominant_ = nullptr;
    mutable double length_ = 0;
    mutable bool exits_ = false;
    mutable std::vector<float> weights_;
    unsigned long mixedAt_ = 0;
    std::vector<Mixed> mixed_;
    std::vector<size_t> mixedOf_;  // per curve of the motions in turn, its entry in mixed_
    int updating_ = 0;  // Update calls running, nested ones included
    std::vector<std::shared_ptr<const AnimatorController>> retired_;  // replaced while updating_
    FrameHook hook_;
};

}  // namespace engine
