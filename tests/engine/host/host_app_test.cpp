#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/world.hpp"
#include "engine/core/application.hpp"
#include "engine/host/host_app.hpp"
#include "engine/host/lifecycle.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "tests/engine/core/temp_folder.hpp"

using namespace engine;
using namespace engine::host;

namespace {

class PauseWatcher : public Script {
public:
    std::vector<std::string> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
};

}  // namespace

TEST(HostStartup, AFolderWithoutItsManifestIsRefused) {
    engine_test::TempFolder empty;
    Options o;
    o.dataDir = empty.path().string();
    o.headless = true;
    std::ostringstream err;
    EXPECT_EQ(RunHost(o, empty.path(), err), 1);
    EXPECT_NE(err.str().find("engine intialization failed"), std::string::npos) << err.str();
}

TEST(HostStartup, HeadlessRunOfAFixtureWritesItsTrace) {
    engine_test::TempFolder folder;
    Options o;
    o.dataDir = AMBRIX_TEST_FIXTURES "/game_scenes";
    o.userDir = (folder / "user").string();
    o.headless = true;
    o.frames = 5;
    o.fixedDt = 0.02f;
    o.traceFile = (folder / "trace.jsonl").string();
    std::ostringstream err;
    EXPECT_EQ(RunHost(o, folder.path(), err), 0) << err.str();
    std::string trace = folder.Read("trace.jsonl");
    EXPECT_NE(trace.find("\"kind\":\"scene\""), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"name\":\"Menu\""), std::string::npos) << trace;
}

TEST(HostLifecycle, FocusLossPausesTheEngineAndSavesThePreferences) {
    engine_test::TempFolder folder;
    Debug::SetStderrEnabled(false);
    PlayerPrefs::UseFile(folder / "prefs.json");
    World world;
    auto* watcher = GameObject::Create("w")->AddComponent<PauseWatcher>();
    world.Step(0.02f);
    PlayerPrefs::SetInt("progress", 3);
    Application::runInBackground = 0;
    Lifecycle lifecycle(world);
    lifecycle.FocusLost();
    lifecycle.FocusLost();  // a second loss without a gain changes nothing
    EXPECT_TRUE(lifecycle.enginePaused());
    EXPECT_TRUE(std::filesystem::exists(folder / "prefs.json")) << "pausing saves";
    lifecycle.FocusGained();
    EXPECT_FALSE(lifecycle.enginePaused());
    EXPECT_EQ(watcher->heard, (std::vector<std::string>{"pause", "blur", "resume", "focus"}));

    Application::runInBackground = 2;
    lifecycle.FocusLost();
    EXPECT_FALSE(lifecycle.enginePaused()) << "other background behaviours keep running";
    lifecycle.FocusGained();
    Application::runInBackground = 0;
    PlayerPrefs::UseFile({});
    Debug::SetStderrEnabled(true);
}
