/*
 * Maintains the tree of poses. Only the local pose is stored; world position, rotation, scale and
 * matrices are worked out by walking up the parents at each call. World-space setters convert to
 * the parent's space and go through the local setters, which end in Changed so that dependants
 * notice. SetParent relinks the tree, optionally rebuilds the local pose, and then reports a
 * change of activity to the World.
 */
#include "engine/core/transform.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {
// An axis scaled to 0 by the parent cannot be undone, so the local scale becomes 0 there rather
// than infinite or NaN.
float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }

// A turn under a mirrored parent is drawn mirrored: seen through the reflection of the parent's scale signs,
// so that a world-space turn (RotateAround) moves an object and its children as one rigid piece.
Quaternion SeenThroughMirror(Vector3 parentScale, Quaternion q) {
    // Each factor below comes out as 1 or -1, so applying the function twice gives back the
    // original turn. For a parent scale of (-1, 1, 1) handedness is -1 and the factors are 1, -1,
    // -1: a turn about z reverses, a turn about x does not.
    float sx = parentScale.x < 0 ? -1.0f : 1.0f;
    float sy = parentScale.y < 0 ? -1.0f : 1.0f;
    float sz = parentScale.z < 0 ? -1.0f : 1.0f;
    float handedness = sx * sy * sz;
    return Quaternion(handedness * sx * q.x, handedness * sy * q.y, handedness * sz * q.z, q.w);
}

// Reverses the product in rotation(): the parent's turn is taken off first, then the mirroring is
// applied again, which cancels it.
Quaternion LocalRotationUnder(const Transform* parent, Quaternion world) {
    if (!parent) return world;
    return SeenThroughMirror(parent->lossyScale(), Quaternion::Inverse(parent->rotation()) * world);
}
}  // namespace

void Transform::CountWatchedChange() const {
    // Adds 0 or 1 per kind, so several watchers of one kind on this transform still count as one
    // change.
    for (int kind = 0; kind < kWatchKinds; ++kind) watchedChanges_[kind] += Watchers(kind) != 0;
}

// Descendants get new versions too, because their world poses depend on this one. The cost
// therefore grows with the size of the subtree.
void Transform::Changed() {
    version_ = ++lastVersion_;
    if (watchers_) [[unlikely]]
        CountWatchedChange();
    for (Transform* child : children_) child->Changed();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Changed();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    Changed();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Changed();
}

Vector3 Transform::position() const {
    // The local position is a point in the parent's space, so this transform's own rotation and
    // scale play no part.
    return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * SeenThroughMirror(parent_->lossyScale(), localRotation_) : localRotation_;
}

// Multiplies axis by axis and leaves rotations out, so it is not exact when a rotated child sits
// under an unevenly scaled parent.
Vector3 Transform::lossyScale() const { return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_; }

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p);
}

void Transform::SetRotation(Quaternion q) { SetLocalRotation(LocalRotationUnder(parent_, q)); }

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachFromParent() {
    // Unlinked first, so that the activity is refreshed without the old parent.
    Unlink();
    gameObject()->RefreshActive();
}

void Transform::Unlink() {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Returning here keeps the sibling position and the version as they were.
    if (newParent == parent_) return;
    // IsChildOf counts a transform as its own child, so this refuses itself as parent too. A cycle
    // would make the walks up and down the tree endless.
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("Cannot make " + gameObject()->name + " a child of its own descendant");
        return;
    }
    // A dying object's tree is freed at the end of the frame: nothing may join it or leave it.
    for (const Transform* dying : {this, newParent})
        if (dying && dying->gameObject()->IsDestroyed()) {
            Debug::LogError("Cannot move " + gameObject()->name + " under " + (newParent ? newParent->gameObject()->name : "no parent") +
                            ": " + dying->gameObject()->name + " is being destroyed");
            return;
        }
    // The world pose and activity must be read before relinking; afterwards they would be computed
    // under the new parent.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = gameObject()->activeInHierarchy();
    Unlink();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    gameObject()->RefreshActive();
    if (worldPositionStays) {
        Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one;
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3.
        localScale_ = Vector3(SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                              SafeDivide(worldScale.z, parentScale.z));
        localRotation_ = LocalRotationUnder(newParent, worldRotation);
        localPosition_ = newParent ? newParent->worldToLocalMatrix().MultiplyPoint3x4(worldPosition) : worldPosition;
    }
    // Needed even when the local pose is kept, since the same local pose means another world pose
    // under another parent. The fields are written directly above so that the subtree is walked
    // only once.
    Changed();
    // Comes last, so the World is told when links and pose are already final.
    if (wasActive != gameObject()->activeInHierarchy()) World::Current().ActivationChanged(gameObject());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw std::out_of_range("Transform child out of bounds");
    return children_[index];
}

Transform* Transform::Find(std::string_view path) const {
    // Takes the first child whose name matches at each level and does not go back: if two children
    // are named "a" and only the second holds "b", "a/b" gives null.
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (child->gameObject()->name == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        // For "a/b" the first pass takes "a" and leaves "b"; the second finds no slash and leaves
        // nothing, which ends the loop.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // Still at the start only when the path was empty.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return int(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Removed before the index is applied, so the index counts places in the final order: in A, B,
    // C, moving A to 1 gives B, A, C. The clamp is what lets SetAsLastSibling pass a huge number.
    std::erase(siblings, this);
    index = std::clamp(index, 0, int(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    // Nothing is cached: each call rebuilds the matrices up to the root, so fetch the matrix once
    // when converting many points.
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }

Vector3 Transform::InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }

Vector3 Transform::TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

Vector3 Transform::InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

void Transform::Translate(Vector3 delta, Space relativeTo) {
    // TransformDirection turns the delta without scaling it, so distances are in world units in
    // both spaces.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion turn = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * turn);
    else
        SetRotation(turn * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // The offset from the point is turned, then the object itself by the same amount. Turning 180
    // degrees about z around (1, 0, 0) takes an object from (3, 0, 0) to (-1, 0, 0).
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

}  // namespace engine
