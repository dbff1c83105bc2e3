#pragma once
// Trigger and collision messages from what touches after each step. The touching collider pairs are Box2D's
// touching contacts plus an overlap pass for the trigger pairs Box2D makes no contacts for (a kinematic body
// against a static or kinematic one). Compared with the previous step's pairs they give Enter, Stay and Exit,
// sent in the order of the pairs' collider ids. A trigger pair needs a body on at least one side; a collision
// pair (neither a trigger) needs a dynamic one, as Box2D's contacts do. A pair whose collider is disabled,
// deactivated or destroyed is dropped without an Exit, so enabling it again gives a new Enter.
#include <map>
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
    struct Touch {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        std::vector<ContactPoint2D> points;  // normals point from b towards a
    };
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        bool trigger;
        Touch touch;
    };

    void AddBox2DContacts(b2World& world, std::map<Key, Touch>& now) const;
    void AddKinematicOverlaps(b2World& world, const std::vector<Rigidbody2D*>& bodies, const Physics2D& physics,
                              std::map<Key, Touch>& now) const;
    static void Send(Collider2D& self, Collider2D& other, const Event& event, bool selfIsA);

    std::map<Key, Touch> touching_;
    std::vector<Event> events_;
};

}  // namespace engine
