/*
 * Keeps a component's Box2D fixtures in step with its transform, layer and properties. Enabling it
 * registers it with the physics and attaches it: a body is found above it or a static one made,
 * the local-to-body map is computed and the fixtures are built from that map. Property setters
 * rebuild from the stored map, while Sync computes a new one once the transform's version has
 * moved. A rigidbody has its mass updated after its fixtures change.
 */
#include "engine/physics/collider2d.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/box2d_bridge.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {
namespace {

constexpr float kFriction = 0.4f;

}  // namespace

AMBRIX_COMPONENT(Collider2D);

void Collider2D::Fields(FieldVisitor& f) {
    f("isTrigger", isTrigger_);
    f("offset", offset_);
}

// The sensor flag and the density are set as a fixture is created, so a switch rebuilds the
// fixtures.
void Collider2D::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    Refit();
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    Refit();
}

void Collider2D::OnEnable() {
    physics_ = &Physics2D::Current();
    // The id outlives disabling, so a collider enabled again keeps its place in the order.
    if (id_ == 0) id_ = physics_->NextId();
    physics_->Add(this);
    Attach();
}

void Collider2D::OnDisable() {
    if (!physics_) return;
    Detach();
    physics_->Remove(this);
    physics_ = nullptr;
}

// Only an object with a body in the simulation can give one; its first body then says whether it does.
Rigidbody2D* Collider2D::FindBody() const {
    // The walk starts at the collider's own object and passes over a Rigidbody2D that has no Box2D
    // body yet.
    for (Transform* t = gameObject()->transform(); t; t = t->parent())
        if (physics_->Simulates(*t->gameObject()))
            if (auto* body = t->gameObject()->GetComponent<Rigidbody2D>(); body && body->body()) return body;
    return nullptr;
}

// As one that moves with its body while it has one, as a static collider otherwise.
void Collider2D::WatchTransform(int delta) {
    transform()->Watch(rigidbody_ ? Physics2D::kMovesWithBody : Physics2D::kStaticCollider, delta);
}

void Collider2D::Attach() {
    rigidbody_ = FindBody();
    if (rigidbody_) {
        body_ = rigidbody_->body();
        rigidbody_->Attach(this);
    } else {
        Pose2D pose = PoseOf(*transform());
        b2BodyDef def;
        def.position = pose.position;
        def.angle = pose.angle;
        ownStatic_ = body_ = physics_->box2d().CreateBody(&def);
    }
    fit_ = ComputeFit();
    BuildFixtures();
    WatchTransform(1);
    // Noted so that Synced() holds until the transform or the layer changes again.
    syncedVersion_ = transform()->version();
    syncedLayer_ = gameObject()->layer;
    if (rigidbody_) rigidbody_->UpdateMass();
}

void Collider2D::Detach() {
    if (!body_) return;
    DestroyFixtures();
    // Must come before rigidbody_ is cleared: the kind of watch is chosen by it, and the one taken
    // in Attach has to be given back.
    WatchTransform(-1);
    physics_->ColliderDetached();
    if (rigidbody_) {
        rigidbody_->Detach(this);
        rigidbody_->UpdateMass();
        rigidbody_ = nullptr;
    }
    // Null when the body is a rigidbody's, which is not the collider's to destroy.
    if (ownStatic_) physics_->box2d().DestroyBody(ownStatic_);
    ownStatic_ = nullptr;
    body_ = nullptr;
}

// A Box2D frame has no scale, so scale and mirroring stay in the fit. The axes are only turned
// back by the frame's rotation; the origin also loses its position. With an unrotated body at (2,
// 0) and the object at (5, 1) scaled by 2, ex is (2, 0), ey (0, 2) and origin (3, 1).
Affine2 Collider2D::ComputeFit() const {
    Matrix4x4 m = transform()->localToWorldMatrix();
    const b2Transform& frame = body_->GetTransform();
    Affine2 fit;
    fit.ex = ToVector2(b2MulT(frame.q, b2Vec2(m.m00, m.m10)));
    fit.ey = ToVector2(b2MulT(frame.q, b2Vec2(m.m01, m.m11)));
    fit.origin = ToVector2(b2MulT(frame, b2Vec2(m.m03, m.m13)));
    return fit;
}

void Collider2D::BuildFixtures() {
    BuildShapes(fit_, [this](const b2Shape& shape) {
        b2FixtureDef def;
        // CreateFixture clones the shape, so it need not outlive this call.
        def.shape = &shape;
        def.isSensor = isTrigger_;
        def.density = isTrigger_ ? 0.0f : 1.0f;
        def.friction = kFriction;
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        fixtures_.push_back(body_->CreateFixture(&def));
    });
}

void Collider2D::DestroyFixtures() {
    for (b2Fixture* fixture : fixtures_) body_->DestroyFixture(fixture);
    fixtures_.clear();
}

void Collider2D::Refit() {
    // Without a body the setters only store their value; Attach builds from it later.
    if (!body_) return;
    DestroyFixtures();
    BuildFixtures();
    if (rigidbody_) rigidbody_->UpdateMass();
}

void Collider2D::Refilter() {
    for (b2Fixture* fixture : fixtures_) fixture->Refilter();
}

void Collider2D::Sync() {
    if (!body_) {
        Attach();
        return;
    }
    Transform* t = gameObject()->transform();
    if (t->version() != syncedVersion_) {
        syncedVersion_ = t->version();
        if (FindBody() != rigidbody_) {  // moved under another body, or out from under its own
            Detach();
            Attach();
            return;
        }
        if (ownStatic_) {
            // The static body moves first because ComputeFit measures against its frame. A plain
            // move or turn then leaves the fit as it was, and the fixtures with their contacts
            // survive.
            Pose2D pose = PoseOf(*t);
            ownStatic_->SetTransform(pose.position, pose.angle);
        }
        Affine2 fit = ComputeFit();
        if (!fit.NearlyEquals(fit_)) {
            fit_ = fit;
            Refit();
        }
    }
    if (gameObject()->layer != syncedLayer_) {
        syncedLayer_ = gameObject()->layer;
        Refilter();
    }
}

Bounds Collider2D::bounds() const {
    // The box is read from the fixtures, which lag behind a transform moved since the last sync.
    if (physics_ && transform()->version() != syncedVersion_) physics_->SyncTransforms();
    Vector3 at = transform()->position();
    if (fixtures_.empty()) return Bounds(at, Vector3::zero);
    // Starts inside out, so the first point sets both ends. A circle at (1, 2) of radius 0.5 gives
    // (0.5, 1.5) to (1.5, 2.5).
    b2Vec2 lo(b2_maxFloat, b2_maxFloat);
    b2Vec2 hi(-b2_maxFloat, -b2_maxFloat);
    auto grow = [&](b2Vec2 p, float radius) {
        lo = b2Min(lo, p - b2Vec2(radius, radius));
        hi = b2Max(hi, p + b2Vec2(radius, radius));
    };
    for (b2Fixture* fixture : fixtures_) {
        const b2Transform& frame = fixture->GetBody()->GetTransform();
        const b2Shape* shape = fixture->GetShape();
        switch (shape->GetType()) {
            case b2Shape::e_circle: {
                auto* circle = static_cast<const b2CircleShape*>(shape);
                grow(b2Mul(frame, circle->m_p), circle->m_radius);
                break;
            }
            case b2Shape::e_polygon: {
                auto* polygon = static_cast<const b2PolygonShape*>(shape);
                for (int i = 0; i < polygon->m_count; ++i) grow(b2Mul(frame, polygon->m_vertices[i]), 0);
                break;
            }
            case b2Shape::e_edge: {
                auto* edge = static_cast<const b2EdgeShape*>(shape);
                grow(b2Mul(frame, edge->m_vertex1), 0);
                grow(b2Mul(frame, edge->m_vertex2), 0);
                break;
            }
            default:
                break;
        }
    }
    Bounds box;
    box.SetMinMax(Vector3(lo.x, lo.y, at.z), Vector3(hi.x, hi.y, at.z));
    return box;
}

}  // namespace engine
