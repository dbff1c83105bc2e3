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
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/physics/collision2d.hpp"

class b2World;

namespace engine {

class Physics2D;

class ContactTracker {
public:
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
        std::vector<ContactPoint2D> points;  // of listened collision pairs; normals point from b towards a
    };
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        bool trigger;
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        std::vector<ContactPoint2D> points;
    };

    void AddBox2DContacts(b2World& world);
    void AddKinematicOverlaps(b2World& world, const std::vector<Rigidbody2D*>& bodies, const Physics2D& physics);
    void CarryOverRetyped(b2World& world, const std::vector<Rigidbody2D*>& bodies);
    Pair& Add(Collider2D* a, Collider2D* b, bool trigger);
    void SortAndMerge();
    bool Listened(const Collider2D& collider);
    static void Send(Collider2D& self, Collider2D& other, const Event& event, bool selfIsA);

    std::vector<Pair> touching_;  // the last step's, by key
    std::vector<Pair> found_;     // this step's, while gathering
    std::vector<Event> events_;
    std::vector<std::int8_t> listened_;  // by collider id, for this step: -1 not yet known
    std::vector<std::pair<const Rigidbody2D*, int>> types_;  // each body's Box2D type at the last step, by body
};

}  // namespace engine
