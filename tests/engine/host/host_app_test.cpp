/*
 * Runs the whole host in process through RunHost and reads its outcome from three places: the
 * return code, the error stream and the trace file. In these tests 0 is a completed run, 1 a data
 * folder that cannot be loaded, and 2 an option that cannot be honoured. FixtureRun supplies
 * options that work, and a test then changes just what it is about. The last test leaves RunHost
 * aside and drives Lifecycle directly, with PauseWatcher recording what scripts are told.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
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

// Both callbacks write to one list, so a test can check the order of pause against focus and not
// merely that each came.
class PauseWatcher : public Script {
public:
    std::vector<std::string> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
};

// A short headless run of the game-scenes fixture in fixed steps, its user folder and its trace in `folder`.
Options FixtureRun(const engine_test::TempFolder& folder) {
    Options o;
    o.dataDir = AMBRIX_TEST_FIXTURES "/game_scenes";
    // Neither the user folder nor the trace is created here, so finding one of them afterwards
    // shows that the host got far enough to make it.
    o.userDir = (folder / "user").string();
    o.headless = true;
    o.frames = 5;
    o.fixedDt = 0.02f;
    o.traceFile = (folder / "trace.jsonl").string();
    return o;
}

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
    Options o = FixtureRun(folder);
    std::ostringstream err;
    EXPECT_EQ(RunHost(o, folder.path(), err), 0) << err.str();
    std::string trace = folder.Read("trace.jsonl");
    EXPECT_NE(trace.find("\"kind\":\"scene\""), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"name\":\"Menu\""), std::string::npos) << trace;
}

TEST(HostStartup, WhatCannotStartIsRefusedWithOneLineNamingIt) {
    struct Case {
        const char* name;
        std::function<void(Options&, const engine_test::TempFolder&)> set;
        std::string says;  // a part of the one line written, with {} for the folder of the case
    };
    // The table is built before any case has its folder, hence the placeholder in the expected
    // text and a setter that receives the folder later.
    const Case cases[] = {
        {"missing input", [](Options& o, auto& f) { o.inputFile = (f / "none.jsonl").string(); },
         "cannot read the input file {}/none.jsonl"},
        {"input that is a folder", [](Options& o, auto& f) { o.inputFile = f.path().string(); },
         "cannot read the input file {}"},
        {"malformed input",
         [](Options& o, auto& f) {
             // 1e999 is correct JSON grammar but beyond the largest double, about 1.8e308, so this
             // line fails on its range and not on its syntax.
             f.Write("big.jsonl", R"({"time": 1e999, "phase": "down"})");
             o.inputFile = (f / "big.jsonl").string();
         },
         "{}/big.jsonl: input line 1: "},
        {"level outside the build list", [](Options& o, auto&) { o.level = 999; },
         "--level 999: the build list of " AMBRIX_TEST_FIXTURES "/game_scenes has no scene Level999"},
        {"trace in a missing folder", [](Options& o, auto& f) { o.traceFile = (f / "no" / "trace.jsonl").string(); },
         "cannot write the trace file {}/no/trace.jsonl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_test::TempFolder folder;
        Options o = FixtureRun(folder);
        // The setter goes over options that would otherwise run, which leaves its one change as
        // the only cause of the refusal.
        c.set(o, folder);
        std::string says = c.says;
        // The level case has no placeholder, and replacing at npos would throw, hence the test.
        // Only the first placeholder is filled in.
        if (auto at = says.find("{}"); at != std::string::npos) says.replace(at, 2, folder.path().string());
        std::ostringstream err;
        EXPECT_EQ(RunHost(o, folder.path(), err), 2);
        const std::string text = err.str();
        EXPECT_EQ(text.find(says), 0u) << text;
        // The first line break must also be the last character. An empty text would pass here,
        // with npos on both sides, but the check above already fails on it.
        EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line, ended: " << text;
        EXPECT_FALSE(std::filesystem::exists(folder / "trace.jsonl")) << "refused before anything ran";
        EXPECT_FALSE(std::filesystem::exists(folder / "user")) << "refused before anything ran";
    }
}

TEST(HostStartup, ALevelOfTheBuildListIsTheFirstSceneLoaded) {
    engine_test::TempFolder folder;
    Options o = FixtureRun(folder);
    o.level = 2;
    std::ostringstream err;
    EXPECT_EQ(RunHost(o, folder.path(), err), 0) << err.str();
    std::string trace = folder.Read("trace.jsonl");
    EXPECT_NE(trace.find("\"kind\":\"scene\",\"name\":\"Level2\""), std::string::npos) << trace;
}

// Without --data the program reads the folder installed next to it; run from the build tree, where there is
// none, it reads the source tree's.
TEST(HostStartup, WithoutADataFolderTheInstalledOneElseTheSourceTreesIsRead) {
    engine_test::TempFolder folder;
    Options o = FixtureRun(folder);
    // An empty dataDir stands for the option not given. The second argument of RunHost is the
    // folder the program counts as its own, and it has no "data" inside yet, so this run falls
    // back to the source tree.
    o.dataDir.clear();
    o.level = 1;
    std::ostringstream err;
    EXPECT_EQ(RunHost(o, folder.path(), err), 0) << err.str();
    EXPECT_NE(folder.Read("trace.jsonl").find("\"kind\":\"scene\",\"name\":\"Level1\""), std::string::npos);

    // Now the program's folder does hold "data", so the same options must stop at it with code 1
    // instead of falling back again.
    std::filesystem::create_directories(folder / "data");
    folder.Write("data/mainData", "{");  // a damaged installation is reported, not passed over
    EXPECT_EQ(RunHost(o, folder.path(), err), 1);
    EXPECT_NE(err.str().find("mainData: not valid JSON"), std::string::npos) << err.str();
}

TEST(HostLifecycle, FocusLossPausesTheEngineAndSavesThePreferences) {
    engine_test::TempFolder folder;
    Debug::SetStderrEnabled(false);
    // The preferences file, the background behaviour and the stderr switch are static and outlive
    // this test, so its last lines put them back for the tests that follow.
    PlayerPrefs::UseFile(folder / "prefs.json");
    World world;
    auto* watcher = GameObject::Create("w")->AddComponent<PauseWatcher>();
    world.Step(0.02f);
    // Gives the preferences something to save; the file's existence after the focus loss is the
    // evidence that pausing wrote it.
    PlayerPrefs::SetInt("progress", 3);
    Application::runInBackground = 0;
    Lifecycle lifecycle(world);
    lifecycle.FocusLost();
    lifecycle.FocusLost();  // a second loss without a gain changes nothing
    EXPECT_TRUE(lifecycle.enginePaused());
    EXPECT_TRUE(std::filesystem::exists(folder / "prefs.json")) << "pausing saves";
    lifecycle.FocusGained();
    EXPECT_FALSE(lifecycle.enginePaused());
    // Four entries for three calls: the repeated loss added none. Pause comes before blur and
    // resume before focus, an order scripts may depend on.
    EXPECT_EQ(watcher->heard, (std::vector<std::string>{"pause", "blur", "resume", "focus"}));

    Application::runInBackground = 2;
    lifecycle.FocusLost();
    EXPECT_FALSE(lifecycle.enginePaused()) << "other background behaviours keep running";
    lifecycle.FocusGained();
    Application::runInBackground = 0;
    PlayerPrefs::UseFile({});
    Debug::SetStderrEnabled(true);
}
