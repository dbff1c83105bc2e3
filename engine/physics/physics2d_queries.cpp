/*
 * Answers overlap and ray queries against the current world. Overlaps go through Collect, which
 * syncs the transforms, gathers fixtures by bounding box, applies the layer and trigger filter and
 * an exact test, and then sorts the colliders. Rays go through Linecast, where NearestHit applies
 * the same filter during Box2D's own traversal.
 */
#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "engine/core/game_object.hpp"
#include "engine/physics/box2d_bridge.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"

namespace engine {
namespace {

// An infinite distance would give no usable end point, so a finite reach stands in for it.
constexpr float kUnlimitedCast = 1e6f;  // m, the reach of a ray cast without a distance

bool Accepts(b2Fixture* fixture, int layerMask, bool hitTriggers) {
    // A negative layer becomes a huge unsigned value and is refused by the range check, which also
    // keeps the shift below 32. Mask 4 accepts layer 2 alone: 4 >> 2 is 1.
    unsigned layer = unsigned(ColliderOf(fixture)->gameObject()->layer);
    if (layer >= Physics2DSettings::kLayerCount || !((unsigned(layerMask) >> layer) & 1u)) return false;
    return hitTriggers || !fixture->IsSensor();
}

struct Candidates : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        // True asks Box2D to go on with the query.
        return true;
    }
};

// The colliders with a fixture in the box that passes the test, earliest made first, each once.
template <class Test>
std::vector<Collider2D*> Collect(const b2AABB& box, int layerMask, Test&& test) {
    Physics2D& physics = Physics2D::Current();
    physics.SyncTransforms();
    Candidates candidates;
    // Box2D's tree keeps enlarged boxes, so fixtures that miss the query box can turn up here. The
    // test below has to decide.
    physics.box2d().QueryAABB(&candidates, box);
    std::vector<Collider2D*> hits;
    for (b2Fixture* fixture : candidates.found)
        if (Accepts(fixture, layerMask, physics.settings.queriesHitTriggers) && test(*fixture))
            hits.push_back(ColliderOf(fixture));
    // A collider with several fixtures, such as a triangulated polygon, can be in the list more
    // than once. Sorting by id puts the repeats side by side, which unique relies on.
    std::sort(hits.begin(), hits.end(), [](Collider2D* a, Collider2D* b) { return a->physicsId() < b->physicsId(); });
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    return hits;
}

std::vector<Collider2D*> OverlapShape(const b2Shape& shape, int layerMask) {
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    // The query shape already holds world coordinates, hence the identity transform here and in
    // the overlap test.
    shape.ComputeAABB(&box, identity, 0);
    return Collect(box, layerMask, [&](b2Fixture& fixture) {
        return b2TestOverlap(&shape, 0, fixture.GetShape(), 0, identity, fixture.GetBody()->GetTransform());
    });
}

Collider2D* First(const std::vector<Collider2D*>& hits) { return hits.empty() ? nullptr : hits.front(); }

struct NearestHit : b2RayCastCallback {
    int layerMask;
    bool hitTriggers;
    RaycastHit2D hit;

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        // -1 tells Box2D to skip this fixture and leave the ray at its current length.
        if (!Accepts(fixture, layerMask, hitTriggers)) return -1;
        Collider2D* collider = ColliderOf(fixture);
        // Box2D reports fixtures in no useful order, so nearness is compared here and equal
        // fractions go to the lower id.
        if (!hit.collider || fraction < hit.fraction ||
            (fraction == hit.fraction && collider->physicsId() < hit.collider->physicsId()))
            hit = {collider, ToVector2(point), ToVector2(normal), 0, fraction};
        // Shortens the ray to this hit: after 0.4, anything farther away need not be looked at.
        return fraction;
    }
};

}  // namespace

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    b2Vec2 p = ToB2(point);
    // The tree is searched with a box, so the point gets a tiny margin; TestPoint then checks the
    // exact position.
    b2AABB box{p - b2Vec2(b2_linearSlop, b2_linearSlop), p + b2Vec2(b2_linearSlop, b2_linearSlop)};
    return First(Collect(box, layerMask, [p](b2Fixture& fixture) { return fixture.TestPoint(p); }));
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
    return First(OverlapCircleAll(center, radius, layerMask));
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    circle.m_radius = std::max(0.0f, radius);
    return OverlapShape(circle, layerMask);
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask) {
    b2PolygonShape box;
    // SetAsBox takes half extents: a size of 4 by 2 gives 2 and 1.
    box.SetAsBox(std::max(0.0f, size.x * 0.5f), std::max(0.0f, size.y * 0.5f), ToB2(center), angle * Mathf::Deg2Rad);
    return First(OverlapShape(box, layerMask));
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    Vector2 unit = direction.normalized();
    float length = std::isfinite(distance) ? distance : kUnlimitedCast;
    if (unit == Vector2::zero || !(length > 0)) return {};
    RaycastHit2D hit = Linecast(origin, origin + unit * length, layerMask);
    // With a length of 10, a fraction of 0.25 gives 2.5; a miss leaves both at 0.
    hit.distance = hit.fraction * length;
    return hit;
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask) {
    // Box2D asserts that a ray has some length.
    if ((end - start).sqrMagnitude() <= 0) return {};
    Physics2D& physics = Current();
    physics.SyncTransforms();
    NearestHit nearest;
    nearest.layerMask = layerMask;
    nearest.hitTriggers = physics.settings.queriesHitTriggers;
    physics.box2d().RayCast(&nearest, ToB2(start), ToB2(end));
    nearest.hit.distance = nearest.hit.fraction * Vector2::Distance(start, end);
    return nearest.hit;
}

}  // namespace engine
