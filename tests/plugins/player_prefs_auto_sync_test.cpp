#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/app_events.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/cloud_store.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "plugins/native/player_prefs_auto_sync.hpp"
#include "tests/engine/core/temp_folder.hpp"

using namespace engine;
using game_native::PlayerPrefsAutoSync;

namespace {

class AutoSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        PlayerPrefs::UseFile(folder / "prefs.json");
        CloudKeyValueStore::Reset();
        CloudKeyValueStore::settings() = CloudSettings{true, folder / "cloud", "this-device"};
    }
    void TearDown() override {
        PlayerPrefsAutoSync::Reset();
        CloudKeyValueStore::Reset();
        CloudKeyValueStore::settings() = CloudSettings{};
        PlayerPrefs::UseFile({});
        Debug::SetStderrEnabled(true);
    }
    int Uploads() const {
        int n = 0;
        for (auto& e : log.entries()) n += e.message == "PlayerPrefsAutoSync: Sending to iCloud";
        return n;
    }
    nlohmann::json Shared() const {
        std::ifstream in(folder / "cloud" / "kvstore.json");
        return nlohmann::json::parse(in);
    }
    // Another installation writing the shared store.
    void WriteFromElsewhere(long long revision, nlohmann::json entries) {
        std::filesystem::create_directories(folder / "cloud");
        nlohmann::json j = {{"version", 1}, {"revision", revision}, {"writer", "other-device"}, {"entries", entries}};
        std::ofstream(folder / "cloud" / "kvstore.json") << j.dump();
    }

    engine_test::TempFolder folder;
    LogCapture log;
    World world;
};

}  // namespace

TEST_F(AutoSyncTest, ABurstOfWritesGivesOneUploadASecondAfterTheLast) {
    PlayerPrefsAutoSync::start();
    ASSERT_TRUE(log.Contains("PlayerPrefsAutoSync: iCloud Supported. Initializing."));
    for (int i = 0; i < 10; ++i) {
        PlayerPrefs::SetInt("level" + std::to_string(i), i);
        world.Run(10, 0.02f);  // 0.2 s apart
    }
    EXPECT_EQ(Uploads(), 0);
    world.Run(40, 0.02f);  // 0.8 s after the last write
    EXPECT_EQ(Uploads(), 0);
    world.Run(15, 0.02f);
    EXPECT_EQ(Uploads(), 1);
    auto shared = Shared();
    EXPECT_EQ(shared["writer"], "this-device");
    EXPECT_EQ(shared["entries"]["PlayerPrefs"]["entries"]["level9"]["int"], 9);
    world.Run(100, 0.02f);
    EXPECT_EQ(Uploads(), 1);
}

TEST_F(AutoSyncTest, AnExternalChangeReplacesTheLocalStoreWithoutStartingAnUpload) {
    PlayerPrefs::SetInt("onlyLocal", 1);
    PlayerPrefs::SetString("language", "English");
    PlayerPrefsAutoSync::start();
    world.Step(0.02f);
    WriteFromElsewhere(5, {{"PlayerPrefs", {{"version", 2}, {"entries", {{"language", {{"string", "French"}}}}}}}});
    world.Run(3, 0.02f);
    EXPECT_TRUE(log.Contains("PlayerPrefsAutoSync: Receiving from iCloud"));
    EXPECT_EQ(PlayerPrefs::GetString("language"), "French");
    EXPECT_FALSE(PlayerPrefs::HasKey("onlyLocal")) << "local keys missing from the cloud copy are gone";
    EXPECT_FALSE(PlayerPrefsAutoSync::timerPending()) << "the replacing writes start no upload";
    EXPECT_TRUE(PlayerPrefsAutoSync::syncing());
    world.Run(100, 0.02f);
    EXPECT_EQ(Uploads(), 0);
    PlayerPrefs::SetInt("after", 1);
    EXPECT_TRUE(PlayerPrefsAutoSync::timerPending());
}

TEST_F(AutoSyncTest, AnExternalChangeWithoutTheEntryLeavesTheLocalStore) {
    PlayerPrefs::SetInt("kept", 7);
    PlayerPrefsAutoSync::start();
    world.Step(0.02f);
    WriteFromElsewhere(3, nlohmann::json::object());
    world.Run(3, 0.02f);
    EXPECT_TRUE(log.Contains("PlayerPrefsAutoSync: Receiving from iCloud"));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 7);
}

TEST_F(AutoSyncTest, APendingUploadStillFiresAfterAnExternalChange) {
    PlayerPrefsAutoSync::start();
    PlayerPrefs::SetInt("mine", 1);
    world.Run(10, 0.02f);
    WriteFromElsewhere(9, {{"PlayerPrefs", {{"version", 2}, {"entries", {{"theirs", {{"int", 2}}}}}}}});
    world.Run(60, 0.02f);
    EXPECT_EQ(Uploads(), 1);
    EXPECT_EQ(Shared()["entries"]["PlayerPrefs"]["entries"]["theirs"]["int"], 2) << "it uploads the replaced contents";
}

TEST_F(AutoSyncTest, WithoutACloudNothingStarts) {
    CloudKeyValueStore::settings().supported = false;
    PlayerPrefsAutoSync::start();
    EXPECT_TRUE(log.Contains("PlayerPrefsAutoSync: iCloud is not supported on this device/OS version."));
    CloudKeyValueStore::settings() = CloudSettings{true, {}, ""};
    PlayerPrefsAutoSync::start();
    EXPECT_TRUE(log.Contains("PlayerPrefsAutoSync: iCloud is not enabled."));
    PlayerPrefs::SetInt("x", 1);
    EXPECT_FALSE(PlayerPrefsAutoSync::timerPending());
}

TEST_F(AutoSyncTest, StartsWhenTheShellHasFinishedLaunching) {
    AppEvents::PostDidFinishLaunching();
    EXPECT_TRUE(PlayerPrefsAutoSync::syncing());
}
