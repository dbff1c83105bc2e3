/*
 * Start subscribes to the hub, and the handler then filters each HatchActivated by sender type and
 * id before it releases the body. No state is kept besides the body's own kinematic flag, so a
 * repeated activation changes nothing.
 */
#include "game/level_objects/closing_hatch.hpp"

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/level_objects/hatch_activator.hpp"

namespace game {

AMBRIX_COMPONENT(ClosingHatch);

void ClosingHatch::Start() {
    if (NotificationManager* hub = GameManager::GetNotificationManager())
        hub->AddListener(NotificationsKeyProvider::HatchActivated,
                         NotificationManager::NotificationAction::Of(this, &ClosingHatch::OnHatchActivated));
    else
        engine::Debug::LogError("No hub object: the hatch never drops, " + ToString());
    if (!body) engine::Debug::LogError(std::string(MissingBodyText) + gameObject()->ToString());
}

void ClosingHatch::OnHatchActivated(engine::Component* sender) {
    // The cast gives null for a null sender as well as for another type, so one test covers both.
    // The body is tested here again because Start subscribes even when it is missing.
    auto* activator = dynamic_cast<HatchActivator*>(sender);
    if (!activator || activator->hatchId != hatchId || !body) return;
    body->SetIsKinematic(false);
}

void ClosingHatch::Fields(engine::FieldVisitor& f) {
    f("hatchId", hatchId);
    f("body", body);
}

}  // namespace game
