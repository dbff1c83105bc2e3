/*
 * Turns the hero's trigger entries and exits into delayed Hide and Show calls, with hidePending
 * marking a Hide still waiting; other colliders are ignored.
 */
#include "game/level_objects/door.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/hero/fly_logic.hpp"

namespace game {

AMBRIX_COMPONENT(Door);

namespace {
bool IsHero(const engine::Collider2D& other) { return other.gameObject()->tag == FlyLogic::PlayerTag; }
}  // namespace

void Door::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!IsHero(other) || hidePending) return;
    // A show left from an earlier exit could otherwise undo the hide: with 2 seconds of it
    // remaining and enterDelay 1, it would run a second after Hide.
    CancelInvoke("Show");
    hidePending = true;
    Invoke("Hide", enterDelay);
}

void Door::OnTriggerExit2D(engine::Collider2D& other) {
    if (!IsHero(other)) return;
    if (hidePending) CancelInvoke("Hide");
    hidePending = false;
    Invoke("Show", exitDelay);
}

void Door::Hide() {
    hidePending = false;
    if (target) target->SetActive(false);
}

void Door::Show() {
    if (target) target->SetActive(true);
}

void Door::Fields(engine::FieldVisitor& f) {
    f("enterDelay", enterDelay);
    f("exitDelay", exitDelay);
    f("target", target);
    f("hidePending", hidePending);
}

}  // namespace game
