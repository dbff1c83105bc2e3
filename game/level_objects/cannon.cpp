/*
 * A countdown in Update decides when to shoot, CanFire decides whether the template allows it, and
 * Fire makes the copy and releases it. Start only reports an unusable template; the test is
 * repeated at each shot.
 */
#include "game/level_objects/cannon.hpp"

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/instantiate.hpp"

namespace game {

AMBRIX_COMPONENT(Cannon);

void Cannon::Start() {
    timer = firstDelay;
    if (!bulletPrefab)
        engine::Debug::LogError(std::string(CannonNoBulletMessage) + ToString());
    else if (!CanFire())
        engine::Debug::LogError(std::string(BulletWithoutBodyMessage) + ToString());
}

void Cannon::Update() {
    timer -= engine::Time::deltaTime;
    if (timer > 0) return;
    if (CanFire()) Fire();
    // The timer restarts from the full interval and drops any overshoot: with interval 1, a timer
    // that reached -0.02 goes back to 1, not 0.98.
    timer = interval;
}

// A copy without a body would stay where it was put, and each frame would add another one there.
bool Cannon::CanFire() const { return bulletPrefab && bulletPrefab->GetComponent<engine::Rigidbody2D>(); }

void Cannon::Fire() {
    engine::GameObject* bullet =
        engine::Instantiate(bulletPrefab.Get(), transform()->position(), bulletPrefab->transform()->rotation());
    // The copy's body can be used without a test because CanFire has just found one on the
    // template.
    bullet->GetComponent<engine::Rigidbody2D>()->SetIsKinematic(false);
}

void Cannon::Fields(engine::FieldVisitor& f) {
    f("interval", interval);
    f("firstDelay", firstDelay);
    f("bulletPrefab", bulletPrefab);
    f("timer", timer);
}

}  // namespace game
