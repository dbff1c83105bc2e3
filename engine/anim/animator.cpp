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
    if (updating_ > 0 && controller_) retired_.push_back(std::move(controller_));
    controller_ = std::move(controller);
    values_.clear();
    warned_.clear();
    bindings_.clear();
    ++generation_;
    ++changes_;
    state_ = -1;
    if (!controller_) return;
    for (const auto& p : controller_->parameters)
        values_.push_back(p.type == Type::Float ? double(p.defaultFloat)
                          : p.type == Type::Int ? double(p.defaultInt)
                                                : double(p.type == Type::Bool && p.defaultBool));
    // Every clip's bindings and room for the largest state's motions and curves are made now, so that playing
    // allocates nothing.
    size_t motions = 1, curves = 0;
    for (const AnimatorState& state : controller_->states) {
        size_t stateCurves = 0;
        auto prepare = [&](const std::shared_ptr<const AnimationClip>& clip) {
            if (!clip) return;
            FindBindings(*clip);
            stateCurves += clip->curves.size();
        };
        prepare(state.clip);
        for (const auto& motion : state.blend) prepare(motion.clip);
        motions = std::max(motions, state.blend.size());
        curves = std::max(curves, stateCurves);
    }
    motions_.reserve(motions);
    weights_.reserve(motions);
    mixed_.reserve(curves);
    mixedOf_.reserve(curves);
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
    auto what = [&] { return std::string(call) + "(\"" + std::string(name) + "\")"; };
    if (!controller_) {
        Debug::LogWarning(ToString() + " has no controller; " + what() + " is ignored");
        return -1;
    }
    int index = controller_->FindParameter(name);
    if (index < 0) {
        Debug::LogWarning(ToString() + ": " + what() + ": the controller " + controller_->name + " has no such parameter");
        return -1;
    }
    Type type = controller_->parameters[size_t(index)].type;
    if (std::find(types.begin(), types.end(), type) == types.end()) {
        Debug::LogWarning(ToString() + ": " + what() + ": the parameter is a " + ParameterTypeName(type));
        return -1;
    }
    return index;
}

void Animator::SetValue(int parameter, double value) {
    values_[size_t(parameter)] = value;
    ++changes_;
}

void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, "SetTrigger", {Type::Trigger}); i >= 0) SetValue(i, 1);
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, "ResetTrigger", {Type::Trigger}); i >= 0) SetValue(i, 0);
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, "SetBool", {Type::Bool, Type::Trigger}); i >= 0) SetValue(i, value);
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, "GetBool", {Type::Bool, Type::Trigger});
    return i >= 0 && values_[size_t(i)] != 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, "SetFloat", {Type::Float}); i >= 0) SetValue(i, value);
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, "GetFloat", {Type::Float});
    return i >= 0 ? float(values_[size_t(i)]) : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, "SetInteger", {Type::Int}); i >= 0) SetValue(i, value);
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
    ++changes_;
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

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions)
        if (!Holds(c)) return false;
    return true;
}

bool Animator::Holds(const AnimatorStateTransition& t) const {
    return !(t.hasExitTime && normalized_ < t.exitTime) && ConditionsHold(t);
}

const AnimatorStateTransition* Animator::FindTransition() {
    bool waits = false;  // for an exit time, which the state's time may reach without any other change
    for (const auto& t : controller_->anyStateTransitions) {
        waits |= t.hasExitTime;
        if (t.destination != state_ && Holds(t)) return &t;
    }
    for (const auto& t : State().transitions) {
        waits |= t.hasExitTime;
        if (Holds(t)) return &t;
    }
    if (!waits) quietAt_ = changes_;
    return nullptr;
}

void Animator::Take(const AnimatorStateTransition& t) {
    // The state being left shows its pose at this moment first, so its last keys are not lost when it ends
    // within a frame.
    ApplyCurves();
    for (const AnimatorCondition& c : t.conditions)
        if (controller_->parameters[size_t(c.parameter)].type == Type::Trigger) SetValue(c.parameter, 0);
    Enter(t.destination, 0);
}

// The nearest exit time ahead whose transition's conditions already hold: the state's time stops there so
// the transition is taken at that very moment.
double Animator::NextExit() const {
    double next = kNever;
    Motions();  // brings exits_ up to date
    if (!exits_) return next;
    for (const auto& t : State().transitions)
        if (t.hasExitTime && t.exitTime > normalized_ && ConditionsHold(t))
            next = std::min(next, double(t.exitTime));
    return next;
}

void Animator::MakeMotions() const {
    motionsAt_ = changes_;
    motions_.clear();
    const AnimatorState& s = State();
    if (s.isBlend()) {
        weights_.resize(s.blend.size());
        BlendWeights(s.blend, float(values_[size_t(s.blendParameter)]), weights_);
        for (size_t i = 0; i < s.blend.size(); ++i)
            if (s.blend[i].clip && weights_[i] > 0) motions_.push_back({s.blend[i].clip.get(), weights_[i]});
    } else if (s.clip) {
        motions_.push_back({s.clip.get(), 1.0f});
    }
    dominant_ = nullptr;
    length_ = 0;
    float heaviest = 0;
    for (const Motion& m : motions_) {
        length_ += double(m.clip->length) * m.weight;
        if (m.weight > heaviest) {
            heaviest = m.weight;
            dominant_ = m.clip;
        }
    }
    exits_ = std::any_of(s.transitions.begin(), s.transitions.end(), [](const auto& t) { return t.hasExitTime; });
}

// One entry per property the motions drive, in the order their curves first name it.
void Animator::MakeMix(std::span<const Motion> motions) {
    mixedAt_ = motionsAt_;
    mixed_.clear();
    mixedOf_.clear();
    for (const Motion& m : motions)
        for (size_t i = 0; i < m.clip->curves.size(); ++i) {
            const CurveBinding& binding = m.clip->curves[i].binding;
            auto it = std::find_if(mixed_.begin(), mixed_.end(), [&](const Mixed& x) {
                return x.clip->curves[x.curve].binding == binding;
            });
            if (it == mixed_.end()) it = mixed_.insert(it, Mixed{m.clip, i});
            mixedOf_.push_back(size_t(it - mixed_.begin()));
        }
}

void Animator::Update(float deltaTime) {
    if (!controller_ || state_ < 0) return;
    double remaining = double(deltaTime) * speed;
    if (!(remaining > 0)) return;
    // A receiver may replace the controller while the update runs: the old one is kept until it ends. A
    // destroyed animator stays in memory until the end of the frame, so it can still be asked.
    struct Updating {
        Animator& animator;
        explicit Updating(Animator& a) : animator(a) { ++animator.updating_; }
        ~Updating() {
            if (--animator.updating_ == 0) animator.retired_.clear();
        }
    } updating(*this);
    unsigned generation = generation_;
    // A receiver may destroy, switch off or redirect this animator; what is left of the update is then dropped.
    // Whether it ran when the update began is asked before the first thing that can change that: a pose
    // written on leaving a state, or an event.
    int wasRunning = -1;
    auto mayChange = [&] {
        if (wasRunning < 0) wasRunning = isActiveAndEnabled();
    };
    auto interrupted = [&] {
        return IsDestroyed() || generation != generation_ || (wasRunning > 0 && !isActiveAndEnabled());
    };

    for (int taken = 0;;) {
        if (const AnimatorStateTransition* t = taken < kMaxTransitionsPerUpdate ? TransitionThatHolds() : nullptr) {
            mayChange();
            Take(*t);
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
        if (const AnimationClip* clip = DominantClip(); clip && !clip->events.empty())
            for (const auto& [e, at] : clip->EventsBetween(from, to, State().loop, includeFrom)) {
                mayChange();
                if (!gameObject()->SendMessage(e->functionName, e->argument))
                    Debug::LogError("Animation event \"" + e->functionName + "\" of clip " + clip->name + " has no receiver on " +
                                    gameObject()->ToString());
                if (interrupted()) {
                    // Switched off: the time stops at this event, so the later ones still come once it runs again.
                    if (!IsDestroyed() && generation == generation_) normalized_ = at;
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
    double pass = s.loop ? normalized_ - std::floor(normalized_) : std::min(normalized_, 1.0);
    auto clipTime = [&](const AnimationClip& clip) { return float(pass * clip.length); };
    std::span<const Motion> motions = Motions();
    const AnimationClip* dominant = dominant_;
    if (mixedAt_ != motionsAt_) MakeMix(motions);
    for (Mixed& x : mixed_) x.sum = x.weight = 0;
    const size_t* entry = mixedOf_.data();
    for (const Motion& m : motions) {
        float time = clipTime(*m.clip);
        for (const FloatCurve& c : m.clip->curves) {
            Mixed& mixed = mixed_[*entry++];
            mixed.sum += c.curve.Evaluate(time) * double(m.weight);
            mixed.weight += m.weight;
        }
    }
    // Setting a property may run scripts that change this animator, so what is set was all gathered first;
    // they may also hand it a controller that makes room for more entries, so the entries are read by index.
    for (size_t k = 0; k < mixed_.size(); ++k) {
        const Mixed& x = mixed_[k];
        if (!Bound(*x.clip, x.curve).Set(float(x.sum / x.weight))) {
            const CurveBinding& b = x.clip->curves[x.curve].binding;
            WarnUnbound(dominant ? dominant->name : "", b.path + "/" + b.component + "." + b.property);
        }
    }
    if (const AnimationClip* clip = dominant) {
        ClipBindings& bound = BindingsOf(*clip);
        for (size_t i = 0; i < clip->spriteCurves.size(); ++i) {
            const SpriteCurve& c = clip->spriteCurves[i];
            Ref<SpriteRenderer>& renderer = bound.sprites[i];
            if (!renderer) {
                GameObject* target = FindAnimatedObject(*gameObject(), c.path);
                renderer = target ? target->GetComponent<SpriteRenderer>() : nullptr;
            }
            if (SpriteRenderer* r = renderer) {
                const std::shared_ptr<Sprite>& sprite = c.Evaluate(clipTime(*clip));
                if (r->sprite != sprite) r->sprite = sprite;
            } else {
                WarnUnbound(clip->name, c.path + "/SpriteRenderer.sprite");
            }
        }
    }
}

Animator::ClipBindings& Animator::FindBindings(const AnimationClip& clip) {
    auto entry = std::find_if(bindings_.begin(), bindings_.end(), [&](const ClipBindings& b) { return b.clip == &clip; });
    if (entry == bindings_.end())
        entry = bindings_.insert(bindings_.end(), ClipBindings{&clip, std::vector<AnimatedProperty>(clip.curves.size()),
                                                               std::vector<Ref<SpriteRenderer>>(clip.spriteCurves.size())});
    recentBindings_ = size_t(entry - bindings_.begin());
    return *entry;
}

void Animator::Rebind(AnimatedProperty& property, const CurveBinding& binding) {
    property = AnimatedProperty::Bind(*gameObject(), binding);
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
