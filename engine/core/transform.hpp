#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/matrix4x4.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/vector3.hpp"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of an object, relative to its parent. Every game object has exactly one, made
// with it and destroyed with it.
class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }

    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    Vector3 forward() const { return rotation() * Vector3::forward; }

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Keeps the world pose unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    // Direct child by name, inactive ones included; a path "a/b" walks down.
    Transform* Find(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(int(1 << 30)); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* other) const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);

    // New on every change of this transform or an ancestor, so dependants (physics bodies) can tell that a
    // script moved the object. Drawn from one count for all transforms, so a transform put in another's place
    // never shows a version the old one had.
    unsigned long version() const { return version_; }

    // Dependants that keep state made from the pose (physics bodies and colliders) count themselves here, in one
    // of kWatchKinds groups of their choosing. A change of a transform with dependants of a kind, or of one of
    // its ancestors, adds one to WatchedChanges(kind): a kind's count that has not moved means none of its
    // transforms did, so the dependants need not look at each one.
    static constexpr int kWatchKinds = 2;
    void Watch(int kind, int delta) { watchers_ += std::uint32_t(delta) << (kWatchBits * kind); }
    static unsigned long WatchedChanges(int kind) { return watchedChanges_[kind]; }

private:
    friend class GameObject;
    friend class World;
    void Changed();
    void CountWatchedChange() const;  // in every kind this transform has dependants of
    void DetachFromParent();
    void Unlink();  // leaves the parent; the caller refreshes the activity

    Vector3 localPosition_ = Vector3::zero;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    static inline unsigned long lastVersion_ = 0;
    unsigned long version_ = ++lastVersion_;
    // The dependants of each kind, kWatchBits apiece, so that Changed() tests them all at once.
    static constexpr int kWatchBits = 16;
    std::uint32_t watchers_ = 0;
    std::uint32_t Watchers(int kind) const { return (watchers_ >> (kWatchBits * kind)) & 0xFFFF; }
    static inline unsigned long watchedChanges_[kWatchKinds] = {};
};

}  // namespace engine
