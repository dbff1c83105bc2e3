#pragma once
// Trigger and collision messages from what touches after each step. The touching collider pairs are Box2D's
// touching contacts plus an overlap pass for the trigger pairs Box2D makes no contacts for (a kinematic body
// against a static or kinematic one). Compared with the previous step's pairs they give Enter, Stay and Exit,
// sent in the order of the pairs' collider ids. A trigger pair needs a body on at least one side; a collision
// pair (neither a trigger) needs a dynamic one, as Box2D's contacts do. A pair whose collider is disabled,
// deactivated or destroyed is dropped without an Exit, so enabling it again gives a new Enter. Pairs are
// followed whether or not a script listens; only those with a script on either side make messages. Box2D drops
// the contacts of a body whose type changes and makes them again a step later: the last step's pairs of such a
// body carry over while their shapes still overlap, so a change of type alone gives no Exit and Enter.
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "engine/physics/collider2d.hpp"
#include "engine/physics/collision2d.hpp"

class b2Body;
class b2World;

namespace engine {

class GameObject;
class Physics2D;
class Script;

class ContactTracker {
public:
    ContactTracker();
    // Gathers this step's pairs and the messages they give.
    void Update(b2World& world, const std::vector<Rigidbody2D*>& bodies, const Physics2D& physics);
    // Sends the gathered messages to the scripts of both sides.
    void Dispatch();
    void Forget(const Collider2D* collider);

private:
    struct Key {
        int a;  // the lower collider id
        int b;
        bool trigger;
        auto operator<=>(const Key&) const = default;
    };
    // Colliders leave the pairs (Forget) before they are destroyed, so plain pointers do here.
    struct Pair {
        Key key;
        Collider2D* a;
        Collider2D* b;
        int order;  // gathering order, so pairs of one key keep their points in contact order
        // Of listened collision pairs, in points_ (gathered_ while gathering); normals point from b towards a.
        int firstPoint = 0;
        int pointCount = 0;
    };
    enum class Phase { Enter, Stay, Exit };
    // Nothing is deleted before the end of the frame, so the messages test their colliders for destruction.
    struct Event {
        Phase phase;
        bool trigger;
        Collider2D* a;
        Collider2D* b;
        int firstPoint;  // in points_
        int pointCount;
    };
    // Box2D's answer to an area query, kept between queries.
    struct Gather : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* fixture) override;
    };

    void AddBox2DContacts(b2World& world);
    void AddKinematicOverlaps(b2World& world, const std::vector<Rigidbody2D*>& bodies, const Physics2D& physics);
    void CarryOverRetyped(b2World& world, const std::vector<Rigidbody2D*>& bodies);
    bool StillOverlaps(b2World& world, b2Body* body, Collider2D* a, Collider2D* b);
    Pair& Add(Collider2D* a, Collider2D* b, bool trigger);
    void SortAndMerge();
    // The scripts that hear the collider's contacts, scripts_[first, first + count) (see Collider2D::Hearers).
    const Collider2D::Hearers& HearersOf(Collider2D& collider) {
        const Collider2D::Hearers& hearers = collider.hearers_;
        if (hearers.deaths == Object::Deaths() && hearers.added == GameObject::ComponentsAdded() &&
            hearers.body == collider.rigidbody_)
            return hearers;
        return CheckHearers(collider);
    }
    const Collider2D::Hearers& CheckHearers(Collider2D& collider);
    void MakeHearers(Collider2D::Hearers& hearers, const GameObject& own, const GameObject* bodyObject);
    bool Listened(Collider2D& collider) { return HearersOf(collider).count > 0; }
    void Send(Collider2D& self, Collider2D& other, const Event& event, bool selfIsA);

    // Every list is kept between steps, so a steady step allocates nothing.
    std::vector<Pair> touching_;  // the last step's, by key
    std::vector<Pair> found_;     // this step's, while gathering
    std::vector<ContactPoint2D> gathered_;
    std::vector<ContactPoint2D> points_;
    std::vector<Event> events_;
    std::vector<Script*> scripts_;  // the colliders' lists made since the last death
    unsigned long deaths_ = 0;
    unsigned long step_ = 0;  // steps gathered so far; bodies note the one they last took part in
    Gather gather_;
    Collision2D collision_;
};

}  // namespace engine
