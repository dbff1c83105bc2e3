#pragma once
// Clip and controller files of the data folder (JSON). Errors name the file and the field (DataError).
//
// Clip:
//   {"format": 1, "length": 1.0, "loop": false,
//    "events": [{"time": 0.5, "function": "StartFlying"}, {"time": 1, "function": "Say", "argument": "hi"}],
//    "curves": [{"path": "Glow", "component": "GameObject", "property": "active", "keys": [[0, 0], [0.5, 1]]},
//               {"component": "SpriteRenderer", "property": "color.a", "interpolation": "constant",
//                "keys": [[0, 1], [1, 0]]}],
//    "sprites": [{"path": "", "keys": [[0, "sprites/wing_up.json"], [0.25, "sprites/wing_down.json"]]}]}
//   An event's argument is a whole number, a number, a text or a flag; keys are [time, value] in time order;
//   "interpolation" is "linear" (the default) or "constant"; flags (active, enabled) always hold each key.
//   The bindable properties are listed with CurveBinding.
//
// Controller:
//   {"format": 1,
//    "parameters": [{"name": "Teleport", "type": "Trigger"}, {"name": "Direction", "type": "Float", "default": 0}],
//    "defaultState": "Idle",                                   optional: the first state otherwise
//    "states": [
//      {"name": "Idle", "clip": "anim/idle.json", "speed": 1, "loop": true,      speed and loop optional
//       "transitions": [{"to": "Fly", "conditions": [{"parameter": "Teleport", "mode": "If"}]}]},
//      {"name": "Fly", "blend": {"parameter": "Direction",
//                                "motions": [{"clip": "anim/fly.json", "threshold": 0}, {"clip": "anim/up.json", "threshold": 1}]},
//       "transitions": [{"to": "Idle", "exitTime": 1}]}],
//    "anyState": [{"to": "Dead", "conditions": [{"parameter": "Die", "mode": "If"}]}]}
//   Parameter types: Float, Int, Bool, Trigger. Condition modes: If and IfNot (Bool, Trigger), Greater and
//   Less (Float, Int), Equals and NotEqual (Int), the last four with a "threshold". A state plays a clip, a
//   blend, or nothing; its loop flag defaults to its (first) clip's. Blend thresholds ascend; exit times are
//   normalised (1 is the end of the first pass) and any-state transitions have none.
#include <memory>
#include <string>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/scene/data_folder.hpp"

namespace engine {

inline constexpr int kAnimationClipFormat = 1;
inline constexpr int kAnimatorControllerFormat = 1;

std::shared_ptr<AnimationClip> LoadAnimationClip(const DataFolder& data, const std::string& relative);

// The controller's clips load with it; a clip that cannot be loaded is logged as an error and its state
// plays nothing, while the rest of the controller works.
std::shared_ptr<AnimatorController> LoadAnimatorController(const DataFolder& data, const std::string& relative);

}  // namespace engine
