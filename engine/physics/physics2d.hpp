#pragma once
// The 2D physics of one world, over Box2D. Each fixed step, right after FixedUpdate:
//  1. bodies and colliders whose transforms a script changed are moved there (a teleport) or refitted;
//  2. MovePosition/MoveRotation become velocities for this step, so the solver carries them out;
//  3. the Box2D step;
//  4. bodies write their pose back to their transforms (not counted as a script move);
//  5. trigger and collision messages, outside Box2D's callbacks, in a fixed order (ContactTracker).
// Bodies never sleep, so a collider moved onto a resting body is always noticed. 1 unit = 1 metre.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/physics/physics2d_settings.hpp"

class b2Body;
class b2World;

namespace engine {

class Collider2D;
class ContactTracker;
class Joint2D;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // null: nothing was hit
    Vector2 point;
    Vector2 normal;
    float distance = 0;  // m from the origin
    float fraction = 0;  // of the cast length

    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D : public WorldSubsystem {
public:
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"

    explicit Physics2D(World& world);
    ~Physics2D() override;

    // The current world's physics, made on first use.
    static Physics2D& Current();

    Physics2DSettings settings;

    // Queries of the current world. They see the enabled colliders of active objects whose layer is in the
    // mask, triggers too unless settings.queriesHitTriggers is off. Of several hits the earliest-made collider
    // is the one returned, and the lists are in that order.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     int layerMask = DefaultRaycastLayers);
    // A box of `size` turned by `angle` degrees about its centre.
    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask = DefaultRaycastLayers);
    // The nearest hit along the ray; a collider the ray starts inside is not hit.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = DefaultRaycastLayers);
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = DefaultRaycastLayers);

    // Brings the simulation up to date with what scripts changed; steps and queries call it first.
    void SyncTransforms();
    // One step of dt seconds; the fixed step runs it.
    void Simulate(float dt);

    // For the physics components.
    b2World& box2d() { return *box2d_; }
    b2Body* ground() const { return ground_; }  // the world anchor of joints without a connected body
    int NextId() { return nextId_++; }
    void Add(Rigidbody2D* body);
    void Remove(Rigidbody2D* body);
    void Add(Collider2D* collider);
    void Remove(Collider2D* collider);  // its contacts go without an Exit
    void Add(Joint2D* joint);
    void Remove(Joint2D* joint);
    bool ShouldCollide(const Collider2D& a, const Collider2D& b) const;
    // The kinds bodies and colliders watch their transforms as (Transform::Watch): a body and the colliders
    // that move with one are given their poses back by the step itself, static colliders are not.
    static constexpr int kMovesWithBody = 0;
    static constexpr int kStaticCollider = 1;
    // A collider was left without a body: the next sync looks at every one.
    void ColliderDetached() { agreedValid_ = false; }
    // Whether a body of the object is in the simulation.
    bool Simulates(const GameObject& object) const;

private:
    struct Listener;

    std::unique_ptr<b2World> box2d_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<ContactTracker> contacts_;
    b2Body* ground_ = nullptr;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Joint2D*> joints_;
    std::array<std::uint32_t, Physics2DSettings::kLayerCount> appliedMasks_;
    // The change counts (transforms of either kind, layers) when every body and collider was last known to agree
    // with its transform and layer; while they stand, a sync has nothing to look at. Taken after each sync's walk
    // and, for the bodies' kind, after each step's write-back, which the bodies agree with at once.
    using ChangeCounts = std::array<unsigned long, 3>;
    static ChangeCounts CountsNow();
    ChangeCounts agreed_{};
    bool agreedValid_ = false;
    int nextId_ = 1;
};

}  // namespace engine
