#pragma once
// Base of the 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or above it; without
// one it is static. Its shape follows its transform (position, rotation, scale) relative to that body. A
// disabled collider, or one on an inactive object, takes no part in contacts or queries.
#include <functional>
#include <vector>

#include "engine/core/bounds.hpp"
#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/vector2.hpp"
#include "engine/physics/affine2.hpp"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Physics2D;
class Rigidbody2D;

class Collider2D : public Behaviour {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vector2 offset() const { return offset_; }  // in the object's local space
    void SetOffset(Vector2 offset);

    // Null for a static collider.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    // World box around the shape where the transform now puts it (z: the object's depth, no thickness);
    // empty, at the object, while the collider takes no part.
    Bounds bounds() const;

    void Fields(FieldVisitor& f);
    void OnEnable() override;
    void OnDisable() override;

    // For the physics: creation order, the order of messages and query results.
    int physicsId() const { return id_; }
    bool inSimulation() const { return physics_ != nullptr; }

protected:
    using ShapeSink = std::function<void(const b2Shape&)>;
    // Gives the collider's shapes, its local points mapped by toBody; a degenerate shape is left out.
    virtual void BuildShapes(const Affine2& toBody, const ShapeSink& add) const = 0;
    // Rebuilds the shapes after a property they depend on changed.
    void Refit();

private:
    friend class ContactTracker;
    friend class Physics2D;
    friend class Rigidbody2D;

    // The scripts that hear the collider's contacts, as the contact tracker listed them: those on its object,
    // then those on its body's object when that is another. A component leaves an object only by dying, so while
    // no object has died (Object::Deaths) and both objects keep their number of components, the list holds. While
    // besides no component was added anywhere (GameObject::ComponentsAdded) and the body is the same, the numbers
    // need no look.
    struct Hearers {
        unsigned long deaths = 0;
        const GameObject* bodyObject = nullptr;
        size_t ownComponents = 0;  // 0: not listed yet (every object has its transform)
        size_t bodyComponents = 0;
        int first = 0;  // in the tracker's list
        int count = 0;
        unsigned messages = 0;  // the ContactMessage bits any of them handles
        unsigned long added = 0;  // GameObject::ComponentsAdded when last checked
        const Rigidbody2D* body = nullptr;
    };

    Rigidbody2D* FindBody() const;
    void Attach();
    void Detach();
    void WatchTransform(int delta);
    void BuildFixtures();
    void DestroyFixtures();
    // Whether the fixtures are as the transform and the layer now want them: attached, and neither changed since
    // the last sync. A step asks it of every collider, so it stays a few compares.
    bool Synced() const {
        const GameObject& object = *gameObject();
        return body_ && object.transform()->version() == syncedVersion_ && object.layer == syncedLayer_;
    }
    // Keeps up with the transform (and layer) after a script changed them.
    void Sync();
    Affine2 ComputeFit() const;
    void Refilter();

    bool isTrigger_ = false;
    Vector2 offset_;

    Physics2D* physics_ = nullptr;  // set while in the simulation
    Rigidbody2D* rigidbody_ = nullptr;
    b2Body* body_ = nullptr;        // the rigidbody's, or the collider's own static body
    b2Body* ownStatic_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    Affine2 fit_;                   // the map the fixtures were built with
    unsigned long syncedVersion_ = 0;
    int syncedLayer_ = 0;
    int id_ = 0;
    Hearers hearers_;
};

}  // namespace engine
