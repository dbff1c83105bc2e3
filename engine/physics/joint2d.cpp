/*
 * Keeps a Box2D joint in step with its component. Enabling registers it with the physics, whose
 * SyncTransforms calls Build; property changes destroy the joint and sync again.
 */
#include "engine/physics/joint2d.hpp"

#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include "engine/core/registry.hpp"
#include "engine/physics/physics2d.hpp"

namespace engine {

AMBRIX_COMPONENT(Joint2D);

void Joint2D::Fields(FieldVisitor& f) {
    f("connectedBody", connectedBody_);
    f("enableCollision", enableCollision_);
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    Rebuild();
}

void Joint2D::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Rebuild();
}

void Joint2D::OnEnable() {
    physics_ = &Physics2D::Current();
    physics_->Add(this);
    physics_->SyncTransforms();  // builds it, from bodies that agree with their transforms
}

void Joint2D::OnDisable() {
    if (!physics_) return;
    // The joint goes first, since DestroyJoint still needs physics_.
    DestroyJoint();
    physics_->Remove(this);
    physics_ = nullptr;
}

void Joint2D::Build() {
    if (joint_ || !physics_) return;
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    if (!own || !own->body()) return;
    b2Body* other = physics_->ground();
    if (Rigidbody2D* connected = connectedBody_.Get()) {
        // Giving up here is not final: each sync calls Build again, so the joint appears once the
        // other body exists.
        if (connected == own || !connected->body()) return;
        other = connected->body();
    }
    joint_ = Create(own->body(), other);
    // Physics2D's destruction listener reads this pointer to call Forget on the right component.
    joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

void Joint2D::Rebuild() {
    if (!physics_) return;
    DestroyJoint();
    physics_->SyncTransforms();
}

void Joint2D::DestroyJoint() {
    if (joint_) physics_->box2d().DestroyJoint(joint_);
    joint_ = nullptr;
}

}  // namespace engine
