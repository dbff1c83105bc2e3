/*
 * Keeps one stored counter per key. A key not yet stored starts at 1 without a broadcast; later, a
 * count going from 29 to 30 broadcasts before it is stored, so a listener reading the store still
 * finds 29.
 */
#include "game/hero/death_counter.hpp"

#include <string>

#include "engine/prefs/player_prefs.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/stored_count.hpp"

namespace game {

namespace {
constexpr int kAnnouncedFrom = 30;
}

void CountDeath(std::string_view key, std::string_view notification, engine::Component* sender) {
    using engine::PlayerPrefs;
    const std::string k(key);
    int count = 1;
    if (PlayerPrefs::HasKey(k)) {
        count = OneMore(PlayerPrefs::GetInt(k));
        if (count >= kAnnouncedFrom)
            if (NotificationManager* hub = GameManager::GetNotificationManager()) hub->Broadcast(notification, sender);
    }
    PlayerPrefs::SetInt(k, count);
    PlayerPrefs::Save();
}

}  // namespace game
