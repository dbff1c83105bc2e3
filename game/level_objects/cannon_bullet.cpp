/*
 * Start caches the body, and Update then counts flight time and watches the viewport, but only
 * while that body is not kinematic. Leaving the view, outliving the lifetime and hitting a stopper
 * each destroy the whole object.
 */
#include "game/level_objects/cannon_bullet.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "game/hero/screen_properties.hpp"

namespace game {

AMBRIX_COMPONENT(CannonBullet);

void CannonBullet::Start() { body = GetComponent<engine::Rigidbody2D>(); }

// A template held kinematic (or a bullet frozen by a pause) is not in flight and keeps its time.
void CannonBullet::Update() {
    if (!body || body->isKinematic()) return;
    flightTime += engine::Time::deltaTime;
    if (engine::Camera* view = engine::Camera::main()) {
        bool inside = ScreenProperties::IsStrictlyInside(view->WorldToViewportPoint(transform()->position()));
        // The flag is tested before this frame's result is added to it, so a bullet fired from
        // outside the view survives until it has entered: outside, inside, outside destroys it on
        // the third frame.
        if (seenInPlayArea && !inside) {
            Destroy(gameObject());
            return;
        }
        seenInPlayArea = seenInPlayArea || inside;
    }
    // This check also runs without a main camera, when the view test is skipped.
    if (flightTime > lifetime) Destroy(gameObject());
}

void CannonBullet::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (collision.gameObject->tag == BulletStopTag) Destroy(gameObject());
}

void CannonBullet::Fields(engine::FieldVisitor& f) {
    f("lifetime", lifetime);
    f("body", body);
    f("flightTime", flightTime);
    f("seenInPlayArea", seenInPlayArea);
}

}  // namespace game
