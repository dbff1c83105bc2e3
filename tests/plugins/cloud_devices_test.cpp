// Two installations of the game on one cloud folder: each device is a run of the shell with its own user
// folder, one after the other, as two machines whose sync tool shares the cloud folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/user_folder.hpp"
#include "engine/host/host_app.hpp"
#include "engine/kits/cloud_store.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/level_manager.hpp"
#include "game/core/scene.hpp"
#include "game/core/scene_manager.hpp"
#include "tests/engine/core/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

// The source folder comes from the build, so assets and input scripts are found whatever the
// working directory is.
const fs::path kSource = AMBRIX_SOURCE_DIR;

// All runs of a test share one process, so Run has to replace by hand what a real second machine
// would have of its own. The log adds up over the runs.
class CloudDevices : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept so that TearDown can put it back, and no device folder stays in force for later
        // tests.
        userFolder_ = engine::UserFolder::Path();
        engine::Debug::SetStderrEnabled(false);
    }
    void TearDown() override {
        // Lets go of the device's file before the temporary folder is removed, which happens after
        // TearDown, when the members are destroyed.
        engine::PlayerPrefs::UseFile({});
        engine::UserFolder::Set(userFolder_);
        engine::CloudKeyValueStore::Reset();
        engine::CloudKeyValueStore::settings() = engine::CloudSettings{};
        engine::Debug::SetStderrEnabled(true);
    }

    // Runs the shell as `device`: level 0 is the menu; `script` plays the level by its solution.
    void Run(const std::string& device, int level, const std::string& script = "", int frames = 30) {
        engine::host::Options o;
        o.dataDir = (kSource / "assets").string();
        o.userDir = (folder / device).string();
        o.cloudDir = (folder / "shared").string();
        o.headless = true;
        o.level = level;
        // At 0.02 s a frame, the default 30 frames are 0.6 s of game time and 400 are 8 s, room
        // for a level to be played through.
        o.frames = frames;
        o.fixedDt = 0.02f;
        if (!script.empty()) o.inputFile = (kSource / "tests" / "levels" / script).string();
        // Switches to this device's own preferences before the shell starts. Otherwise B could
        // still see A's values in memory and the test would pass without the cloud.
        engine::PlayerPrefs::UseFile(folder / device / "prefs.json");
        // These statics outlive a run, so they are set back by hand for the next one.
        game::GameManager::paused = false;
        game::Scene::lastLevelIndex = -1;
        std::ostringstream err;
        engine::LogCapture captured;
        // A failure here leaves only Run; the calling test goes on to its own checks.
        ASSERT_EQ(engine::host::RunHost(o, folder.path(), err), 0) << err.str();
        for (auto& entry : captured.entries()) log += entry.message + "\n";
    }
    // Opens the file anew on each call, so it shows what was saved and not what is held in memory.
    engine::PrefsStore Stored(const std::string& device) const { return engine::PrefsStore(folder / device / "prefs.json"); }

    static std::string Best(int level) {
        // The scene prefix is appended as a C string, so it must end in a null character, as a
        // literal does.
        return std::string(game::SceneManager::BestCollectedKeyPrefix) + game::SceneManager::LevelScenePrefix.data() +
               std::to_string(level);
    }

    engine_test::TempFolder folder;
    fs::path userFolder_;
    std::string log;
};

}  // namespace

TEST_F(CloudDevices, AFreshDeviceGetsTheProgressAndItsOwnComesBack) {
    Run("a", 1, "level1.input", 400);
    ASSERT_EQ(Stored("a").GetInt(Best(1)), 3) << "device A completes level 1";

    // B only opens the menu and plays nothing, so its 3 stars can only have come through the
    // shared folder.
    Run("b", 0);
    EXPECT_EQ(Stored("b").GetInt(Best(1)), 3) << "the fresh device B holds A's progress";
    EXPECT_EQ(Stored("b").GetString(game::LevelManager::UnlockKey(2)), game::LevelManager::UnlockedValue);
    EXPECT_EQ(Stored("a").GetInt(Best(1)), 3) << "B's start wiped nothing on A";

    Run("b", 2, "level2.input", 500);
    ASSERT_EQ(Stored("b").GetInt(Best(2)), 3);
    // A starts with level 1 of its own and must gain level 2 without losing it.
    Run("a", 0);
    EXPECT_EQ(Stored("a").GetInt(Best(1)), 3);
    EXPECT_EQ(Stored("a").GetInt(Best(2)), 3) << "B's later progress reaches A";
}

TEST_F(CloudDevices, AHeadlessRunPrintsTheMirrorsStartAndLeavesACloudCopy) {
    Run("a", 0);
    EXPECT_NE(log.find("PlayerPrefsAutoSync: iCloud Supported. Initializing."), std::string::npos) << log;
    ASSERT_TRUE(fs::exists(folder / "shared" / "kvstore.json"));
    std::ifstream in(folder / "shared" / "kvstore.json");
    std::string problem;
    auto payload = engine::ReadCloudJson(std::string(std::istreambuf_iterator<char>(in), {}), problem);
    ASSERT_TRUE(payload) << problem;
    // The whole store is compared, so a key missing from the cloud copy fails as well as a wrong
    // value.
    EXPECT_EQ(payload->entries["PlayerPrefs"].entries, Stored("a").Entries());
}
