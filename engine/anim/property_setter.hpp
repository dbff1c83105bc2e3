#pragma once
// Writes animated values into the properties that clips bind (see CurveBinding for what can be bound).
#include <string>
#include <string_view>

#include "engine/anim/animation_clip.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class FieldVisitor;
struct TransformProperty;

// A serialised member a curve writes: a flag is on above 0.5, a whole number is rounded, a number (or one
// channel of a vector or colour) is taken as it is.
struct FieldSlot {
    enum class Kind : unsigned char { None, Flag, Whole, Number };
    Kind kind = Kind::None;
    void* at = nullptr;

    void Write(float value) const;
};

// A binding found on an animated object: the object at its path, the component of its type and the property
// are looked up once, when bound, and kept while that object and component live.
class AnimatedProperty {
public:
    // Unbound when the path names no object or the object has no such component or built-in property.
    static AnimatedProperty Bind(GameObject& root, const CurveBinding& binding);

    // The object and component found are still alive. Their Refs are asked only when some object has died
    // since they were last found alive.
    bool IsBound() const {
        unsigned long deaths = Object::Deaths();
        return aliveAt_ == deaths || Recheck(deaths);
    }
    // Sets the property to value; flags are on above 0.5, whole numbers are rounded. False when the
    // component has no such field.
    bool Set(float value) const;

private:
    // A field of a type whose fields are plain is found once and then written in place; others are found by
    // walking the fields at every write.
    enum class Kind { None, Active, Transform, Enabled, Field, FieldInPlace };

    bool Recheck(unsigned long deaths) const;

    Kind kind_ = Kind::None;
    Ref<GameObject> target_;
    Ref<Component> component_;
    const TransformProperty* transform_ = nullptr;
    void (*fields_)(Component&, FieldVisitor&) = nullptr;
    std::string_view field_;  // into the clip's binding, which the animator's controller keeps
    int channel_ = -1;        // of a vector or colour field; -1 for the whole field
    FieldSlot slot_;          // in component_, for FieldInPlace
    // What the Refs gave (and the target's transform) when last found alive, at aliveAt_ deaths; good while
    // no object has died since, as a transform replaced is destroyed too.
    mutable unsigned long aliveAt_ = ~0ul;
    mutable GameObject* liveTarget_ = nullptr;
    mutable Transform* liveTransform_ = nullptr;
    mutable Component* liveComponent_ = nullptr;
};

// The object a binding path names below root ("" is root itself); null when there is none.
GameObject* FindAnimatedObject(GameObject& root, const std::string& path);

// Whether a Transform or GameObject binding names a property those have; other components are checked
// only when animated.
bool IsKnownBuiltInProperty(const CurveBinding& binding);

}  // namespace engine
