/*
 * Checks which levels count as open, and how unlocks reach the preferences file and come back at
 * the next start. Each test makes a hub, drives its LevelManager directly or through the
 * LevelCompleted broadcast, and looks at the open levels or the stored keys. A restart destroys
 * the hub and reads the file again before making a new one, so what is open afterwards comes from
 * levelOffset and the stored unlocks.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/prefs_store.hpp"
#include "game/core/level_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using engine::PlayerPrefs;
using game::GameManager;
using game::Level;
using game::LevelManager;
using namespace game_test;

namespace {

class LevelManagerTest : public GameCoreFixture {
protected:
    // Starts a hub whose LevelManager has that offset, as the game starts.
    LevelManager* Start(int levelOffset = 1) {
        hub_ = MakeHub(world);
        auto* levels = hub_->GetComponent<LevelManager>();
        // Must be set before the step below: the manager works out the open levels when it starts,
        // and it starts in that step.
        levels->levelOffset = levelOffset;
        world.Step(0.02f);
        return levels;
    }
    // The game ends and starts again: the store is read back from its file.
    LevelManager* Restart(int levelOffset = 1) {
        engine::Object::DestroyImmediate(hub_);
        PlayerPrefs::UseFile(prefsFile_);
        return Start(levelOffset);
    }
    // The unlock keys of a store; other managers keep their own keys there too.
    static int StoredUnlocks(const engine::PrefDictionary& entries) {
        int count = 0;
        for (auto& [key, value] : entries)
            if (key.ends_with(LevelManager::UnlockKeySuffix)) ++count;
        return count;
    }
    std::vector<int> Unlocked(const LevelManager& levels) {
        std::vector<int> open;
        // Looks two numbers past each end, -2 to 62 with a maxLevel of 60, so a level opened
        // outside the table would show up too.
        for (int n = -2; n <= LevelManager::maxLevel + 2; ++n)
            if (levels.IsUnlocked(n)) open.push_back(n);
        return open;
    }

    engine::GameObject* hub_ = nullptr;
};

}  // namespace

TEST_F(LevelManagerTest, FreshInstallOpensOnlyTheLevelAfterTheOffset) {
    const struct {
        // The level opened is offset + 1: 1 gives 2, 59 gives 60, and -1 gives 0, which is still a
        // valid number.
        int offset;
        std::vector<int> open;
    } cases[] = {{1, {2}}, {0, {1}}, {-1, {0}}, {59, {60}}};
    for (auto& c : cases) {
        if (hub_) engine::Object::DestroyImmediate(hub_);
        EXPECT_EQ(Unlocked(*Start(c.offset)), c.open) << c.offset;
    }
    EXPECT_EQ(StoredUnlocks(PlayerPrefs::Entries()), 0) << "the offset's unlock is not stored";
}

TEST_F(LevelManagerTest, OffsetOutsideTheLevelsIsLoggedAndOpensNothing) {
    // -2 and 60 would open -1 and 61, each one step outside the table. INT_MAX + 1 would overflow,
    // so the offset has to be judged without relying on that sum.
    for (int offset : {-2, 60, INT_MIN, INT_MAX}) {
        if (hub_) engine::Object::DestroyImmediate(hub_);
        log_.Clear();
        EXPECT_TRUE(Unlocked(*Start(offset)).empty()) << offset;
        EXPECT_TRUE(log_.Contains(engine::LogType::Error, "levelOffset")) << offset;
    }
}

TEST_F(LevelManagerTest, CompletedLevelIsStoredAndOpenAfterARestart) {
    LevelManager* levels = Start();
    // The record travels as the sender of the broadcast. Level 2 is open through the offset and 5
    // through this record.
    Level next(5, true);
    GameManager::GetNotificationManager()->Broadcast(game::NotificationsKeyProvider::LevelCompleted, &next);
    EXPECT_EQ(Unlocked(*levels), (std::vector<int>{2, 5}));

    // A second store opened on the same file sees what is on disk, not what PlayerPrefs holds in
    // memory, so the handler must have saved by now.
    engine::PrefsStore onDisk(prefsFile_);
    EXPECT_EQ(onDisk.GetString(LevelManager::UnlockKey(5)), LevelManager::UnlockedValue);
    EXPECT_EQ(StoredUnlocks(onDisk.Entries()), 1);

    EXPECT_EQ(Unlocked(*Restart()), (std::vector<int>{2, 5}));
}

TEST_F(LevelManagerTest, UnlockWrittenElsewhereCountsFromTheNextStart) {
    LevelManager* levels = Start();
    PlayerPrefs::SetString(LevelManager::UnlockKey(9), std::string(LevelManager::UnlockedValue));
    PlayerPrefs::SetString(LevelManager::UnlockKey(10), "yes");
    // Restart reads the file back, so both values have to be on disk first.
    PlayerPrefs::Save();
    EXPECT_FALSE(levels->IsUnlocked(9));
    EXPECT_EQ(Unlocked(*Restart()), (std::vector<int>{2, 9})) << "any other text reads as locked";
}

TEST_F(LevelManagerTest, UnlockAllStoresEveryLevel) {
    LevelManager* levels = Start();
    for (int n = 1; n <= LevelManager::maxLevel; ++n) levels->SaveLevel(Level(n, true));
    // Level 2 is already open through the offset, yet its unlock must be stored as well, or the
    // count would be 59.
    EXPECT_EQ(StoredUnlocks(engine::PrefsStore(prefsFile_).Entries()), 60);
    std::vector<int> all;
    for (int n = 1; n <= LevelManager::maxLevel; ++n) all.push_back(n);
    EXPECT_EQ(Unlocked(*Restart()), all);
}

TEST_F(LevelManagerTest, LevelNumbersOutsideTheTableAreRefused) {
    LevelManager* levels = Start();
    for (int id : {-1, 61, INT_MIN, INT_MAX}) {
        log_.Clear();
        EXPECT_FALSE(levels->IsUnlocked(id)) << id;
        levels->SaveLevel(Level(id, true));
        EXPECT_TRUE(log_.Contains(engine::LogType::Error, std::to_string(id))) << id;
        EXPECT_FALSE(PlayerPrefs::HasKey(LevelManager::UnlockKey(id))) << id;
    }
    EXPECT_EQ(StoredUnlocks(PlayerPrefs::Entries()), 0);
    levels->SaveLevel(Level(60, true));
    EXPECT_TRUE(levels->IsUnlocked(60));
}

TEST_F(LevelManagerTest, CompletionWithoutALevelRecordIsLoggedAndStoresNothing) {
    Start();
    // A transform is a valid sender but no Level, so the handler has to check what it was given
    // before reading a level number from it.
    GameManager::GetNotificationManager()->Broadcast(game::NotificationsKeyProvider::LevelCompleted, hub_->transform());
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "Level record"));
    EXPECT_EQ(StoredUnlocks(PlayerPrefs::Entries()), 0);
}

TEST_F(LevelManagerTest, NothingIsOpenBeforeTheManagerStarts) {
    // No step follows, so the manager exists but has not started.
    hub_ = MakeHub(world);
    EXPECT_TRUE(Unlocked(*hub_->GetComponent<LevelManager>()).empty());
}
