#include "engine/anim/animator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/property_setter.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {

AMBRIX_COMPONENT(Animator);

namespace {

using Type = AnimatorControllerParameterType;

const char* ParameterTypeName(Type type) {
    switch (type) {
        case Type::Float: return "Float";
        case Type::Int: return "Int";
        case Type::Bool: return "Bool";
        case Type::Trigger: return "Trigger";
    }
    return "?";
}

const std::vector<AnimatorControllerParameter> kNoParameters;
constexpr double kNever = std::numeric_limits<double>::infinity();

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    warned_.clear();
    bindings_.clear();
    ++generation_;
    state_ = -1;
    if (!controller_) return;
    for (const auto& p : controller_->parameters)
        values_.push_back(p.type == Type::Float ? double(p.defaultFloat)
                          : p.type == Type::Int ? double(p.defaultInt)
                                                : double(p.type == Type::Bool && p.defaultBool));
    if (!controller_->states.empty()) Enter(controller_->defaultState, 0);
}

void Animator::Fields(FieldVisitor& f) {
    f("speed", speed);
    std::shared_ptr<const AnimatorController> controller = controller_;
    f("controller", controller);
    if (controller != controller_) SetController(std::move(controller));
}

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    return controller_ ? controller_->parameters : kNoParameters;
}

int Animator::Parameter(std::string_view name, const char* call, std::initializer_list<Type> types) const {
    std::string what = std::string(call) + "(\"" + std::string(name) + "\")";
    if (!controller_) {
        Debug::LogWarning(ToString() + " has no controller; " + what + " is ignored");
        return -1;
    }
    int index = controller_->FindParameter(name);
    if (index < 0) {
        Debug::LogWarning(ToString() + ": " + what + ": the controller " + controller_->name + " has no such parameter");
        return -1;
    }
    Type type = controller_->parameters[size_t(index)].type;
    if (std::find(types.begin(), types.end(), type) == types.end()) {
        Debug::LogWarning(ToString() + ": " + what + ": the parameter is a " + ParameterTypeName(type));
        return -1;
    }
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, "SetTrigger", {Type::Trigger}); i >= 0) values_[size_t(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, "ResetTrigger", {Type::Trigger}); i >= 0) values_[size_t(i)] = 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, "SetBool", {Type::Bool, Type::Trigger}); i >= 0) values_[size_t(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, "GetBool", {Type::Bool, Type::Trigger});
    return i >= 0 && values_[size_t(i)] != 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, "SetFloat", {Type::Float}); i >= 0) values_[size_t(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, "GetFloat", {Type::Float});
    return i >= 0 ? float(values_[size_t(i)]) : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, "SetInteger", {Type::Int}); i >= 0) values_[size_t(i)] = value;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, "GetInteger", {Type::Int});
    return i >= 0 ? int(values_[size_t(i)]) : 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    int state = controller_ ? controller_->FindState(stateName) : -1;
    if (state < 0) {
        Debug::LogWarning(ToString() + ": Play(\"" + std::string(stateName) + "\"): no such state");
        return;
    }
    ++generation_;
    Enter(state, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    if (!controller_ || state_ < 0) return {};
    return {State().name, float(normalized_), float(StateLength()), State().loop};
}

void Animator::Enter(int state, double normalizedTime) {
    state_ = state;
    normalized_ = normalizedTime;
    entered_ = true;
}

bool Animator::Holds(const AnimatorCondition& c) const {
    double v = values_[size_t(c.parameter)];
    switch (c.mode) {
        case AnimatorConditionMode::If: return v != 0;
        case AnimatorConditionMode::IfNot: return v == 0;
        case AnimatorConditionMode::Greater: return v > c.threshold;
        case AnimatorConditionMode::Less: return v < c.threshold;
        case AnimatorConditionMode::Equals: return v == c.threshold;
        case AnimatorConditionMode::NotEqual: return v != c.threshold;
    }
    return false;
}

bool Animator::Holds(const AnimatorStateTransition& t) const {
    if (t.hasExitTime && normalized_ < t.exitTime) return false;
    return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) { return Holds(c); });
}

bool Animator::TakeTransition() {
    const AnimatorStateTransition* taken = nullptr;
    for (const auto& t : controller_->anyStateTransitions)
        if (!taken && t.destination != state_ && Holds(t)) taken = &t;
    for (const auto& t : State().transitions)
        if (!taken && Holds(t)) taken = &t;
    if (!taken) return false;
    // The state being left shows its pose at this moment first, so its last keys are not lost when it ends
    // within a frame.
    ApplyCurves();
    for (const AnimatorCondition& c : taken->conditions)
        if (controller_->parameters[size_t(c.parameter)].type == Type::Trigger) values_[size_t(c.parameter)] = 0;
    Enter(taken->destination, 0);
    return true;
}

// The nearest exit time ahead whose transition's conditions already hold: the state's time stops there so
// the transition is taken at that very moment.
double Animator::NextExit() const {
    double next = kNever;
    for (const auto& t : State().transitions)
        if (t.hasExitTime && t.exitTime > normalized_ &&
            std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) { return Holds(c); }))
            next = std::min(next, double(t.exitTime));
    return next;
}

const std::vector<Animator::Motion>& Animator::Motions() const {
    const AnimatorState& s = State();
    motions_.clear();
    if (!s.isBlend()) {
        if (s.clip) motions_.push_back({s.clip.get(), 1.0f});
        return motions_;
    }
    weights_.resize(s.blend.size());
    BlendWeights(s.blend, float(values_[size_t(s.blendParameter)]), weights_);
    for (size_t i = 0; i < s.blend.size(); ++i)
        if (s.blend[i].clip && weights_[i] > 0) motions_.push_back({s.blend[i].clip.get(), weights_[i]});
    return motions_;
}

// A blend raises the events of its heaviest clip only, so an event the blended clips share comes once.
const AnimationClip* Animator::DominantOf(const std::vector<Motion>& motions) {
    const AnimationClip* dominant = nullptr;
    float heaviest = 0;
    for (const Motion& m : motions)
        if (m.weight > heaviest) {
            heaviest = m.weight;
            dominant = m.clip;
        }
    return dominant;
}

double Animator::StateLength() const {
    double length = 0;
    for (const Motion& m : Motions()) length += double(m.clip->length) * m.weight;
    return length;
}

void Animator::Update(float deltaTime) {
    if (!controller_ || state_ < 0) return;
    double remaining = double(deltaTime) * speed;
    if (!(remaining > 0)) return;
    auto keep = controller_;  // a receiver may replace the controller while its events are raised
    Ref<Animator> self(this);
    unsigned generation = generation_;
    bool wasRunning = isActiveAndEnabled();
    // A receiver may destroy, switch off or redirect this animator; what is left of the update is then dropped.
    auto interrupted = [&] { return !self || generation != generation_ || (wasRunning && !isActiveAndEnabled()); };

    for (int taken = 0;;) {
        if (taken < kMaxTransitionsPerUpdate && TakeTransition()) {
            if (interrupted()) return;
            ++taken;
            continue;
        }
        if (remaining <= 0) break;
        double length = StateLength(), stateSpeed = State().speed;
        double from = normalized_, to = normalized_, used = remaining;
        if (stateSpeed > 0 && length <= 0) {
            // A state without length has passed its end as soon as it is entered.
            if (normalized_ < 1) to = 1, used = 0;
        } else if (stateSpeed > 0) {
            double rate = stateSpeed / length;
            to = normalized_ + remaining * rate;
            if (double exit = NextExit(); exit < to) {
                to = exit;
                used = (exit - normalized_) / rate;
            }
        }
        bool includeFrom = entered_;
        normalized_ = to;
        entered_ = false;
        remaining -= used;
        if (const AnimationClip* clip = DominantClip())
            for (const auto& [e, at] : clip->EventsBetween(from, to, State().loop, includeFrom)) {
                if (!gameObject()->SendMessage(e->functionName, e->argument))
                    Debug::LogError("Animation event \"" + e->functionName + "\" of clip " + clip->name + " has no receiver on " +
                                    gameObject()->ToString());
                if (interrupted()) {
                    // Switched off: the time stops at this event, so the later ones still come once it runs again.
                    if (self && generation == generation_) normalized_ = at;
                    return;
                }
            }
    }
    ApplyCurves();
}

// Numeric values of a blend are mixed by weight (a flag is on when its mixed value is above 0.5); sprites
// come from the heaviest clip.
void Animator::ApplyCurves() {
    const AnimatorState& s = State();
    auto clipTime = [&](const AnimationClip& clip) {
        double pass = s.loop ? normalized_ - std::floor(normalized_) : std::min(normalized_, 1.0);
        return float(pass * clip.length);
    };
    const std::vector<Motion>& motions = Motions();
    const AnimationClip* dominant = DominantOf(motions);
    mixed_.clear();
    for (const Motion& m : motions)
        for (size_t i = 0; i < m.clip->curves.size(); ++i) {
            const FloatCurve& c = m.clip->curves[i];
            auto it = std::find_if(mixed_.begin(), mixed_.end(),
                                   [&](const Mixed& x) { return x.clip->curves[x.curve].binding == c.binding; });
            if (it == mixed_.end()) it = mixed_.insert(mixed_.end(), Mixed{m.clip, i});
            it->sum += c.curve.Evaluate(clipTime(*m.clip)) * double(m.weight);
            it->weight += m.weight;
        }
    // Setting a property may run scripts that change this animator, so what is set was all gathered first.
    for (const Mixed& x : mixed_) {
        if (!Bound(*x.clip, x.curve).Set(float(x.sum / x.weight))) {
            const CurveBinding& b = x.clip->curves[x.curve].binding;
            WarnUnbound(dominant ? dominant->name : "", b.path + "/" + b.component + "." + b.property);
        }
    }
    if (const AnimationClip* clip = dominant)
        for (const SpriteCurve& c : clip->spriteCurves) {
            GameObject* target = FindAnimatedObject(*gameObject(), c.path);
            auto* renderer = target ? target->GetComponent<SpriteRenderer>() : nullptr;
            if (renderer)
                renderer->sprite = c.Evaluate(clipTime(*clip));
            else
                WarnUnbound(clip->name, c.path + "/SpriteRenderer.sprite");
        }
}

const AnimatedProperty& Animator::Bound(const AnimationClip& clip, size_t curve) {
    auto entry = std::find_if(bindings_.begin(), bindings_.end(), [&](const ClipBindings& b) { return b.clip == &clip; });
    if (entry == bindings_.end())
        entry = bindings_.insert(bindings_.end(), ClipBindings{&clip, std::vector<AnimatedProperty>(clip.curves.size())});
    AnimatedProperty& property = entry->curves[curve];
    if (!property.IsBound()) property = AnimatedProperty::Bind(*gameObject(), clip.curves[curve].binding);
    return property;
}

// Told once per property, as a missing binding would otherwise be reported every frame.
void Animator::WarnUnbound(const std::string& clip, const std::string& what) {
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    Debug::LogWarning(ToString() + ": clip " + clip + " animates " + what + ", which the object does not have");
}

void Animator::OnEnable() {
    hook_.Attach(Phase::Animation, [this] { Update(Time::deltaTime); });
}

void Animator::OnDisable() { hook_.Detach(); }

}  // namespace engine
