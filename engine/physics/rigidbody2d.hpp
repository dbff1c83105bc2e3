#pragma once
// A body of the 2D physics: the colliders on its object and below it (up to the next body) move with it.
// The body reads its object's transform when a script moved it (a teleport at the next step) and writes its
// pose back after every step. Units: metres, degrees, seconds, kilograms.
#include <span>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/vector2.hpp"

class b2Body;

namespace engine {

class Collider2D;
class Physics2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
inline constexpr EnumName kRigidbodyType2DNames[] = {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}};
inline std::span<const EnumName> EnumNames(RigidbodyType2D) { return kRigidbodyType2DNames; }

enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    // Switching to kinematic stops the body: a kinematic body moves only by a velocity given to it later, by
    // MovePosition/MoveRotation or by its transform. Switching back to dynamic keeps whatever velocity it has.
    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    // The body's pose: a transform write shows here from the next step on. Setting it moves the body and its
    // transform at once, without the solver.
    Vector2 position() const;
    void SetPosition(Vector2 position);
    float rotation() const;  // degrees, counter-clockwise
    void SetRotation(float degrees);

    Vector2 velocity() const;  // m/s
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const;  // degrees/s, counter-clockwise; stays 0 while rotation is frozen
    void SetAngularVelocity(float degreesPerSecond);

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float mass() const { return mass_; }  // kg, whatever the colliders' sizes
    void SetMass(float mass);
    float drag() const { return drag_; }  // linear damping, 1/s
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // Moves the body to the point during the next step: the solver carries it there, so a dynamic body meets
    // what is in the way (stopped or sliding) instead of passing through. The body's own velocity is kept. A
    // step covers at most 2 m and 90 degrees (Box2D's speed limits); a static body is simply put there.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);
    // Force in newtons, or an impulse in N·s, at the centre of mass.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

    void Fields(FieldVisitor& f);
    void OnEnable() override;
    void OnDisable() override;

    // For the physics: the Box2D body while the object is active, else null; the velocity as the last step
    // began, for collision messages.
    b2Body* body() const { return body_; }
    Vector2 stepVelocity() const { return stepVelocity_; }

private:
    friend class Collider2D;
    friend class ContactTracker;
    friend class Physics2D;

    // Whether the transform is as the body last left it or read it.
    bool Synced() const { return gameObject()->transform()->version() == syncedVersion_; }
    void Teleport();
    void BeginStep(float dt);
    void EndStep();
    void WritePose();
    // Takes the transforms of the body and of its colliders as they now are for its own doing.
    void AgreeWithTransforms();
    void UpdateMass();
    void Attach(Collider2D* collider);
    void Detach(Collider2D* collider);

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    bool freezeRotation_ = false;
    Vector2 velocity_;          // kept while the body is inactive
    float angularVelocity_ = 0;

    Physics2D* physics_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    // The transform version the body last agreed with, and the body's pose at that moment.
    unsigned long syncedVersion_ = 0;
    Vector2 syncedPosition_;
    float syncedAngle_ = 0;  // radians

    bool hasMove_ = false;
    bool hasTurn_ = false;
    Vector2 moveTarget_;
    float turnTarget_ = 0;  // radians
    bool moving_ = false;   // a move is being carried out in this step
    bool turning_ = false;
    Vector2 keptVelocity_;
    float keptAngularVelocity_ = 0;
    Vector2 stepVelocity_;
    // The Box2D type at the last contact step the body took part in, and that step's number (0: none yet).
    int trackedType_ = 0;
    unsigned long trackedStep_ = 0;
};

}  // namespace engine
