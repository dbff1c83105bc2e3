#pragma once
// Base of the 2D joints: ties the body on its object to connectedBody, or to a fixed point of the world when
// there is none. Built whenever both bodies are in the simulation; a disabled joint holds nothing.
#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/rigidbody2d.hpp"

class b2Body;
class b2Joint;

namespace engine {

class Physics2D;

class Joint2D : public Behaviour {
public:
    using RequiredComponents = Requires<Rigidbody2D>;

    Rigidbody2D* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    // Whether the two joined bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    void Fields(FieldVisitor& f);
    void OnEnable() override;
    void OnDisable() override;

    // For the physics.
    b2Joint* joint() const { return joint_; }
    void Build();       // when both bodies are there and it is not built yet
    void Forget() { joint_ = nullptr; }  // Box2D destroyed it with one of its bodies

protected:
    // Makes the Box2D joint between own and other (the connected body's, or the world anchor).
    virtual b2Joint* Create(b2Body* own, b2Body* other) = 0;
    // Rebuilds after a property changed.
    void Rebuild();
    Physics2D* physics() const { return physics_; }

private:
    void DestroyJoint();

    Ref<Rigidbody2D> connectedBody_;
    bool enableCollision_ = false;
    Physics2D* physics_ = nullptr;
    b2Joint* joint_ = nullptr;
};

}  // namespace engine
