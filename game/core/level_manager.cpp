/*
 * Turns the stored unlocks into a table of levels at start and updates both when a level is
 * completed. Load fills the table before the hub is asked for LevelCompleted; from then on
 * OnLevelCompleted checks the sender and SaveLevel writes table and store. IsUnlocked answers from
 * the table alone, so a change made straight in the store is not seen until the next Load.
 */
#include "game/core/level_manager.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/core/scene_manager.hpp"

namespace game {

AMBRIX_COMPONENT(LevelManager);

using engine::PlayerPrefs;

std::string LevelManager::UnlockKey(int id) {
    return std::string(SceneManager::LevelScenePrefix) + std::to_string(id) + std::string(UnlockKeySuffix);
}

void LevelManager::Start() {
    Load();
    if (NotificationManager* hub = GameManager::GetNotificationManager())
        hub->AddListener(NotificationsKeyProvider::LevelCompleted,
                         NotificationManager::NotificationAction::Of(this, &LevelManager::OnLevelCompleted));
}

void LevelManager::Load() {
    for (int n = 0; n <= maxLevel; ++n) {
        std::string key = UnlockKey(n);
        bool unlocked = PlayerPrefs::HasKey(key) && PlayerPrefs::GetString(key) == UnlockedValue;
        levels[n] = std::make_unique<Level>(n, unlocked);
    }
    // The index used below is levelOffset + 1, so -1 opens entry 0 and 59 opens entry 60; the
    // default 1 opens level 2.
    if (levelOffset < -1 || levelOffset >= maxLevel) {
        engine::Debug::LogError("LevelManager: levelOffset " + std::to_string(levelOffset) +
                                " points outside the levels; no level is opened by it");
        return;
    }
    // Opened in the table only, whatever the store says; nothing is written.
    levels[levelOffset + 1] = std::make_unique<Level>(levelOffset + 1, true);
}

// Before the start the entries are null, which counts as locked.
bool LevelManager::IsUnlocked(int id) const { return InRange(id) && levels[id] && levels[id]->unlocked; }

void LevelManager::SaveLevel(const Level& level) {
    if (!InRange(level.id)) {
        engine::Debug::LogError("LevelManager: level " + std::to_string(level.id) + " does not exist; nothing stored");
        return;
    }
    levels[level.id] = std::make_unique<Level>(level.id, level.unlocked);
    PlayerPrefs::SetString(UnlockKey(level.id), std::string(UnlockedValue));
    PlayerPrefs::Save();
}

void LevelManager::OnLevelCompleted(engine::Component* sender) {
    // The cast also gives null for a null sender.
    auto* level = dynamic_cast<Level*>(sender);
    if (!level) {
        engine::Debug::LogError("LevelManager: LevelCompleted came without a Level record");
        return;
    }
    SaveLevel(*level);
}

void LevelManager::Fields(engine::FieldVisitor& f) { f("levelOffset", levelOffset); }

}  // namespace game
