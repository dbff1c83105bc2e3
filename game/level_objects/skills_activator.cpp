/*
 * Lets the hero collect a pickup once and delivers its effect. The trigger handler marks the
 * pickup used, activates the skill, plays the sound and destroys the object. Activate either
 * broadcasts a notification, leaving the effect to its listeners, or spawns the prefab beside the
 * collector.
 */
#include "game/level_objects/skills_activator.hpp"

#include <string_view>

#include "engine/core/debug.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/scene/instantiate.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/fly_logic.hpp"

namespace game {

AMBRIX_COMPONENT(SkillsActivator);

namespace {

using Keys = NotificationsKeyProvider;

// The notification of each skill the hero takes by announcement, by SkillType value.
constexpr std::string_view kSkillNotifications[] = {Keys::ShieldCollected, Keys::SpeedBoostCollected,
                                                    Keys::WallPassCollected};

}  // namespace

void SkillsActivator::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject()->tag != FlyLogic::PlayerTag || used) return;
    // Set before anything else happens, so another entry during the rest of the frame stops at the
    // check above.
    used = true;
    Activate(other);
    if (AudioManager* audio = GameManager::GetAudioManager()) audio->PlaySound(sound);
    Destroy(gameObject());
}

void SkillsActivator::Activate(engine::Collider2D& other) {
    auto skill = static_cast<size_t>(skillType);
    // The table follows the enum order: WallPass is 2 and lies inside its three entries, while
    // SpawnPrefab is 3 and falls through to the branch below.
    if (skill < std::size(kSkillNotifications)) {
        if (NotificationManager* hub = GameManager::GetNotificationManager())
            hub->Broadcast(kSkillNotifications[skill], this);
        else
            engine::Debug::LogError("No hub object: the skill is lost, " + ToString());
    } else if (skillType == SkillType::SpawnPrefab) {
        SpawnNextTo(other);
    }
}

void SkillsActivator::SpawnNextTo(engine::Collider2D& other) {
    // Without a prefab nothing is spawned, though the pickup is still used up.
    if (!prefab) return;
    engine::Vector3 at = other.transform()->position();
    // The offset is added in world axes, whatever way the collector faces. A collector at (3, 1)
    // with offset (1, 0) puts the copy at (4, 1, 0).
    engine::Instantiate(prefab.Get(), {at.x + spawnOffset.x, at.y + spawnOffset.y, 0}, engine::Quaternion::identity);
}

void SkillsActivator::Fields(engine::FieldVisitor& f) {
    f("skillType", skillType);
    f("prefab", prefab);
    f("spawnOffset", spawnOffset);
    f("sound", sound);
}

}  // namespace game
