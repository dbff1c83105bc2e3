/*
 * Broadcasts a hatch notification through the hub when the hero enters the trigger, or when
 * Activate is called directly.
 */
#include "game/level_objects/hatch_activator.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/fly_logic.hpp"

namespace game {

AMBRIX_COMPONENT(HatchActivator);

void HatchActivator::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject()->tag == FlyLogic::PlayerTag) Activate();
}

void HatchActivator::Activate() {
    NotificationManager* hub = GameManager::GetNotificationManager();
    // Without the hub there is nobody to broadcast through, so the call ends after the log.
    if (!hub) {
        engine::Debug::LogError("No hub object: no hatch drops for " + ToString());
        return;
    }
    // Passing itself as the sender lets a receiver read hatchId from it.
    hub->Broadcast(NotificationsKeyProvider::HatchActivated, this);
}

void HatchActivator::Fields(engine::FieldVisitor& f) { f("hatchId", hatchId); }

}  // namespace game
