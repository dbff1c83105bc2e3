#pragma once
// A recorded animation: its length, whether it loops, the method calls it raises at given times (events) and
// the curves that drive properties of the animated object and its children.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.hpp"
#include "engine/core/method_table.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

// Calls the method of that name, with the argument, on every component of the animated object that has it.
struct AnimationEvent {
    float time = 0;  // seconds into the clip, 0..length
    std::string functionName;
    MethodArg argument;
};

// The property a curve drives, on the object at `path` below the animated one ("" is the object itself,
// "Wing/Tip" walks down by child names, inactive children included):
//   component "GameObject", property "active"
//   component "Transform", property localPosition.x|y|z, localEulerAngles.x|y|z, localScale.x|y|z
//   any other component type name, property "enabled" (a behaviour's switch), or a serialised field:
//   a number or flag by its name ("sortingOrder"), a channel of a vector or colour ("color.a", "offset.x").
struct CurveBinding {
    std::string path;
    std::string component;
    std::string property;

    bool IsSwitch() const { return property == "active" || property == "enabled"; }
    friend bool operator==(const CurveBinding&, const CurveBinding&) = default;
};

struct FloatCurve {
    CurveBinding binding;
    AnimationCurve curve;  // flags (active, enabled) hold each key: on above 0.5
};

struct SpriteKey {
    float time = 0;
    std::shared_ptr<Sprite> sprite;
};

// Swaps the sprite of a SpriteRenderer: each key holds until the next.
struct SpriteCurve {
    std::string path;
    std::vector<SpriteKey> keys;

    const std::shared_ptr<Sprite>& Evaluate(float time) const;
};

class AnimationClip : public Object {
public:
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;  // in time order
    std::vector<FloatCurve> curves;
    std::vector<SpriteCurve> spriteCurves;

    struct PassedEvent {
        const AnimationEvent* event;
        double at;  // normalised time of this pass of the event
    };
    // The events passed, in order, when playback moves from normalised time `from` to `to` (one loop is 1;
    // whole loops count up): those at from < n <= to, or from <= n when `includeFrom` (the state was just
    // entered). A looping clip raises its events once in every loop the window crosses; a clip that does not
    // loop only in its first pass.
    std::vector<PassedEvent> EventsBetween(double from, double to, bool loops, bool includeFrom) const;

    const std::string& GetName() const override { return name; }
};

}  // namespace engine
