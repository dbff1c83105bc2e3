#pragma once
// Copies of a live object tree or of a prefab. Every object of the tree is copied with its tag, layer, active
// flag, transform and components; the components' serialised fields are copied through the field visitor, and
// references to objects and components inside the copied tree are remapped to their copies (references to
// anything outside stay as they are). The copy's components get Awake and OnEnable at once, Start before their
// first update. The copy's root is named after the original with "(Clone)" appended.
#include "engine/core/math.hpp"

namespace engine {

class GameObject;
class Prefab;
class Transform;

// A root object with the original's world position and rotation.
GameObject* Instantiate(const GameObject* original);
// A child of `parent` with the original's local position, rotation and scale.
GameObject* Instantiate(const GameObject* original, Transform* parent);
// At that world position and rotation, under `parent` when one is given.
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

GameObject* Instantiate(const Prefab& prefab);
GameObject* Instantiate(const Prefab& prefab, Transform* parent);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

}  // namespace engine
