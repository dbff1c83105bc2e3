/*
 * Turns a curve's binding into a target that can be written repeatedly, then writes it. Bind
 * resolves the path, the component and the property in that order, and settles on a kind that
 * tells Set which route to take: an object or component switch, a Transform accessor pair, a walk
 * over the component's fields, or a write through a kept pointer. Set asks IsBound first, which
 * falls to Recheck when the death count has moved; that refreshes the raw pointers Set then uses.
 * FieldFinder serves both to locate a field while binding and to write one during a later walk.
 */
#include "engine/anim/property_setter.hpp"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "engine/core/color.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/vector4.hpp"

namespace engine {

// The accessors carry a whole vector, so axis says which of its three numbers the property stands
// for.
struct TransformProperty {
    const char* name;
    Vector3 (Transform::*get)() const;
    void (Transform::*set)(Vector3);
    int axis;
};

namespace {

constexpr TransformProperty kTransformProperties[] = {
    {"localPosition.x", &Transform::localPosition, &Transform::SetLocalPosition, 0},
    {"localPosition.y", &Transform::localPosition, &Transform::SetLocalPosition, 1},
    {"localPosition.z", &Transform::localPosition, &Transform::SetLocalPosition, 2},
    {"localEulerAngles.x", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, 0},
    {"localEulerAngles.y", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, 1},
    {"localEulerAngles.z", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, 2},
    {"localScale.x", &Transform::localScale, &Transform::SetLocalScale, 0},
    {"localScale.y", &Transform::localScale, &Transform::SetLocalScale, 1},
    {"localScale.z", &Transform::localScale, &Transform::SetLocalScale, 2},
};

const TransformProperty* FindTransformProperty(std::string_view name) {
    for (const TransformProperty& p : kTransformProperties)
        if (name == p.name) return &p;
    return nullptr;
}

float& Axis(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Channel letters of vectors and colours, by position.
int ChannelIndex(char c) {
    // The letter alone decides the index, so "color.x" reaches the same channel as "color.r". An
    // unknown letter gives -1, which leaves the binding without a kind in Bind.
    switch (c) {
        case 'x': case 'r': return 0;
        case 'y': case 'g': return 1;
        case 'z': case 'b': return 2;
        case 'w': case 'a': return 3;
        default: return -1;
    }
}

// Finds one serialised field, or one channel of it, by walking the component's fields. Given a value, it
// writes it on finding, while the walk still runs, as an owner may apply a visited copy afterwards.
class FieldFinder : public FieldVisitor {
public:
    // A null value only looks the field up; otherwise value must stay valid for the whole walk.
    FieldFinder(std::string_view field, int channel, const float* value)
        : field_(field), channel_(channel), value_(value) {}
    const FieldSlot& found() const { return found_; }

    void Visit(const char* name, bool& v) override {
        if (Whole(name)) Found({FieldSlot::Kind::Flag, &v});
    }
    void Visit(const char* name, int& v) override {
        if (Whole(name)) Found({FieldSlot::Kind::Whole, &v});
    }
    void Visit(const char* name, float& v) override {
        if (Whole(name)) Found({FieldSlot::Kind::Number, &v});
    }
    void Visit(const char*, std::string&) override {}
    void Visit(const char* name, Vector2& v) override { Channel(name, {&v.x, &v.y}); }
    void Visit(const char* name, Vector3& v) override { Channel(name, {&v.x, &v.y, &v.z}); }
    void Visit(const char* name, Vector4& v) override { Channel(name, {&v.x, &v.y, &v.z, &v.w}); }
    void Visit(const char*, Quaternion&) override {}
    void Visit(const char* name, Color& v) override { Channel(name, {&v.r, &v.g, &v.b, &v.a}); }
    void VisitEnum(const char*, int&, std::span<const EnumName>) override {}
    void VisitRef(const char*, RefSlot) override {}
    void VisitAsset(const char*, AssetSlot) override {}
    void VisitArray(const char*, ArraySlot) override {}
    void VisitStruct(const char*, StructSlot) override {}

private:
    bool done() const { return found_.kind != FieldSlot::Kind::None; }
    // The first match wins. A channel asked of a plain number does not match, nor does a vector
    // named without a channel.
    bool Whole(const char* name) const { return !done() && channel_ < 0 && field_ == name; }
    void Channel(const char* name, std::initializer_list<float*> channels) {
        // The size check rejects a channel the type lacks, such as z (2) on a Vector2, which has
        // two.
        if (done() || channel_ < 0 || channel_ >= int(channels.size()) || field_ != name) return;
        Found({FieldSlot::Kind::Number, channels.begin()[channel_]});
    }
    void Found(FieldSlot slot) {
        found_ = slot;
        if (value_) found_.Write(*value_);
    }

    std::string_view field_;
    int channel_;
    const float* value_;
    FieldSlot found_;
};

Component* FindComponent(GameObject& target, const std::string& typeName) {
    // Names are compared exactly and the first live match is taken, so a second component of the
    // same type on the object cannot be reached.
    for (auto& c : target.components())
        if (!c->IsDestroyed() && c->TypeName() == typeName) return c.get();
    return nullptr;
}

}  // namespace

GameObject* FindAnimatedObject(GameObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* found = root.transform()->Find(path);
    return found ? found->gameObject() : nullptr;
}

AnimatedProperty AnimatedProperty::Bind(GameObject& root, const CurveBinding& binding) {
    AnimatedProperty bound;
    GameObject* target = FindAnimatedObject(root, binding.path);
    if (!target) return bound;
    if (binding.component == "GameObject") {
        if (binding.property == "active") bound.kind_ = Kind::Active;
    } else if (binding.component == "Transform") {
        bound.transform_ = FindTransformProperty(binding.property);
        if (bound.transform_) bound.kind_ = Kind::Transform;
    } else if (Component* component = FindComponent(*target, binding.component)) {
        bound.component_ = component;
        if (binding.property == "enabled") {
            // A component that is no Behaviour stays without a kind: "enabled" is never looked up
            // as an ordinary field.
            if (dynamic_cast<Behaviour*>(component)) bound.kind_ = Kind::Enabled;
        } else if (const TypeInfo* info = Registry::Instance().Find(std::type_index(typeid(*component)));
                   info && info->fields) {
            std::string_view property = binding.property;
            bound.field_ = property;
            // Only a dot followed by a single last character splits off a channel. "color.r" has
            // its dot at 5 and size 7, giving field "color" and channel 0; "offset.xy" stays
            // whole.
            if (auto dot = property.rfind('.'); dot != std::string_view::npos && dot + 2 == property.size()) {
                bound.field_ = property.substr(0, dot);
                bound.channel_ = ChannelIndex(property.back());
            }
            bound.fields_ = info->fields;
            // Still false after a split whose letter was unknown, because field_ was shortened
            // while channel_ stayed -1.
            if (bound.channel_ >= 0 || bound.field_ == property) bound.kind_ = Kind::Field;
            if (bound.kind_ == Kind::Field && info->plainFields) {
                // If this lookup finds nothing, the kind stays Field, so the property counts as
                // bound and Set walks the fields each time and returns false.
                FieldFinder finder(bound.field_, bound.channel_, nullptr);
                info->fields(*component, finder);
                bound.slot_ = finder.found();
                if (bound.slot_.kind != FieldSlot::Kind::None) bound.kind_ = Kind::FieldInPlace;
            }
        }
    }
    bound.target_ = target;
    return bound;
}

// A new binding comes here on its first check too, as aliveAt_ starts at the largest value.
// Failure leaves aliveAt_ as it was.
bool AnimatedProperty::Recheck(unsigned long deaths) const {
    GameObject* target = target_.Get();
    Component* component = component_.Get();
    if (kind_ == Kind::None || !target) return false;
    // Active and Transform bindings never fill component_, so an empty one is no failure for them.
    if (kind_ != Kind::Active && kind_ != Kind::Transform && !component) return false;
    liveTarget_ = target;
    liveTransform_ = target->transform();
    liveComponent_ = component;
    aliveAt_ = deaths;
    return true;
}

bool AnimatedProperty::Set(float value) const {
    if (!IsBound()) return false;
    bool on = value > 0.5f;
    switch (kind_) {
        case Kind::None: return false;
        case Kind::Active:
            if (liveTarget_->activeSelf() != on) liveTarget_->SetActive(on);
            return true;
        case Kind::Transform: {
            Transform* t = liveTransform_;
            Vector3 v = (t->*transform_->get)();
            // An unchanged value skips the setter. Otherwise the vector just read is written back
            // with one axis replaced: position (1, 2, 3) with y set to 5 becomes (1, 5, 3).
            if (Axis(v, transform_->axis) == value) return true;
            Axis(v, transform_->axis) = value;
            (t->*transform_->set)(v);
            return true;
        }
        case Kind::Enabled:
            // Switching may run scripts that hand the animator another controller, which frees this binding.
            static_cast<Behaviour*>(liveComponent_)->SetEnabled(on);
            return true;
        case Kind::Field: {
            FieldFinder setter(field_, channel_, &value);
            fields_(*liveComponent_, setter);
            return setter.found().kind != FieldSlot::Kind::None;
        }
        case Kind::FieldInPlace:
            // The slot points into the component itself, so it may be written only after the
            // IsBound check above.
            slot_.Write(value);
            return true;
    }
    return false;
}

void FieldSlot::Write(float value) const {
    switch (kind) {
        case Kind::None: return;
        case Kind::Flag: *static_cast<bool*>(at) = value > 0.5f; return;
        // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        case Kind::Whole: *static_cast<int*>(at) = int(std::lround(value)); return;
        case Kind::Number: *static_cast<float*>(at) = value; return;
    }
}

// Accepts the same built-in names as Bind, so a property added there for GameObject must be added
// here too; Transform names come from the shared table.
bool IsKnownBuiltInProperty(const CurveBinding& binding) {
    if (binding.component == "GameObject") return binding.property == "active";
    if (binding.component == "Transform") return FindTransformProperty(binding.property) != nullptr;
    return true;
}

}  // namespace engine
