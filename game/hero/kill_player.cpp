/*
 * Turns a collision with the hero into one counted death and an unforced kill. Pause and resume
 * notifications drive the active flag, and ApplyColliders carries it over to the object's
 * colliders, recording their states on pause and restoring them on resume. The collision handler
 * tests every reason for refusal before it counts, so the counter and the kill stay in step.
 */
#include "game/hero/kill_player.hpp"

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/collision2d.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/death_counter.hpp"
#include "game/hero/fly_logic.hpp"

namespace game {

AMBRIX_COMPONENT(KillPlayer);

using Keys = NotificationsKeyProvider;

namespace {

struct Counter {
    std::string_view key, notification;
};

// By kind; any other value counts as the first kind.
constexpr Counter kCounters[] = {
    {KillPlayer::KillerDeathsKey0, Keys::KillerType0Deaths30},
    {KillPlayer::KillerDeathsKey1, Keys::KillerType1Deaths30},
    {KillPlayer::KillerDeathsKey2, Keys::KillerType2Deaths30},
};

// Keeps the index inside the table whatever number the field holds: 2 picks the third entry, while
// 7 or -1 falls back to entry 0.
const Counter& CounterOf(KillPlayer::typeOfKiller kind) {
    const int k = static_cast<int>(kind);
    return kCounters[k == 1 || k == 2 ? k : 0];
}

}  // namespace

void KillPlayer::Start() {
    NotificationManager* hub = GameManager::GetNotificationManager();
    if (!hub) {
        engine::Debug::LogError("No hub object: the hazard ignores pauses, " + ToString());
        return;
    }
    using Action = NotificationManager::NotificationAction;
    hub->AddListener(Keys::GamePaused, Action::Of(this, &KillPlayer::OnGamePaused));
    hub->AddListener(Keys::GameResumed, Action::Of(this, &KillPlayer::OnGameResumed));
}

void KillPlayer::OnGamePaused(engine::Component*) {
    if (!active) return;  // already off: the states from before the first pause stay recorded
    active = false;
    ApplyColliders();
}

// A resume without an earlier pause finds an empty record and leaves the colliders as they are.
void KillPlayer::OnGameResumed(engine::Component*) {
    active = true;
    ApplyColliders();
}

void KillPlayer::ApplyColliders() {
    if (active) {
        for (auto& [collider, wasEnabled] : collidersBeforePause_)
            if (collider) collider->SetEnabled(wasEnabled);
        // Emptied so that the next pause records fresh states. A collider that was off before the
        // pause is recorded as false and stays off after the resume.
        collidersBeforePause_.clear();
        return;
    }
    for (engine::Collider2D* collider : GetComponents<engine::Collider2D>()) {
        collidersBeforePause_.emplace_back(collider, collider->enabled());
        collider->SetEnabled(false);
    }
}

void KillPlayer::OnCollisionEnter2D(engine::Collision2D& collision) {
    // The tag test comes first, so the component lookup and its error concern only objects tagged
    // as the hero.
    if (!active || collision.gameObject->tag != FlyLogic::PlayerTag) return;
    FlyLogic* hero = collision.gameObject->GetComponent<FlyLogic>();
    if (!hero) {
        engine::Debug::LogError(collision.gameObject->ToString() + " has the hero's tag but no FlyLogic: " + ToString() +
                                " kills nothing");
        return;
    }
    // An unforced kill is refused for a shielded or dead hero, so those cases must leave before
    // CountDeath or they would raise the counter without a death. The global pause flag is tested
    // as well because active stays true on a hazard that found no hub to listen to.
    if (!hero->vulnerable || hero->shielded || GameManager::paused) return;
    const Counter& counter = CounterOf(killerType);
    CountDeath(counter.key, counter.notification, this);
    hero->Kill(false);
}

void KillPlayer::Fields(engine::FieldVisitor& f) {
    f("killerType", killerType);
    f("active", active);
}

}  // namespace game
