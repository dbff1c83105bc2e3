/*
 * Owns the Box2D world and drives it through the fixed step. Components register themselves in
 * three lists, which SyncTransforms walks to carry script changes into Box2D before Simulate steps
 * it. Change counts let a sync skip the walk over bodies and colliders when nothing moved. After
 * the step the poses are written back, the versions are agreed on, and only then are contact
 * messages sent.
 */
#include "engine/physics/physics2d.hpp"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "engine/core/time.hpp"
#include "engine/physics/box2d_bridge.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/joint2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {

// Box2D's hooks: the layer matrix decides which colliders may touch, and a joint Box2D destroys together with
// one of its bodies is forgotten by its component.
struct Physics2D::Listener : b2ContactFilter, b2DestructionListener {
    explicit Listener(const Physics2D& physics) : physics(physics) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return physics.ShouldCollide(*ColliderOf(a), *ColliderOf(b));
    }
    // The pointer was stored by Joint2D::Build right after the joint was made.
    void SayGoodbye(b2Joint* joint) override { reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)->Forget(); }
    void SayGoodbye(b2Fixture*) override {}  // colliders always remove their fixtures first

    const Physics2D& physics;
};

// The initializers may read settings because it is declared before the other members. Copying the
// masks here spares the first sync a refilter.
Physics2D::Physics2D(World& world)
    : box2d_(std::make_unique<b2World>(ToB2(settings.gravity))),
      listener_(std::make_unique<Listener>(*this)),
      contacts_(std::make_unique<ContactTracker>()),
      appliedMasks_(settings.layerCollisionMasks) {
    box2d_->SetContactFilter(listener_.get());
    box2d_->SetDestructionListener(listener_.get());
    box2d_->SetAllowSleeping(false);
    b2BodyDef ground;
    ground_ = box2d_->CreateBody(&ground);
    world.AddSystem(Phase::Physics, [this] { Simulate(Time::fixedDeltaTime); });
}

// Defined here, where Listener and ContactTracker are complete types, as unique_ptr needs to
// delete them.
Physics2D::~Physics2D() = default;

Physics2D& Physics2D::Current() { return World::Current().Subsystem<Physics2D>(); }

void Physics2D::Add(Rigidbody2D* body) { bodies_.push_back(body); }

void Physics2D::Remove(Rigidbody2D* body) { std::erase(bodies_, body); }

void Physics2D::Add(Collider2D* collider) { colliders_.push_back(collider); }

void Physics2D::Remove(Collider2D* collider) {
    std::erase(colliders_, collider);
    contacts_->Forget(collider);
}

void Physics2D::Add(Joint2D* joint) { joints_.push_back(joint); }

void Physics2D::Remove(Joint2D* joint) { std::erase(joints_, joint); }

bool Physics2D::Simulates(const GameObject& object) const {
    return std::ranges::any_of(bodies_, [&object](const Rigidbody2D* body) { return body->gameObject() == &object; });
}

bool Physics2D::ShouldCollide(const Collider2D& a, const Collider2D& b) const {
    unsigned layerA = unsigned(a.gameObject()->layer);
    unsigned layerB = unsigned(b.gameObject()->layer);
    // The cast turns a negative layer into a huge number, so one test catches both ends. Such
    // layers have no matrix entry and collide with everything.
    if (layerA >= Physics2DSettings::kLayerCount || layerB >= Physics2DSettings::kLayerCount) return true;
    return settings.LayersCollide(int(layerA), int(layerB));
}

Physics2D::ChangeCounts Physics2D::CountsNow() {
    // The order must match kMovesWithBody and kStaticCollider, because Simulate uses the former as
    // an index into agreed_.
    return {Transform::WatchedChanges(kMovesWithBody), Transform::WatchedChanges(kStaticCollider), Layer::Changes()};
}

void Physics2D::SyncTransforms() {
    // Comparing whole tables also catches masks written directly into settings.
    bool refilter = appliedMasks_ != settings.layerCollisionMasks;
    if (refilter) appliedMasks_ = settings.layerCollisionMasks;
    if (refilter || !agreedValid_ || agreed_ != CountsNow()) {
        for (Rigidbody2D* body : bodies_)
            if (!body->Synced()) body->Teleport();
        for (Collider2D* collider : colliders_) {
            if (!collider->Synced()) collider->Sync();
            if (refilter) collider->Refilter();
        }
        agreed_ = CountsNow();
        agreedValid_ = true;
    }
    // Joints stay outside the check above, as one may still be waiting for a body. They come after
    // the teleports so that a new joint is made from current poses.
    for (Joint2D* joint : joints_) joint->Build();
}

void Physics2D::Simulate(float dt) {
    // BeginStep divides by dt, so a zero step must not get through.
    if (dt <= 0) return;
    SyncTransforms();
    for (Rigidbody2D* body : bodies_) body->BeginStep(dt);
    box2d_->SetGravity(ToB2(settings.gravity));
    box2d_->Step(dt, settings.velocityIterations, settings.positionIterations);
    for (Rigidbody2D* body : bodies_) body->EndStep();
    // Writing poses back moved what lies below the bodies too: none of that is a script's doing. The sync above
    // gave every collider below a body to the nearest one, so the bodies' own colliders are all that moved.
    for (Rigidbody2D* body : bodies_) body->AgreeWithTransforms();
    // Only this count is renewed. The other two stay as the sync left them, so a change there
    // still makes the next sync walk.
    agreed_[kMovesWithBody] = Transform::WatchedChanges(kMovesWithBody);
    contacts_->Update(*box2d_, bodies_, *this);
    contacts_->Dispatch();
}

}  // namespace engine
