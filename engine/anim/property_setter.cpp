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
namespace {

struct TransformProperty {
    const char* name;
    Vector3 (Transform::*get)() const;
    void (Transform::*set)(Vector3);
    int axis;
};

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
    switch (c) {
        case 'x': case 'r': return 0;
        case 'y': case 'g': return 1;
        case 'z': case 'b': return 2;
        case 'w': case 'a': return 3;
        default: return -1;
    }
}

// Sets one serialised field, or one channel of it, by walking the component's fields.
class FieldSetter : public FieldVisitor {
public:
    FieldSetter(std::string_view field, int channel, float value) : field_(field), channel_(channel), value_(value) {}
    bool done() const { return done_; }

    void Visit(const char* name, bool& v) override {
        if (Whole(name)) v = value_ > 0.5f;
    }
    void Visit(const char* name, int& v) override {
        if (Whole(name)) v = int(std::lround(value_));
    }
    void Visit(const char* name, float& v) override {
        if (Whole(name)) v = value_;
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
    bool Whole(const char* name) {
        if (done_ || channel_ >= 0 || field_ != name) return false;
        return done_ = true;
    }
    void Channel(const char* name, std::initializer_list<float*> channels) {
        if (done_ || channel_ < 0 || channel_ >= int(channels.size()) || field_ != name) return;
        *channels.begin()[channel_] = value_;
        done_ = true;
    }

    std::string_view field_;
    int channel_;
    float value_;
    bool done_ = false;
};

Component* FindComponent(GameObject& target, const std::string& typeName) {
    for (auto& c : target.components())
        if (!c->IsDestroyed() && c->TypeName() == typeName) return c.get();
    return nullptr;
}

bool SetField(Component& component, std::string_view property, float value) {
    const TypeInfo* info = Registry::Instance().Find(std::type_index(typeid(component)));
    if (!info || !info->fields) return false;
    std::string_view field = property;
    int channel = -1;
    if (auto dot = property.rfind('.'); dot != std::string_view::npos && dot + 2 == property.size()) {
        field = property.substr(0, dot);
        channel = ChannelIndex(property.back());
        if (channel < 0) return false;
    }
    FieldSetter setter(field, channel, value);
    info->fields(component, setter);
    return setter.done();
}

}  // namespace

GameObject* FindAnimatedObject(GameObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* found = root.transform()->Find(path);
    return found ? found->gameObject() : nullptr;
}

bool SetAnimatedValue(GameObject& target, const CurveBinding& binding, float value) {
    bool on = value > 0.5f;
    if (binding.component == "GameObject") {
        if (binding.property != "active") return false;
        if (target.activeSelf() != on) target.SetActive(on);
        return true;
    }
    if (binding.component == "Transform") {
        const TransformProperty* p = FindTransformProperty(binding.property);
        if (!p) return false;
        Transform* t = target.transform();
        Vector3 v = (t->*p->get)();
        if (Axis(v, p->axis) == value) return true;
        Axis(v, p->axis) = value;
        (t->*p->set)(v);
        return true;
    }
    Component* component = FindComponent(target, binding.component);
    if (!component) return false;
    if (binding.property == "enabled") {
        auto* behaviour = dynamic_cast<Behaviour*>(component);
        if (!behaviour) return false;
        behaviour->SetEnabled(on);
        return true;
    }
    return SetField(*component, binding.property, value);
}

bool IsKnownBuiltInProperty(const CurveBinding& binding) {
    if (binding.component == "GameObject") return binding.property == "active";
    if (binding.component == "Transform") return FindTransformProperty(binding.property) != nullptr;
    return true;
}

}  // namespace engine
