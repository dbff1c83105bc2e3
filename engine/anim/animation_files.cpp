/*
 * Turns clip and controller documents into the objects the Animator plays, checking values as they
 * are read. A Read function handles one kind of JSON object through its JsonField, whose Fail ends
 * the load with the place of the error. For a controller the order matters: parameters first, then
 * the names of all states, then the contents of the states and their transitions, because names
 * become indices into those lists. A mistake in the file itself ends its load, while a clip or
 * sprite it refers to that raises a DataError is logged and left null.
 */
#include "engine/anim/animation_files.hpp"

#include <algorithm>
#include <map>

#include "engine/anim/property_setter.hpp"
#include "engine/core/debug.hpp"
#include "engine/render/json_field.hpp"
#include "engine/scene/asset_registry.hpp"

namespace engine {
namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

struct ParameterTypeName {
    const char* name;
    Type type;
};
constexpr ParameterTypeName kParameterTypes[] = {
    {"Float", Type::Float}, {"Int", Type::Int}, {"Bool", Type::Bool}, {"Trigger", Type::Trigger}};

// What a condition mode demands: the parameter types it can test and whether it compares with a
// threshold. ReadCondition takes its checks from this table, so a new mode needs a row here as
// well as a case in Animator::Holds.
struct ModeRule {
    const char* name;
    Mode mode;
    std::initializer_list<Type> types;
    bool threshold;
};
const ModeRule kModeRules[] = {
    {"If", Mode::If, {Type::Bool, Type::Trigger}, false},
    {"IfNot", Mode::IfNot, {Type::Bool, Type::Trigger}, false},
    {"Greater", Mode::Greater, {Type::Float, Type::Int}, true},
    {"Less", Mode::Less, {Type::Float, Type::Int}, true},
    {"Equals", Mode::Equals, {Type::Int}, true},
    {"NotEqual", Mode::NotEqual, {Type::Int}, true},
};

float NotNegative(const JsonField& field) {
    float value = field.Float();
    // The negated comparison refuses NaN too, which value < 0 would let through.
    if (!(value >= 0)) field.Fail("must be 0 or more");
    return value;
}

std::string NonEmpty(const JsonField& field) {
    std::string text = field.String();
    if (text.empty()) field.Fail("must not be empty");
    return text;
}

// The JSON type alone picks the argument's type, so 1 gives an int and 1.0 a float. The whole
// number test has to come first, because is_number is true for whole numbers as well.
MethodArg ReadArgument(const JsonField& field) {
    const auto& v = field.json();
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>();
    field.Fail("expected a whole number, a number, a text or true or false");
}

// The [time, value] keys of a curve in time order; `read` makes a key of a time and a value.
template <class Key, class Read>
std::vector<Key> ReadKeys(const JsonField& curve, const std::string& shape, Read read) {
    std::vector<Key> keys;
    for (const JsonField& key : curve.Items("keys")) {
        const auto& v = key.json();
        if (!v.is_array() || v.size() != 2 || !v[0].is_number()) key.Fail("expected " + shape);
        float time = v[0].get<float>();
        if (time < 0) key.Fail("the time must be 0 or more");
        // Equal times pass, since two keys at one time make a jump: with [0, 0], [1, 5], [1, 9] a
        // linear curve climbs towards 5 and is 9 from time 1 on. Times that go back are refused
        // rather than sorted, as AnimationCurve::Evaluate searches the keys by halves and needs
        // them ordered.
        if (!keys.empty() && time < keys.back().time) key.Fail("keys must be in time order");
        keys.push_back(read(time, v[1], key));
    }
    if (keys.empty()) curve["keys"].Fail("a curve needs at least one key");
    return keys;
}

FloatCurve ReadCurve(const JsonField& field) {
    FloatCurve c;
    c.binding.path = field.String("path", "");
    c.binding.component = NonEmpty(field["component"]);
    c.binding.property = NonEmpty(field["property"]);
    if (!IsKnownBuiltInProperty(c.binding))
        field["property"].Fail(c.binding.component + " has no animated property \"" + c.binding.property + "\"");
    if (field.Has("interpolation")) {
        std::string kind = field["interpolation"].String();
        if (kind != "linear" && kind != "constant") field["interpolation"].Fail("expected \"linear\" or \"constant\"");
        if (kind == "constant") c.curve.interpolation = CurveInterpolation::Constant;
    }
    // This comes after the file's own choice and overrides it. With the keys [0, 0] and [1, 1], a
    // linear curve would cross 0.5 and switch the object on halfway, where the held one waits for
    // time 1.
    if (c.binding.IsSwitch()) c.curve.interpolation = CurveInterpolation::Constant;
    c.curve.keys = ReadKeys<Keyframe>(field, "[time, value]", [](float time, const nlohmann::json& value, const JsonField& key) {
        if (!value.is_number()) key.Fail("expected [time, value]");
        return Keyframe{time, value.get<float>()};
    });
    return c;
}

// Sprites are shared assets; a file that cannot be loaded is reported once per clip and leaves its keys without a
// sprite.
SpriteCurve ReadSpriteCurve(const DataFolder& data, const JsonField& field,
                            std::map<std::string, std::shared_ptr<Sprite>>& loaded) {
    SpriteCurve c;
    c.path = field.String("path", "");
    c.keys = ReadKeys<SpriteKey>(field, "[time, \"sprite path\"]", [&](float time, const nlohmann::json& value, const JsonField& key) {
        if (!value.is_string()) key.Fail("expected [time, \"sprite path\"]");
        // The path gets its empty entry before the load is tried. If the load fails the entry
        // stays null, and later keys with the same path find it there, so they neither load nor
        // report again. The map is shared by all sprite curves of one clip.
        auto [it, fresh] = loaded.try_emplace(value.get<std::string>());
        if (fresh) {
            try {
                it->second = AssetRegistry::Instance().Load<Sprite>(data, it->first);
            } catch (const DataError& e) {
                Debug::LogError(key.Describe(std::string("the sprite is left empty: ") + e.what()));
            }
        }
        return SpriteKey{time, it->second};
    });
    return c;
}

Type ReadParameterType(const JsonField& field) {
    std::string name = field.String();
    // The match is exact, case included: "float" is refused.
    for (const auto& t : kParameterTypes)
        if (name == t.name) return t.type;
    field.Fail("unknown parameter type \"" + name + "\" (Float, Int, Bool or Trigger)");
}

AnimatorControllerParameter ReadParameter(const JsonField& field) {
    AnimatorControllerParameter p;
    p.name = NonEmpty(field["name"]);
    p.type = ReadParameterType(field["type"]);
    if (field.Has("default")) {
        // The default goes to the member for the parameter's own type, the same one
        // Animator::SetController reads for that type; the other members keep their initial
        // values.
        JsonField value = field["default"];
        if (p.type == Type::Float) p.defaultFloat = value.Float();
        if (p.type == Type::Int) p.defaultInt = value.Int();
        if (p.type == Type::Bool) p.defaultBool = value.Bool();
        if (p.type == Type::Trigger) value.Fail("a trigger has no default; it starts reset");
    }
    return p;
}

// The state of one controller load, used for a single Read. It keeps references to the folder and
// the file name, so both must outlive it, and the map of clips lets several states share one
// loaded clip.
class ControllerReader {
public:
    ControllerReader(const DataFolder& data, const std::string& file) : data_(data), file_(file) {}

    std::shared_ptr<AnimatorController> Read() {
        nlohmann::json document = data_.ReadJson(file_, kAnimatorControllerFormat);
        JsonField root(file_, document);
        auto c = std::make_shared<AnimatorController>();
        // Parameter, ReadState and ReadTransition look names up through this plain pointer, so it
        // must be set before any of them runs. Ownership stays with the shared pointer.
        controller_ = c.get();
        c->name = std::filesystem::path(file_).stem().string();
        for (const JsonField& field : root.Items("parameters", false)) {
            AnimatorControllerParameter p = ReadParameter(field);
            if (c->FindParameter(p.name) >= 0) field["name"].Fail("a second parameter named \"" + p.name + "\"");
            c->parameters.push_back(p);
        }
        std::vector<JsonField> states = root.Items("states");
        if (states.empty()) root["states"].Fail("a controller needs at least one state");
        // The first pass only creates the named states, so that a transition can lead to a state
        // further down the file. With Idle at 0 and Fly at 1, "to": "Fly" inside Idle resolves to
        // 1 although Fly has not been read yet. The list must also stop growing before the second
        // pass, which hands out references to its elements.
        for (const JsonField& field : states) {
            std::string name = NonEmpty(field["name"]);
            if (c->FindState(name) >= 0) field["name"].Fail("a second state named \"" + name + "\"");
            c->states.push_back({});
            c->states.back().name = name;
        }
        for (size_t i = 0; i < states.size(); ++i) ReadState(states[i], c->states[i]);
        for (const JsonField& field : root.Items("anyState", false)) {
            // Refused here because ReadTransition, which serves both kinds of transition, would
            // accept it.
            if (field.Has("exitTime")) field["exitTime"].Fail("any-state transitions have no exit time");
            c->anyStateTransitions.push_back(ReadTransition(field));
        }
        if (root.Has("defaultState")) {
            c->defaultState = c->FindState(root["defaultState"].String());
            if (c->defaultState < 0) root["defaultState"].Fail("no state named \"" + root["defaultState"].String() + "\"");
        }
        return c;
    }

private:
    int Parameter(const JsonField& field) const {
        int index = controller_->FindParameter(field.String());
        if (index < 0) field.Fail("no parameter named \"" + field.String() + "\"");
        return index;
    }

    std::shared_ptr<const AnimationClip> Clip(const JsonField& field) {
        std::string path = field.String();
        // As with sprites, a failed path keeps its null entry, so a clip used by several states is
        // tried and reported once. The error names the first field that asked for it.
        auto [it, fresh] = clips_.try_emplace(path);
        if (fresh) {
            try {
                it->second = LoadAnimationClip(data_, path);
            } catch (const DataError& e) {
                Debug::LogError(field.Describe(std::string("the state plays nothing: ") + e.what()));
            }
        }
        return it->second;
    }

    void ReadState(const JsonField& field, AnimatorState& state) {
        if (field.Has("clip") && field.Has("blend")) field.Fail("a state plays a clip or a blend, not both");
        // The clip that supplies the loop flag when the state gives none. It stays null when the
        // state plays nothing or its first clip failed to load, and the state then does not loop.
        const AnimationClip* first = nullptr;
        if (field.Has("clip")) {
            state.clip = Clip(field["clip"]);
            first = state.clip.get();
        }
        if (field.Has("blend")) {
            JsonField blend = field["blend"];
            state.blendParameter = Parameter(blend["parameter"]);
            if (controller_->parameters[size_t(state.blendParameter)].type != Type::Float)
                blend["parameter"].Fail("a blend needs a Float parameter");
            for (const JsonField& m : blend.Items("motions")) {
                BlendMotion motion{Clip(m["clip"]), m["threshold"].Float()};
                // Equal thresholds are refused as well: 0, 0.5, 0.5 fails at the third motion. A
                // motion whose clip failed to load still takes its place in the list, with its
                // threshold.
                if (!state.blend.empty() && motion.threshold <= state.blend.back().threshold)
                    m["threshold"].Fail("thresholds must ascend");
                state.blend.push_back(motion);
            }
            if (state.blend.empty()) blend["motions"].Fail("a blend needs at least one motion");
            first = state.blend.front().clip.get();
        }
        // Zero is allowed and holds the state's time still. A negative speed is refused, as
        // Animator::Update moves the time only for speeds above zero.
        state.speed = field.Has("speed") ? NotNegative(field["speed"]) : 1.0f;
        state.loop = field.Has("loop") ? field["loop"].Bool() : first && first->loop;
        for (const JsonField& t : field.Items("transitions", false)) state.transitions.push_back(ReadTransition(t));
    }

    // Needs the names of all states in place. With neither an exit time nor conditions, the
    // transition holds as soon as the animator tests it. Exit times above 1 are valid: 2.5 waits
    // for the middle of the third pass.
    AnimatorStateTransition ReadTransition(const JsonField& field) const {
        AnimatorStateTransition t;
        JsonField to = field["to"];
        t.destination = controller_->FindState(to.String());
        if (t.destination < 0) to.Fail("no state named \"" + to.String() + "\"");
        if (field.Has("exitTime")) {
            t.hasExitTime = true;
            t.exitTime = NotNegative(field["exitTime"]);
        }
        for (const JsonField& c : field.Items("conditions", false)) t.conditions.push_back(ReadCondition(c));
        return t;
    }

    AnimatorCondition ReadCondition(const JsonField& field) const {
        AnimatorCondition c;
        c.parameter = Parameter(field["parameter"]);
        // The parameter's type is needed before the mode can be judged: "Equals" suits an Int but
        // is refused for a Float.
        Type type = controller_->parameters[size_t(c.parameter)].type;
        JsonField mode = field["mode"];
        auto rule = std::find_if(std::begin(kModeRules), std::end(kModeRules), [&](const ModeRule& r) { return mode.String() == r.name; });
        if (rule == std::end(kModeRules)) mode.Fail("unknown mode \"" + mode.String() + "\"");
        if (std::find(rule->types.begin(), rule->types.end(), type) == rule->types.end())
            mode.Fail(std::string("the mode ") + rule->name + " does not suit the parameter's type");
        c.mode = rule->mode;
        // A threshold given with If or IfNot is not read, so it has no effect and raises no error.
        if (rule->threshold) c.threshold = field["threshold"].Float();
        return c;
    }

    const DataFolder& data_;
    const std::string& file_;
    AnimatorController* controller_ = nullptr;
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
};

}  // namespace

std::shared_ptr<AnimationClip> LoadAnimationClip(const DataFolder& data, const std::string& relative) {
    nlohmann::json document = data.ReadJson(relative, kAnimationClipFormat);
    JsonField root(relative, document);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::filesystem::path(relative).stem().string();
    clip->length = NotNegative(root["length"]);
    clip->loop = root.Bool("loop", false);
    for (const JsonField& field : root.Items("events", false)) {
        AnimationEvent e;
        e.time = NotNegative(field["time"]);
        // An event exactly at the end is allowed. EventsBetween divides the time by the length,
        // and this limit keeps the result within 0 to 1, so an event stays in its own pass. A clip
        // of length 0 can have events at time 0 only.
        if (e.time > clip->length) field["time"].Fail("beyond the clip's length");
        e.functionName = NonEmpty(field["function"]);
        if (field.Has("argument")) e.argument = ReadArgument(field["argument"]);
        clip->events.push_back(std::move(e));
    }
    // Unlike curve keys, events may stand in any order in the file. EventsBetween returns them in
    // list order, so they are sorted here, and the stable sort keeps events at the same time in
    // the order of the file.
    std::stable_sort(clip->events.begin(), clip->events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    for (const JsonField& field : root.Items("curves", false)) clip->curves.push_back(ReadCurve(field));
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    for (const JsonField& field : root.Items("sprites", false)) clip->spriteCurves.push_back(ReadSpriteCurve(data, field, sprites));
    return clip;
}

std::shared_ptr<AnimatorController> LoadAnimatorController(const DataFolder& data, const std::string& relative) {
    // The reader's references to both arguments stay valid because it lives only for this
    // statement.
    return ControllerReader(data, relative).Read();
}

// The variable exists for the call in its initialiser, which makes the loader known to the
// registry during static initialisation. Clips are not registered here; ControllerReader::Clip
// calls their loader directly.
[[maybe_unused]] const bool registered =
    AssetRegistry::Instance().Register<AnimatorController>("AnimatorController", LoadAnimatorController);

}  // namespace engine
