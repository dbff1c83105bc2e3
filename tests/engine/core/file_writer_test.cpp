/*
 * Exercises the path a save takes: a request names a file and a function that produces its text,
 * the end of a world step hands the requests to a writer thread, and a flush waits until they are
 * done. The tests stop or slow that thread through the atomic write hook to see what the main
 * thread may do meanwhile. The last two belong together: one saves without end in a child process,
 * the other kills it and reads what is left on disk.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include "engine/core/atomic_file.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/file_writer.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_format.hpp"
#include "engine/scene/scene_loader.hpp"
#include "tests/engine/core/temp_folder.hpp"

using namespace engine;

namespace {

class FileWriterTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetStderrEnabled(false); }
    void TearDown() override {
        // Flushes first, so that no write of this test is still running when the hook is replaced
        // and the folder member is destroyed.
        FileWriter::Flush();
        SetAtomicWriteHook({});
        Debug::SetStderrEnabled(true);
    }
    engine_test::TempFolder folder;
};

// Holds the writer thread inside its next write until released.
struct Gate {
    // Guards both flags; each wait tests its flag under this lock, so a notification sent before
    // the wait begins is not lost.
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false, open = false;
    // Called on the writer thread: reports its arrival, then sleeps until the gate opens. If the
    // gate is already open it returns at once.
    void Enter() {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
    }
    void WaitUntilEntered() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return entered; });
    }
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

}  // namespace

TEST_F(FileWriterTest, TheRequestsOfOneFrameAreOneWriteOfTheLatest) {
    World world;
    int produced = 0;
    // The counter is static and keeps running across tests, so only the difference is compared.
    const long before = FileWriter::WritesStarted();
    // All three name the same path, so the later request replaces the earlier one and only the
    // producer of "third" runs. The text is captured by value because the loop variable changes
    // before a producer is called.
    for (const char* text : {"first", "second", "third"})
        FileWriter::Request(folder / "data", [&produced, text] { ++produced; return std::string(text); }, "data");
    EXPECT_FALSE(std::filesystem::exists(folder / "data")) << "nothing is written inside the frame";
    world.Step(0.02f);
    FileWriter::Flush();
    EXPECT_EQ(produced, 1);
    EXPECT_EQ(FileWriter::WritesStarted() - before, 1);
    EXPECT_EQ(folder.Read("data"), "third");
}

TEST_F(FileWriterTest, WritesLeaveTheFrameInTheOrderAskedAndFlushWaitsForThem) {
    World world;
    Gate gate;
    std::vector<std::string> order;  // touched by the writer thread only until the flush below
    SetAtomicWriteHook([&](const std::filesystem::path& temporary) {
        order.push_back(temporary.filename().string());
        // Only the first write stops at the gate; the second passes freely once the first is done.
        if (order.size() == 1) gate.Enter();
    });
    // "b" is asked for before "a", so a writer that sorted by path would fail the order check.
    FileWriter::Request(folder / "b", [] { return std::string("B"); }, "b");
    FileWriter::Request(folder / "a", [] { return std::string("A"); }, "a");
    world.Step(0.02f);
    gate.WaitUntilEntered();
    world.Step(0.02f);  // the frame goes on while the writer is held inside the first write
    EXPECT_FALSE(std::filesystem::exists(folder / "a"));
    gate.Open();
    FileWriter::Flush();
    ASSERT_EQ(order.size(), 2u);
    // rfind with position 0 tests for a prefix; the rest of the temporary name is left open.
    EXPECT_EQ(order[0].rfind(".b.tmp-", 0), 0u) << order[0];
    EXPECT_EQ(order[1].rfind(".a.tmp-", 0), 0u) << order[1];
    EXPECT_EQ(folder.Read("a"), "A");
}

TEST_F(FileWriterTest, AFailedWriteIsLoggedOnTheMainThread) {
    LogCapture log;
    // The parent folder does not exist, so the temporary file cannot be made. No step runs here:
    // the flush alone carries the request through and has the error logged when it returns.
    FileWriter::Request(folder / "missing" / "data", [] { return std::string("x"); }, "the data");
    FileWriter::Flush();
    EXPECT_TRUE(log.Contains(LogType::Error, "the data not saved: cannot create a temporary file"));
}

TEST_F(FileWriterTest, ThePreferencesOfAFrameAreWrittenOnceAfterIt) {
    World world;
    PlayerPrefs::UseFile(folder / "prefs.json");
    const long before = FileWriter::WritesStarted();
    for (int i = 1; i <= 3; ++i) {
        PlayerPrefs::SetInt("level", i);
        PlayerPrefs::Save();
    }
    world.Step(0.02f);
    FileWriter::Flush();
    EXPECT_EQ(FileWriter::WritesStarted() - before, 1);
    // A separate store reads the file back, so the 3 comes from disk and not from the values held
    // by PlayerPrefs.
    EXPECT_EQ(PrefsStore(folder / "prefs.json").GetInt("level"), 3);
    PlayerPrefs::UseFile({});
}

TEST_F(FileWriterTest, ASceneLoadWaitsForTheWritesOfTheFrameBeforeIt) {
    World world;
    SceneLoader::Open(AMBRIX_TEST_FIXTURES "/scene_data");
    // The delay makes waiting visible: a step that returns before 300 ms have passed leaves the
    // file absent.
    SetAtomicWriteHook([](const std::filesystem::path&) { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
    FileWriter::Request(folder / "kept", [] { return std::string("k"); }, "kept");
    world.Step(0.02f);
    EXPECT_FALSE(std::filesystem::exists(folder / "kept")) << "a frame without a load does not wait";
    FileWriter::Flush();

    FileWriter::Request(folder / "saved", [] { return std::string("s"); }, "saved");
    SceneLoader::LoadLevel(0);
    world.Step(0.02f);
    EXPECT_TRUE(std::filesystem::exists(folder / "saved")) << "the load waited for it";
}

// Run by the test below in a process of its own, which it kills: saves the preferences every frame.
TEST(FileWriterKillChild, DISABLED_SavesUntilKilled) {
    const char* folder = std::getenv("AMBRIX_KILL_FOLDER");
    // Without the variable the endless loop is never entered, even when disabled tests are run by
    // hand.
    if (!folder) GTEST_SKIP();
    Debug::SetStderrEnabled(false);
    World world;
    PlayerPrefs::UseFile(std::filesystem::path(folder) / "prefs.json");
    for (int frame = 0;; ++frame) {
        // All 50 keys carry the same frame number, so a file mixed from two frames would show
        // unequal values.
        for (int key = 0; key < 50; ++key) PlayerPrefs::SetInt("key" + std::to_string(key), frame);
        PlayerPrefs::Save();
        world.Step(0.02f);
    }
}

TEST_F(FileWriterTest, AKillAtAnyMomentLeavesTheOldOrTheNewStoreNeverATornOne) {
    std::mt19937 random(7);
    // Made before the fork: between fork and exec the child may only make async-signal-safe calls.
    std::string variable = "AMBRIX_KILL_FOLDER=" + folder.path().string();
    char* environment[] = {variable.data(), nullptr};
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Starts this same test binary again with only the child test selected and only the
            // one variable in its environment.
            execle("/proc/self/exe", "ambrix_tests", "--gtest_filter=FileWriterKillChild.DISABLED_SavesUntilKilled",
                   "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr), environment);
            // Reached only if the exec fails. The parent then sees a normal exit instead of a
            // signal, and the WIFSIGNALED check fails.
            _exit(127);
        }
        // Once the first save is on disk, at a moment of its writes chosen at random.
        for (int wait = 0; wait < 1000 && !std::filesystem::exists(folder / "prefs.json"); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        kill(child, SIGKILL);
        int status = 0;
        // Reaps the child, so it can no longer touch the file when the store is read.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ran until it was killed";
        PrefsReadResult stored = ReadPrefsJson(folder.Read("prefs.json"));
        ASSERT_EQ(stored.status, PrefsReadResult::Status::Read) << stored.problem;
        ASSERT_EQ(stored.entries.size(), 50u);
        for (auto& [key, value] : stored.entries) EXPECT_EQ(value, stored.entries.begin()->second) << "one frame's store";
    }
}
