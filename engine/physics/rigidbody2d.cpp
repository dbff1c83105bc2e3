/*
 * Ties a Box2D body to its object's transform. Enabling creates the body from the current pose and
 * takes over colliders below it; disabling saves the velocities and hands the colliders on. Each
 * step runs BeginStep, the solver, EndStep and AgreeWithTransforms in that order. The synced
 * version, position and angle record what body and transform last agreed on, so script moves can
 * be told from the body's own. Setters keep their value in a field too, so settings survive while
 * there is no body.
 */
#include "engine/physics/rigidbody2d.hpp"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/box2d_bridge.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"

namespace engine {
namespace {

// Indexed by int(bodyType_), so the order must follow the enumerators of RigidbodyType2D.
constexpr b2BodyType kBox2DTypes[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
constexpr float kMinimumMass = 0.0001f;

}  // namespace

AMBRIX_COMPONENT(Rigidbody2D);

void Rigidbody2D::Fields(FieldVisitor& f) {
    f("bodyType", bodyType_);
    f("mass", mass_);
    f("drag", drag_);
    f("angularDrag", angularDrag_);
    f("gravityScale", gravityScale_);
    f("freezeRotation", freezeRotation_);
}

void Rigidbody2D::OnEnable() {
    physics_ = &Physics2D::Current();
    Pose2D pose = PoseOf(*transform());
    b2BodyDef def;
    def.type = kBox2DTypes[int(bodyType_)];
    def.position = pose.position;
    def.angle = pose.angle;
    // Velocities saved by OnDisable, or set while there was no body, take effect here.
    if (bodyType_ != RigidbodyType2D::Static) {
        def.linearVelocity = ToB2(velocity_);
        def.angularVelocity = angularVelocity_ * Mathf::Deg2Rad;
    }
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = physics_->box2d().CreateBody(&def);
    // OnDisable takes this watch back with -1; the two must stay paired.
    transform()->Watch(Physics2D::kMovesWithBody, 1);
    // The body was just made from this pose, so the two count as agreeing from the start.
    syncedVersion_ = transform()->version();
    syncedPosition_ = ToVector2(pose.position);
    syncedAngle_ = pose.angle;
    physics_->Add(this);
    // Colliders below that were static, or on a body further up, now belong to this one.
    for (Collider2D* collider : GetComponentsInChildren<Collider2D>())
        if (collider->inSimulation() && collider->rigidbody_ != this && collider->FindBody() == this) {
            collider->Detach();
            collider->Attach();
        }
    // Comes after the colliders have moved over, because their fixtures decide how the mass is
    // spread.
    UpdateMass();
}

void Rigidbody2D::OnDisable() {
    if (!body_) return;
    // Read while the body still exists; without one the getters return these very fields.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    hasMove_ = hasTurn_ = false;
    // A copy, because Detach erases from colliders_ and the list is needed again once the body is
    // gone.
    std::vector<Collider2D*> attached = colliders_;
    for (Collider2D* collider : attached) collider->Detach();
    physics_->Remove(this);
    transform()->Watch(Physics2D::kMovesWithBody, -1);
    // Box2D reports each joint it destroys to the listener, which makes the Joint2D forget it.
    physics_->box2d().DestroyBody(body_);  // its joints go with it
    body_ = nullptr;
    // Only this component went away: its colliders join the next body up, or stand alone.
    for (Collider2D* collider : attached)
        if (collider->inSimulation() && collider->isActiveAndEnabled() && !collider->gameObject()->IsDestroyed())
            collider->Attach();
    physics_ = nullptr;
}

void Rigidbody2D::Attach(Collider2D* collider) { colliders_.push_back(collider); }

void Rigidbody2D::Detach(Collider2D* collider) { std::erase(colliders_, collider); }

void Rigidbody2D::UpdateMass() {
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    // Example: solid shapes of area 2 and 1 with mass_ 6 get density 6 / 3 = 2, so they weigh 4
    // and 2.
    float area = 0;
    for (b2Fixture* fixture = body_->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        // Triggers carry no weight, so they are left out of the area and get density 0 below.
        if (fixture->IsSensor()) continue;
        b2MassData unit;
        // At density 1 the mass of a shape equals its area.
        fixture->GetShape()->ComputeMass(&unit, 1.0f);
        area += unit.mass;
    }
    if (area > 0) {
        // The mass is the body's own setting; the shapes only spread it out.
        for (b2Fixture* fixture = body_->GetFixtureList(); fixture; fixture = fixture->GetNext())
            fixture->SetDensity(fixture->IsSensor() ? 0.0f : mass_ / area);
        // SetDensity alone does not change the body's mass; this call makes the new densities
        // count.
        body_->ResetMassData();
    } else {
        // Without solid area there is no density to work with, so the whole mass sits at the
        // body's origin. Zero inertia means torque cannot turn it.
        b2MassData point;
        point.mass = mass_;
        point.center.SetZero();
        point.I = 0;
        body_->SetMassData(&point);
    }
}

// Transform to body: the pose is imposed and recorded as agreed, while the velocities stay as they
// are. WritePose goes the other way.
void Rigidbody2D::Teleport() {
    const Transform& t = *gameObject()->transform();
    Pose2D pose = PoseOf(t);
    body_->SetTransform(pose.position, pose.angle);
    syncedVersion_ = t.version();
    syncedPosition_ = ToVector2(pose.position);
    syncedAngle_ = pose.angle;
}

void Rigidbody2D::WritePose() {
    b2Vec2 position = body_->GetPosition();
    float angle = body_->GetAngle();
    Transform* t = gameObject()->transform();
    // An exact comparison, so a body that did not move leaves its transform and version untouched.
    // The transform keeps its own z.
    if (position.x != syncedPosition_.x || position.y != syncedPosition_.y)
        t->SetPosition(Vector3(position.x, position.y, t->position().z));
    // If 30 degrees was agreed and the body is now at 45, the transform is turned by 15.
    if (angle != syncedAngle_) {
        // Turned about z by the body's change only, so a mirrored or tilted transform stays so.
        Quaternion turn = Quaternion::AngleAxis((angle - syncedAngle_) * Mathf::Rad2Deg, Vector3::forward);
        // Normalizing keeps rounding errors from building up over many small turns.
        t->SetRotation((turn * t->rotation()).normalized());
    }
    // Read after the writes above, so that they do not pass for a script's move.
    syncedVersion_ = t->version();
    syncedPosition_ = ToVector2(position);
    syncedAngle_ = angle;
}

// Must run after EndStep of all bodies: writing one pose can raise the version of transforms below
// it that were recorded earlier.
void Rigidbody2D::AgreeWithTransforms() {
    syncedVersion_ = gameObject()->transform()->version();
    for (Collider2D* collider : colliders_) collider->syncedVersion_ = collider->gameObject()->transform()->version();
}

void Rigidbody2D::BeginStep(float dt) {
    if (hasMove_) {
        hasMove_ = false;
        // A static body has no velocity to carry it, so it is put on the target at once.
        if (bodyType_ == RigidbodyType2D::Static) {
            body_->SetTransform(ToB2(moveTarget_), body_->GetAngle());
        } else {
            // For this step only: the velocity that arrives at the target, undisturbed by gravity and drag.
            moving_ = true;
            keptVelocity_ = ToVector2(body_->GetLinearVelocity());
            body_->SetGravityScale(0);
            body_->SetLinearDamping(0);
            // Going from x = 1 to x = 2 with dt = 0.02 takes 50 m/s. Contacts can still stop a
            // dynamic body short of the target.
            body_->SetLinearVelocity(ToB2((moveTarget_ - ToVector2(body_->GetPosition())) / dt));
        }
    }
    if (hasTurn_) {
        hasTurn_ = false;
        if (bodyType_ == RigidbodyType2D::Static) {
            body_->SetTransform(body_->GetPosition(), turnTarget_);
        } else {
            turning_ = true;
            keptAngularVelocity_ = body_->GetAngularVelocity();
            body_->SetAngularDamping(0);
            // The difference is not wrapped: going from 10 to 350 degrees turns 340 forward, not
            // 20 back.
            body_->SetAngularVelocity((turnTarget_ - body_->GetAngle()) / dt);
        }
    }
    // Taken after the moves above are set up and before the solver changes it.
    stepVelocity_ = ToVector2(body_->GetLinearVelocity());
}

// Undoes what BeginStep set for one step. The kept velocities replace whatever the solver made of
// the temporary ones, so a move leaves no momentum behind.
void Rigidbody2D::EndStep() {
    if (moving_) {
        moving_ = false;
        body_->SetGravityScale(gravityScale_);
        body_->SetLinearDamping(drag_);
        body_->SetLinearVelocity(ToB2(keptVelocity_));
    }
    if (turning_) {
        turning_ = false;
        body_->SetAngularDamping(angularDrag_);
        body_->SetAngularVelocity(keptAngularVelocity_);
    }
    WritePose();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    // A body that becomes static or kinematic starts at rest, in the saved fields as well as in
    // Box2D.
    if (type != RigidbodyType2D::Dynamic) {
        velocity_ = Vector2::zero;
        angularVelocity_ = 0;
    }
    if (!body_) return;
    if (type != RigidbodyType2D::Dynamic) {
        body_->SetLinearVelocity(b2Vec2_zero);
        body_->SetAngularVelocity(0);
    }
    body_->SetType(kBox2DTypes[int(type)]);
    // UpdateMass does nothing for other types, so a mass or shape changed meanwhile is applied
    // when the body turns dynamic.
    UpdateMass();
}

Vector2 Rigidbody2D::position() const {
    if (body_) return ToVector2(body_->GetPosition());
    Vector3 p = transform()->position();
    return Vector2(p.x, p.y);
}

void Rigidbody2D::SetPosition(Vector2 position) {
    if (!body_) {
        transform()->SetPosition(Vector3(position.x, position.y, transform()->position().z));
        return;
    }
    // A pending script move is taken over first. Otherwise WritePose would record the new version
    // and a rotation set by the script would never reach the body.
    if (!Synced()) Teleport();
    body_->SetTransform(ToB2(position), body_->GetAngle());
    WritePose();
}

float Rigidbody2D::rotation() const {
    return (body_ ? body_->GetAngle() : PoseOf(*transform()).angle) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!body_) {
        Pose2D pose = PoseOf(*transform());
        // Turning by the difference, rather than setting an angle, keeps any tilt or mirroring of
        // the transform.
        Quaternion turn = Quaternion::AngleAxis(degrees - pose.angle * Mathf::Rad2Deg, Vector3::forward);
        transform()->SetRotation(turn * transform()->rotation());
        return;
    }
    // As in SetPosition, this saves a position the script set since the last sync.
    if (!Synced()) Teleport();
    body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
    WritePose();
}

Vector2 Rigidbody2D::velocity() const { return body_ ? ToVector2(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (bodyType_ == RigidbodyType2D::Static) return;
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    // With rotation frozen the request is dropped, not kept for later.
    if (bodyType_ == RigidbodyType2D::Static || freezeRotation_) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetMass(float mass) {
    // The lower bound keeps zero and negative masses out of the density sum in UpdateMass.
    mass_ = std::max(mass, kMinimumMass);
    UpdateMass();
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (freeze) angularVelocity_ = 0;
    if (!body_) return;
    body_->SetFixedRotation(freeze);
    // SetFixedRotation makes Box2D recompute the mass from the fixtures, which would lose the
    // point mass of a body without solid area.
    UpdateMass();
}

// Only stores the target; the next BeginStep uses it up, so the last call before a step wins.
void Rigidbody2D::MovePosition(Vector2 position) {
    hasMove_ = true;
    moveTarget_ = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    hasTurn_ = true;
    turnTarget_ = degrees * Mathf::Deg2Rad;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    // Forces have no effect on static and kinematic bodies, and without a body they are not
    // stored.
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    // An impulse changes the velocity at once: 4 on a mass of 2 adds 2 m/s. A force is gathered
    // and acts over the next step, so it has to be applied again for each one.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        body_->ApplyForceToCenter(ToB2(force), true);
}

}  // namespace engine
