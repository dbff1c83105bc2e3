#include "engine/physics/contact_tracker.hpp"

#include <utility>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "engine/core/world.hpp"
#include "engine/physics/box2d_bridge.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {
namespace {

struct Gather : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        return true;
    }
};

Vector2 StepVelocity(const Collider2D& collider) {
    Rigidbody2D* body = collider.attachedRigidbody();
    return body ? body->stepVelocity() : Vector2::zero;
}

}  // namespace

void ContactTracker::Update(b2World& world, const std::vector<Rigidbody2D*>& bodies, const Physics2D& physics) {
    std::map<Key, Touch> now;
    AddBox2DContacts(world, now);
    AddKinematicOverlaps(world, bodies, physics, now);

    events_.clear();
    auto before = touching_.begin();
    auto after = now.begin();
    while (before != touching_.end() || after != now.end()) {
        if (after == now.end() || (before != touching_.end() && before->first < after->first)) {
            events_.push_back({Phase::Exit, before->first.trigger, {before->second.a, before->second.b, {}}});
            ++before;
        } else if (before == touching_.end() || after->first < before->first) {
            events_.push_back({Phase::Enter, after->first.trigger, after->second});
            ++after;
        } else {
            events_.push_back({Phase::Stay, after->first.trigger, after->second});
            ++before;
            ++after;
        }
    }
    touching_ = std::move(now);
}

void ContactTracker::AddBox2DContacts(b2World& world, std::map<Key, Touch>& now) const {
    for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching()) continue;
        b2Fixture* fixtureA = contact->GetFixtureA();
        b2Fixture* fixtureB = contact->GetFixtureB();
        Collider2D* a = ColliderOf(fixtureA);
        Collider2D* b = ColliderOf(fixtureB);
        bool trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
        b2WorldManifold manifold;
        int count = 0;
        if (!trigger) {
            contact->GetWorldManifold(&manifold);
            count = contact->GetManifold()->pointCount;
        }
        Vector2 towardsA = -ToVector2(manifold.normal);  // Box2D's normal points from A to B
        if (a->physicsId() > b->physicsId()) {
            std::swap(a, b);
            towardsA = -towardsA;
        }
        Touch& touch = now[{a->physicsId(), b->physicsId(), trigger}];
        touch.a = a;
        touch.b = b;
        for (int i = 0; i < count; ++i)
            touch.points.push_back({ToVector2(manifold.points[i]), towardsA, manifold.separations[i], nullptr, nullptr});
    }
}

void ContactTracker::AddKinematicOverlaps(b2World& world, const std::vector<Rigidbody2D*>& bodies,
                                          const Physics2D& physics, std::map<Key, Touch>& now) const {
    for (Rigidbody2D* rigidbody : bodies) {
        b2Body* body = rigidbody->body();
        if (!body || body->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            b2AABB box;
            fixture->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
            Gather gather;
            world.QueryAABB(&gather, box);
            Collider2D* self = ColliderOf(fixture);
            for (b2Fixture* found : gather.found) {
                b2Body* other = found->GetBody();
                if (other == body || other->GetType() == b2_dynamicBody) continue;  // Box2D's own contacts
                if (!fixture->IsSensor() && !found->IsSensor()) continue;
                Collider2D* them = ColliderOf(found);
                if (!physics.ShouldCollide(*self, *them)) continue;
                if (!b2TestOverlap(fixture->GetShape(), 0, found->GetShape(), 0, body->GetTransform(),
                                   other->GetTransform()))
                    continue;
                Collider2D* a = self;
                Collider2D* b = them;
                if (a->physicsId() > b->physicsId()) std::swap(a, b);
                Touch& touch = now[{a->physicsId(), b->physicsId(), true}];
                touch.a = a;
                touch.b = b;
            }
        }
    }
}

void ContactTracker::Forget(const Collider2D* collider) {
    int id = collider->physicsId();
    std::erase_if(touching_, [id](const auto& entry) { return entry.first.a == id || entry.first.b == id; });
}

void ContactTracker::Dispatch() {
    std::vector<Event> events;
    events.swap(events_);
    for (const Event& event : events) {
        if (Collider2D* a = event.touch.a.Get(); a && event.touch.b) Send(*a, *event.touch.b, event, true);
        if (Collider2D* b = event.touch.b.Get(); b && event.touch.a) Send(*b, *event.touch.a, event, false);
    }
}

void ContactTracker::Send(Collider2D& self, Collider2D& other, const Event& event, bool selfIsA) {
    Rigidbody2D* body = self.attachedRigidbody();
    Collision2D collision;
    if (!event.trigger) {
        collision.collider = &other;
        collision.otherCollider = &self;
        collision.rigidbody = other.attachedRigidbody();
        collision.otherRigidbody = body;
        collision.gameObject = other.gameObject();
        collision.transform = other.transform();
        collision.relativeVelocity = StepVelocity(other) - StepVelocity(self);
        for (ContactPoint2D point : event.touch.points) {
            if (!selfIsA) point.normal = -point.normal;
            point.collider = &other;
            point.otherCollider = &self;
            collision.contacts.push_back(point);
        }
    }

    Ref<Collider2D> selfRef(&self);
    Ref<Collider2D> otherRef(&other);
    Ref<GameObject> receivers[2] = {self.gameObject(), nullptr};
    if (body && body->gameObject() != self.gameObject()) receivers[1] = body->gameObject();
    for (const Ref<GameObject>& receiver : receivers) {
        if (!receiver) continue;
        std::vector<Ref<Script>> scripts;
        for (const auto& component : receiver->components())
            if (auto* script = dynamic_cast<Script*>(component.get())) scripts.emplace_back(script);
        for (const Ref<Script>& ref : scripts) {
            Script* script = ref.Get();
            Collider2D* them = otherRef.Get();
            if (!script || !them || !selfRef || !script->gameObject()->activeInHierarchy()) continue;
            World::Guard([&] {
                switch (event.phase) {
                    case Phase::Enter:
                        event.trigger ? script->OnTriggerEnter2D(*them) : script->OnCollisionEnter2D(collision);
                        break;
                    case Phase::Stay:
                        event.trigger ? script->OnTriggerStay2D(*them) : script->OnCollisionStay2D(collision);
                        break;
                    case Phase::Exit:
                        event.trigger ? script->OnTriggerExit2D(*them) : script->OnCollisionExit2D(collision);
                        break;
                }
            });
        }
    }
}

}  // namespace engine
