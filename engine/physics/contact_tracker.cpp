/*
 * Turns what touches after a physics step into Enter, Stay and Exit messages. Update gathers
 * collider pairs from Box2D's contacts and from area queries around kinematic fixtures, brings
 * them into key order with one pair per key, and adds the pairs of bodies that just changed type.
 * Walking that list beside the last step's gives the events, after which the two lists swap.
 * Dispatch then sends the events; it reads points_, so it has to run before the next Update
 * refills them. The scripts that listen are cached for each collider as a range of scripts_.
 */
#include "engine/physics/contact_tracker.hpp"

#include <algorithm>
#include <tuple>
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

// Room for what a busy level touches at once, so the first contacts of a level allocate nothing in mid-play.
constexpr size_t kReservedPairs = 64;

// The handler of each message, by trigger and phase.
constexpr unsigned kPhaseMessages[2][3] = {{kCollisionEnter, kCollisionStay, kCollisionExit},
                                           {kTriggerEnter, kTriggerStay, kTriggerExit}};

// A collider without a rigidbody counts as standing still.
Vector2 StepVelocity(const Collider2D& collider) {
    Rigidbody2D* body = collider.attachedRigidbody();
    return body ? body->stepVelocity() : Vector2::zero;
}

}  // namespace

ContactTracker::ContactTracker() {
    for (std::vector<Pair>* pairs : {&touching_, &found_}) pairs->reserve(kReservedPairs);
    for (std::vector<ContactPoint2D>* points : {&gathered_, &points_, &collision_.contacts})
        points->reserve(kReservedPairs * b2_maxManifoldPoints);
    events_.reserve(kReservedPairs);
    scripts_.reserve(kReservedPairs);
}

bool ContactTracker::Gather::ReportFixture(b2Fixture* fixture) {
    found.push_back(fixture);
    // True keeps the query going, so it reports every candidate in the box.
    return true;
}

// Whether a collider of the body still overlaps the other collider of the pair.
bool ContactTracker::StillOverlaps(b2World& world, b2Body* body, Collider2D* a, Collider2D* b) {
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        Collider2D* self = ColliderOf(fixture);
        // The body may carry other colliders too; their fixtures say nothing about this pair.
        if (self != a && self != b) continue;
        Collider2D* other = self == a ? b : a;
        b2AABB box;
        fixture->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
        // The query compares Box2D's enlarged boxes, so what it finds are candidates; the exact
        // test below decides.
        gather_.found.clear();
        world.QueryAABB(&gather_, box);
        for (b2Fixture* found : gather_.found)
            if (ColliderOf(found) == other && b2TestOverlap(fixture->GetShape(), 0, found->GetShape(), 0,
                                                            body->GetTransform(), found->GetBody()->GetTransform()))
                return true;
    }
    return false;
}

void ContactTracker::Update(b2World& world, const std::vector<Rigidbody2D*>& bodies, const Physics2D& physics) {
    // Raised before gathering, because CarryOverRetyped tells by it whether a body also took part
    // in the step before.
    ++step_;
    found_.clear();
    gathered_.clear();
    AddBox2DContacts(world);
    AddKinematicOverlaps(world, bodies, physics);
    SortAndMerge();
    // Needs found_ sorted, for its binary search, and touching_ still holding the last step's
    // pairs.
    CarryOverRetyped(world, bodies);

    events_.clear();
    auto listened = [this](const Pair& p) { return Listened(*p.a) || Listened(*p.b); };
    auto before = touching_.begin();
    auto after = found_.begin();
    // Both lists are in key order, so one pass pairs them up. With (1,2), (1,3) before and (1,3),
    // (2,4) now, it gives Exit for (1,2), Stay for (1,3) and Enter for (2,4).
    while (before != touching_.end() || after != found_.end()) {
        if (after == found_.end() || (before != touching_.end() && before->key < after->key)) {
            // An Exit takes no points: the old pair's indices refer to the last step's points_,
            // already replaced.
            if (listened(*before)) events_.push_back({Phase::Exit, before->key.trigger, before->a, before->b, 0, 0});
            ++before;
            continue;
        }
        bool entering = before == touching_.end() || after->key < before->key;
        // A pair nobody listens to makes no event but stays in the list, so a script added later
        // hears Stay, not Enter.
        if (listened(*after))
            events_.push_back({entering ? Phase::Enter : Phase::Stay, after->key.trigger, after->a, after->b,
                               after->firstPoint, after->pointCount});
        if (!entering) ++before;
        ++after;
    }
    touching_.swap(found_);
}

ContactTracker::Pair& ContactTracker::Add(Collider2D* a, Collider2D* b, bool trigger) {
    // Lower id first, so ids 7 and 3 give the key (3, 7) whichever way round they come. The
    // returned reference holds only until the next Add.
    if (a->physicsId() > b->physicsId()) std::swap(a, b);
    found_.push_back({{a->physicsId(), b->physicsId(), trigger}, a, b, int(found_.size())});
    return found_.back();
}

// Colliders of several shapes touch through several contacts: one pair with all their points, which move from
// gathered_ to points_ pair by pair.
void ContactTracker::SortAndMerge() {
    // Mostly the pairs come in key order, each key once: then their points already lie as they should.
    if (std::adjacent_find(found_.begin(), found_.end(),
                           [](const Pair& x, const Pair& y) { return !(x.key < y.key); }) == found_.end()) {
        // The whole list moves over, so each firstPoint stays right; what lands in gathered_ is
        // cleared by the next Update.
        points_.swap(gathered_);
        return;
    }
    // std::sort does not keep equal elements in order, hence the gathering order as second key.
    std::sort(found_.begin(), found_.end(),
              [](const Pair& x, const Pair& y) { return std::tie(x.key, x.order) < std::tie(y.key, y.order); });
    points_.clear();
    // The last pair kept. It never overtakes the reading position, so the list is packed in place.
    auto last = found_.begin();
    for (auto it = found_.begin(); it != found_.end(); ++it) {
        // Taken before firstPoint is rewritten below, since last and it may be the same element.
        // Two entries of one key with 2 and 1 points end as one pair with 3 points in a row.
        auto from = gathered_.begin() + it->firstPoint;
        if (it != found_.begin() && it->key == last->key) {
            last->pointCount += it->pointCount;
        } else {
            if (it != found_.begin()) ++last;
            *last = *it;
            last->firstPoint = int(points_.size());
        }
        points_.insert(points_.end(), from, from + it->pointCount);
    }
    if (!found_.empty()) found_.erase(std::next(last), found_.end());
}

// The slower check behind HearersOf. A component added to some unrelated object fails the quick
// test but leaves these counts alone, so the list is kept and only the stamps are renewed.
const Collider2D::Hearers& ContactTracker::CheckHearers(Collider2D& collider) {
    Collider2D::Hearers& hearers = collider.hearers_;
    const GameObject* own = collider.gameObject();
    const Rigidbody2D* body = collider.attachedRigidbody();
    // Null when the body sits on the collider's own object, whose scripts would otherwise be
    // listed, and called, twice.
    const GameObject* bodyObject = body && body->gameObject() != own ? body->gameObject() : nullptr;
    const size_t bodyComponents = bodyObject ? bodyObject->components().size() : 0;
    if (hearers.deaths != Object::Deaths() || hearers.bodyObject != bodyObject ||
        hearers.ownComponents != own->components().size() || hearers.bodyComponents != bodyComponents)
        MakeHearers(hearers, *own, bodyObject);
    hearers.added = GameObject::ComponentsAdded();
    hearers.body = collider.rigidbody_;
    return hearers;
}

void ContactTracker::MakeHearers(Collider2D::Hearers& hearers, const GameObject& own, const GameObject* bodyObject) {
    const unsigned long deaths = Object::Deaths();
    if (deaths != deaths_) {
        deaths_ = deaths;
        // This voids the range of every collider at once. None is read afterwards, as each still
        // carries the old death count and is listed again first.
        scripts_.clear();
    }
    // The new range starts at the end of scripts_. A range replaced without a death stays behind
    // unused until the next clearing.
    hearers = {deaths, bodyObject, own.components().size(), bodyObject ? bodyObject->components().size() : 0,
               int(scripts_.size()), 0, 0};
    auto collect = [this, &hearers](const GameObject& object) {
        for (const auto& component : object.components()) {
            Script* script = component->AsScript();
            if (!script) continue;
            scripts_.push_back(script);
            hearers.messages |= script->contactMessages();
        }
    };
    collect(own);
    if (bodyObject) collect(*bodyObject);
    hearers.count = int(scripts_.size()) - hearers.first;
}

void ContactTracker::AddBox2DContacts(b2World& world) {
    for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
        // Box2D also keeps contacts whose enlarged boxes overlap while the shapes do not touch.
        if (!contact->IsTouching()) continue;
        b2Fixture* fixtureA = contact->GetFixtureA();
        b2Fixture* fixtureB = contact->GetFixtureB();
        bool trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
        Pair& pair = Add(ColliderOf(fixtureA), ColliderOf(fixtureB), trigger);
        // The pair is already recorded at this point; only the work of copying its points is
        // saved.
        if (trigger || !(Listened(*pair.a) || Listened(*pair.b))) continue;
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        Vector2 towardsA = -ToVector2(manifold.normal);  // Box2D's normal points from its A to its B
        // Add may have swapped the sides. For a Box2D normal of (1, 0) the stored one is (-1, 0),
        // or (1, 0) after a swap, so it points towards pair.a either way.
        if (pair.a != ColliderOf(fixtureA)) towardsA = -towardsA;
        pair.firstPoint = int(gathered_.size());
        pair.pointCount = contact->GetManifold()->pointCount;
        // The two collider pointers stay null here because they depend on who receives the
        // message; Send fills them in.
        for (int i = 0; i < pair.pointCount; ++i)
            gathered_.push_back({ToVector2(manifold.points[i]), towardsA, manifold.separations[i], nullptr, nullptr});
    }
}

void ContactTracker::AddKinematicOverlaps(b2World& world, const std::vector<Rigidbody2D*>& bodies,
                                          const Physics2D& physics) {
    for (Rigidbody2D* rigidbody : bodies) {
        b2Body* body = rigidbody->body();
        if (!body || body->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            b2AABB box;
            fixture->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
            gather_.found.clear();
            world.QueryAABB(&gather_, box);
            Collider2D* self = ColliderOf(fixture);
            for (b2Fixture* found : gather_.found) {
                b2Body* other = found->GetBody();
                if (other == body || other->GetType() == b2_dynamicBody) continue;  // Box2D's own contacts
                // Two solid shapes make no pair here, since a collision needs a dynamic body.
                if (!fixture->IsSensor() && !found->IsSensor()) continue;
                Collider2D* them = ColliderOf(found);
                // Two kinematic bodies find each other once from each side; SortAndMerge makes one
                // pair of it.
                if (physics.ShouldCollide(*self, *them) &&
                    b2TestOverlap(fixture->GetShape(), 0, found->GetShape(), 0, body->GetTransform(),
                                  other->GetTransform()))
                    Add(self, them, true);
            }
        }
    }
}

// A carried pair has no contact points in that one step.
void ContactTracker::CarryOverRetyped(b2World& world, const std::vector<Rigidbody2D*>& bodies) {
    const auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    // Pairs before this index are sorted; carried ones are appended behind it, so the search
    // covers the front part only.
    const size_t gathered = found_.size();
    for (Rigidbody2D* rigidbody : bodies) {
        if (!rigidbody->body()) continue;
        const int type = int(rigidbody->body()->GetType());
        // A type noted before the last step is too old to compare, and step 0 means none was
        // noted. A body noted as dynamic in step 7 and kinematic in step 8 counts as retyped.
        const bool retyped =
            rigidbody->trackedStep_ != 0 && rigidbody->trackedStep_ + 1 == step_ && rigidbody->trackedType_ != type;
        rigidbody->trackedStep_ = step_;
        rigidbody->trackedType_ = type;
        if (!retyped) continue;
        for (const Pair& pair : touching_) {
            if (pair.a->attachedRigidbody() != rigidbody && pair.b->attachedRigidbody() != rigidbody) continue;
            if (std::binary_search(found_.begin(), found_.begin() + gathered, pair, byKey)) continue;
            if (StillOverlaps(world, rigidbody->body(), pair.a, pair.b))
                found_.push_back({pair.key, pair.a, pair.b, int(found_.size())});
        }
    }
    if (found_.size() == gathered) return;
    std::sort(found_.begin() + gathered, found_.end(), byKey);
    // A pair between two retyped bodies is appended once for each of them.
    found_.erase(std::unique(found_.begin() + gathered, found_.end(),
                             [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                 found_.end());
    // Restores the key order over the whole list, which the walk in Update relies on.
    std::inplace_merge(found_.begin(), found_.begin() + gathered, found_.end(), byKey);
}

void ContactTracker::Forget(const Collider2D* collider) {
    // Erasing leaves the rest in key order. found_ needs no such pass, because Update clears it
    // before use.
    std::erase_if(touching_, [collider](const Pair& p) { return p.a == collider || p.b == collider; });
}

// Messages step no physics, so the events stay as they are while they are sent.
void ContactTracker::Dispatch() {
    for (const Event& event : events_) {
        // The first side's scripts may destroy either collider.
        auto bothAlive = [&event] { return !event.a->IsDestroyed() && !event.b->IsDestroyed(); };
        if (bothAlive()) Send(*event.a, *event.b, event, true);
        if (bothAlive()) Send(*event.b, *event.a, event, false);
    }
    events_.clear();
}

void ContactTracker::Send(Collider2D& self, Collider2D& other, const Event& event, bool selfIsA) {
    // The list as the message begins: a script added by one of its receivers hears the next message.
    const Collider2D::Hearers hearers = HearersOf(self);
    // The phase is used as a column, so the order of Phase and of the table must agree: a
    // trigger's Exit picks row 1, column 2.
    const unsigned message = kPhaseMessages[event.trigger][int(event.phase)];
    // The bits of all listed scripts together, so a message none of them handles ends before the
    // collision is filled in.
    if (!(hearers.messages & message)) return;

    Collision2D& collision = collision_;
    collision.contacts.clear();
    if (!event.trigger) {
        collision.collider = &other;
        collision.otherCollider = &self;
        collision.rigidbody = other.attachedRigidbody();
        collision.otherRigidbody = self.attachedRigidbody();
        collision.gameObject = other.gameObject();
        collision.transform = other.gameObject()->transform();
        // With the other body at (3, 0) and this one at (1, 0) this gives (2, 0); the other side
        // gets the opposite.
        collision.relativeVelocity = StepVelocity(other) - StepVelocity(self);
        for (int i = 0; i < event.pointCount; ++i) {
            // A copy, as both sides read the same stored point. Its normal points towards a, so it
            // is turned round for b.
            ContactPoint2D point = points_[size_t(event.firstPoint + i)];
            if (!selfIsA) point.normal = -point.normal;
            point.collider = &other;
            point.otherCollider = &self;
            collision.contacts.push_back(point);
        }
    }

    for (int i = hearers.first; i < hearers.first + hearers.count; ++i) {
        Script* script = scripts_[size_t(i)];
        // Tested anew for each script, since an earlier one may have destroyed a collider or
        // deactivated an object. The script's own bits count here, because the list's bits may
        // come from another script.
        if (!(script->contactMessages() & message) || script->IsDestroyed() || other.IsDestroyed() ||
            self.IsDestroyed() || !script->gameObject()->activeInHierarchy())
            continue;
        World::Guard([&] {
            switch (event.phase) {
                case Phase::Enter:
                    event.trigger ? script->OnTriggerEnter2D(other) : script->OnCollisionEnter2D(collision);
                    break;
                case Phase::Stay:
                    event.trigger ? script->OnTriggerStay2D(other) : script->OnCollisionStay2D(collision);
                    break;
                case Phase::Exit:
                    event.trigger ? script->OnTriggerExit2D(other) : script->OnCollisionExit2D(collision);
                    break;
            }
        });
    }
}

}  // namespace engine
