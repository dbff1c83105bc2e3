/*
 * Checks the mirror that keeps the player preferences and a shared cloud file in step. A local
 * write starts a wait of about a second, and the upload follows once writes have stopped; a change
 * from elsewhere is merged into the local store, and an upload follows only if the cloud copy
 * lacks something. The world must be stepped for timers and incoming changes to act. File writes
 * finish in the background, so FileWriter::Flush has to come before the shared file is read or
 * replaced by a test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/app_events.hpp"
#include "engine/core/file_writer.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/cloud_store.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/core/scene_manager.hpp"
#include "game/hero/kill_player.hpp"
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
    // Pending writes are flushed first, while the folder and the settings still stand. The clock,
    // the store and the mirror are static, so what is not reset here would reach the next test.
    void TearDown() override {
        FileWriter::Flush();
        PlayerPrefsAutoSync::Reset();
        PrefsStore::SetClock({});
        CloudKeyValueStore::Reset();
        CloudKeyValueStore::settings() = CloudSettings{};
        PlayerPrefs::UseFile({});
        Debug::SetStderrEnabled(true);
    }
    // Counts the uploads by their log line, so clearing the log also sets this count back to 0.
    int Uploads() const {
        int n = 0;
        for (auto& e : log.entries()) n += e.message == "PlayerPrefsAutoSync: Sending to iCloud";
        return n;
    }
    nlohmann::json Shared() const {
        // Without the flush the file could be missing or still hold the upload before.
        FileWriter::Flush();
        std::ifstream in(folder / "cloud" / "kvstore.json");
        return nlohmann::json::parse(in);
    }
    // The preferences of the cloud copy, read as another installation reads them.
    PrefDictionary SharedPrefs() const {
        std::string problem;
        auto payload = ReadCloudJson(Shared().dump(), problem);
        // An ASSERT cannot be used in a function that returns a value, so an unreadable copy is
        // recorded as a failure and an empty dictionary is returned.
        EXPECT_TRUE(payload) << problem;
        return payload ? payload->entries["PlayerPrefs"].entries : PrefDictionary{};
    }
    // Another installation writing the shared store.
    void WriteFromElsewhere(long long revision, nlohmann::json entries) {
        FileWriter::Flush();  // this installation's own write lands first
        // The cloud folder may not exist before this installation's first upload, and ofstream
        // creates no folders.
        std::filesystem::create_directories(folder / "cloud");
        nlohmann::json j = {{"version", 1}, {"revision", revision}, {"writer", "other-device"}, {"entries", entries}};
        std::ofstream(folder / "cloud" / "kvstore.json") << j.dump();
    }

    // Declared first and so destroyed last, after the log and the world.
    engine_test::TempFolder folder;
    LogCapture log;
    World world;
};

}  // namespace

TEST_F(AutoSyncTest, ABurstOfWritesGivesOneUploadASecondAfterTheLast) {
    PlayerPrefsAutoSync::start();
    ASSERT_TRUE(log.Contains("PlayerPrefsAutoSync: iCloud Supported. Initializing."));
    // The ten writes spread over 2 s, twice the wait, yet nothing goes up, because each write
    // starts the wait again.
    for (int i = 0; i < 10; ++i) {
        PlayerPrefs::SetInt("level" + std::to_string(i), i);
        world.Run(10, 0.02f);  // 0.2 s apart
    }
    EXPECT_EQ(Uploads(), 0);
    world.Run(40, 0.02f);  // 0.8 s after the last write
    EXPECT_EQ(Uploads(), 0);
    // Counting the 10 frames after the last write inside the loop, 50 frames or 1.0 s have passed
    // by now without an upload. These 15 bring it to 1.3 s, and the wait ends among them.
    world.Run(15, 0.02f);
    EXPECT_EQ(Uploads(), 1);
    auto shared = Shared();
    EXPECT_EQ(shared["writer"], "this-device");
    EXPECT_EQ(shared["entries"]["PlayerPrefs"]["entries"]["level9"]["int"], 9);
    // Two more seconds without a write: the timer fires once and does not repeat.
    world.Run(100, 0.02f);
    EXPECT_EQ(Uploads(), 1);
}

TEST_F(AutoSyncTest, AnExternalChangeIsMergedKeyByKeyAndTheCloudGetsWhatItLacks) {
    // A fixed clock stamps both local writes with 1000, so the cloud's time of 2000 for language
    // is clearly the later one.
    PrefsStore::SetClock([] { return 1000; });
    PlayerPrefs::SetInt("onlyLocal", 1);
    PlayerPrefs::SetString("language", "English");
    PlayerPrefsAutoSync::start();
    // 70 frames are 1.4 s, enough for the first upload, so no timer is left running when the
    // outside change arrives.
    world.Run(70, 0.02f);
    ASSERT_EQ(Uploads(), 1);
    WriteFromElsewhere(5, {{"PlayerPrefs", {{"version", 2}, {"entries", {{"language", {{"string", "French"}}}}},
                                            {"times", {{"language", 2000}}}}}});
    world.Run(3, 0.02f);
    EXPECT_TRUE(log.Contains("PlayerPrefsAutoSync: Receiving from iCloud"));
    EXPECT_EQ(PlayerPrefs::GetString("language"), "French") << "written later elsewhere";
    EXPECT_EQ(PlayerPrefs::GetInt("onlyLocal"), 1) << "a local key is never deleted because the cloud lacks it";
    EXPECT_EQ(PrefsStore(folder / "prefs.json").GetString("language"), "French") << "saved at once";
    // The cloud copy holds only language, so the merged store has onlyLocal in addition and must
    // go up again.
    EXPECT_TRUE(PlayerPrefsAutoSync::timerPending()) << "the cloud copy lacks a local key";
    EXPECT_TRUE(PlayerPrefsAutoSync::syncing());
    world.Run(60, 0.02f);
    EXPECT_EQ(Uploads(), 2);
    EXPECT_EQ(SharedPrefs(), (PrefDictionary{{"onlyLocal", 1}, {"language", "French"}}));
}

TEST_F(AutoSyncTest, ACloudCopyThatHoldsEverythingLocalStartsNoUpload) {
    PlayerPrefs::SetInt("kept", 7);
    PlayerPrefsAutoSync::start();
    world.Run(60, 0.02f);
    ASSERT_EQ(Uploads(), 1);
    // The kept value is the same on both sides and new exists only in the cloud, so after the
    // merge the local store has nothing to add.
    WriteFromElsewhere(4, {{"PlayerPrefs", {{"version", 2}, {"entries", {{"kept", {{"int", 7}}}, {"new", {{"int", 1}}}}}}}});
    world.Run(100, 0.02f);
    EXPECT_EQ(PlayerPrefs::GetInt("new"), 1);
    EXPECT_EQ(Uploads(), 1);
}

TEST_F(AutoSyncTest, AnExternalChangeWithoutTheEntryLeavesTheLocalStore) {
    PlayerPrefs::SetInt("kept", 7);
    PlayerPrefsAutoSync::start();
    world.Step(0.02f);
    // The file has no PlayerPrefs entry at all. That must not be taken for an empty store, which
    // would put the local key at risk.
    WriteFromElsewhere(3, nlohmann::json::object());
    world.Run(3, 0.02f);
    EXPECT_TRUE(log.Contains("PlayerPrefsAutoSync: Receiving from iCloud"));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 7);
}

TEST_F(AutoSyncTest, APendingUploadStillFiresAfterAnExternalChangeAndCarriesTheMergedStore) {
    PlayerPrefsAutoSync::start();
    PlayerPrefs::SetInt("mine", 1);
    // Only 0.2 s pass, so the upload for mine is still waiting when the outside change lands.
    world.Run(10, 0.02f);
    WriteFromElsewhere(9, {{"PlayerPrefs", {{"version", 2}, {"entries", {{"theirs", {{"int", 2}}}}}}}});
    world.Run(60, 0.02f);
    // One upload, not two: the waiting one takes the merged store along.
    EXPECT_EQ(Uploads(), 1);
    EXPECT_EQ(SharedPrefs(), (PrefDictionary{{"mine", 1}, {"theirs", 2}}));
}

TEST_F(AutoSyncTest, WithoutACloudNothingStarts) {
    CloudKeyValueStore::settings().supported = false;
    PlayerPrefsAutoSync::start();
    EXPECT_TRUE(log.Contains("PlayerPrefsAutoSync: iCloud is not supported on this device/OS version."));
    // The second reason not to start: the kit is supported but has no folder.
    CloudKeyValueStore::settings() = CloudSettings{true, {}, ""};
    PlayerPrefsAutoSync::start();
    EXPECT_TRUE(log.Contains("PlayerPrefsAutoSync: iCloud is not enabled."));
    PlayerPrefs::SetInt("x", 1);
    // A mirror that never started must not react to writes either.
    EXPECT_FALSE(PlayerPrefsAutoSync::timerPending());
}

TEST_F(AutoSyncTest, StartsWhenTheShellHasFinishedLaunching) {
    // There is no call to start() here; the event alone has to set the mirror going.
    AppEvents::PostDidFinishLaunching();
    EXPECT_TRUE(PlayerPrefsAutoSync::syncing());
}

TEST_F(AutoSyncTest, ChangesOfTheSameMomentOnTwoDevicesAllSurvive) {
    const std::string best = std::string(game::SceneManager::BestCollectedKeyPrefix) + "Level1";
    const std::string deaths = std::string(game::KillPlayer::KillerDeathsKey0);
    // Both devices stamp their changes with 5000, so the times cannot decide between them.
    PrefsStore::SetClock([] { return 5000; });
    PlayerPrefsAutoSync::start();
    PlayerPrefs::SetInt(best, 2);
    PlayerPrefs::SetInt(deaths, 5);
    PlayerPrefs::SetString("language", "Dutch");
    world.Step(0.02f);
    // Within the same millisecond, before this device's upload, the other one completes the level with more
    // stars and chooses another language.
    WriteFromElsewhere(1, {{"PlayerPrefs", {{"version", 2},
                                            {"entries", {{best, {{"int", 3}}}, {"language", {{"string", "French"}}}}},
                                            {"times", {{best, 5000}, {"language", 5000}}}}}});
    world.Run(60, 0.02f);
    // The best result ends as 3 rather than 2, the deaths stay because only this device has them,
    // and both devices settle on French.
    const PrefDictionary merged{{best, 3}, {deaths, 5}, {"language", "French"}};
    EXPECT_EQ(PlayerPrefs::Entries(), merged);
    EXPECT_EQ(SharedPrefs(), merged) << "the pending upload carries the merged store";
}

TEST_F(AutoSyncTest, ABadCloudCopyIsRefusedAndTheNextUploadHealsIt) {
    // Valid preferences with level 9, so a bad envelope that was accepted would show as 9 in place
    // of the local 4.
    const std::string prefs = R"({"version": 2, "entries": {"level": {"int": 9}}})";
    // Version and revision are passed as text, because numbers such as 1e400 could not be put into
    // a json object as they are.
    auto envelope = [&](const std::string& version, const std::string& revision, const std::string& entries) {
        return R"({"version": )" + version + R"(, "revision": )" + revision + R"(, "writer": "other-device", "entries": )" +
               entries + "}";
    };
    // Each text is bad in its own way, from broken syntax through the envelope to single values.
    // The largest revision is a valid signed 64-bit number but cannot be raised by one, and the
    // last case holds a string as long as the limit, so the file as a whole exceeds it.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"version\": 1, \"revis"},
        {"a list", "[1]"},
        {"a number beyond range", envelope("1", "1e400", R"({"PlayerPrefs": )" + prefs + "}")},
        {"a fractional version", envelope("1.5", "2", R"({"PlayerPrefs": )" + prefs + "}")},
        {"a huge version", envelope("1e30", "2", R"({"PlayerPrefs": )" + prefs + "}")},
        {"a newer version", envelope("2", "2", R"({"PlayerPrefs": )" + prefs + "}")},
        {"a fractional revision", envelope("1", "2.5", R"({"PlayerPrefs": )" + prefs + "}")},
        {"a negative revision", envelope("1", "-3", R"({"PlayerPrefs": )" + prefs + "}")},
        {"the largest revision", envelope("1", "9223372036854775807", R"({"PlayerPrefs": )" + prefs + "}")},
        {"a revision beyond 64 bits", envelope("1", "18446744073709551615", R"({"PlayerPrefs": )" + prefs + "}")},
        {"no writer", R"({"version": 1, "revision": 2, "entries": {}})"},
        {"entries not an object", envelope("1", "2", "[]")},
        {"an entry that is not preferences", envelope("1", "2", R"({"PlayerPrefs": 5})")},
        {"every value of the wrong type",
         envelope("1", "2", R"({"PlayerPrefs": {"version": 2, "entries": {"level": {"int": "x"}, "n": {"float": []}}}})")},
        {"a value not finite",
         envelope("1", "2", R"({"PlayerPrefs": {"version": 2, "entries": {"level": {"float": "nan"}}}})")},
        {"a time out of range",
         envelope("1", "2", R"({"PlayerPrefs": {"version": 2, "entries": {"level": {"int": 1}}, "times": {"level": -5}}})")},
        {"beyond the size limit",
         envelope("1", "2", R"({"PlayerPrefs": {"version": 2, "entries": {"level": {"string": ")" +
                                std::string(kCloudPayloadLimit, 'x') + "\"}}}}")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a stopped mirror, a reset store and no cloud folder; the flush
        // keeps a late write of the case before from bringing the file back.
        PlayerPrefsAutoSync::Reset();
        CloudKeyValueStore::Reset();
        FileWriter::Flush();
        std::filesystem::remove_all(folder / "cloud");
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("level", 4);
        PlayerPrefs::SetString("language", "English");
        const PrefDictionary before = PlayerPrefs::Entries();
        PlayerPrefsAutoSync::start();
        // 1.2 s let the first upload go out, so none is waiting that could replace the bad file
        // before it is read.
        world.Run(60, 0.02f);
        FileWriter::Flush();
        std::filesystem::create_directories(folder / "cloud");
        // Written in binary so that the bytes reach the disk exactly as given.
        std::ofstream(folder / "cloud" / "kvstore.json", std::ios::binary) << c.text;
        log.Clear();
        world.Run(3, 0.02f);
        EXPECT_EQ(PlayerPrefs::Entries(), before);
        EXPECT_TRUE(log.Contains(LogType::Error, "refused")) << c.name;
        // Three frames pass with the bad file in place, and the refusal must not be repeated on
        // each of them.
        EXPECT_EQ(log.Count(LogType::Error), 1) << "logged once";

        // An ordinary local change is enough to replace the bad file, and the copy then holds the
        // local values alone.
        PlayerPrefs::SetInt("level", 5);
        world.Run(60, 0.02f);
        EXPECT_EQ(SharedPrefs(), (PrefDictionary{{"level", 5}, {"language", "English"}}));
    }
}

TEST_F(AutoSyncTest, AHugeCloudFileIsNeverRead) {
    PlayerPrefs::SetInt("level", 4);
    PlayerPrefsAutoSync::start();
    std::filesystem::create_directories(folder / "cloud");
    std::ofstream(folder / "cloud" / "kvstore.json") << "{";
    // 150u << 20 is 157,286,400 bytes. The refusal must name the size and not the broken JSON,
    // which shows that the size is checked first.
    std::filesystem::resize_file(folder / "cloud" / "kvstore.json", 150u << 20);  // sparse: nothing is written
    world.Run(3, 0.02f);
    EXPECT_TRUE(log.Contains(LogType::Error, "more than the limit"));
    EXPECT_EQ(PlayerPrefs::Entries(), (PrefDictionary{{"level", 4}}));
}

TEST_F(AutoSyncTest, QuittingOrGoingToTheBackgroundSendsThePendingUpload) {
    for (AppEvent event : {AppEvent::WillResignActive, AppEvent::WillTerminate}) {
        PlayerPrefsAutoSync::start();
        // The value differs for each event, so the second pass cannot succeed on what the first
        // one uploaded.
        PlayerPrefs::SetInt("level", int(event) + 10);
        // One frame is far less than the wait, so only the event can send the upload.
        world.Step(0.02f);
        ASSERT_TRUE(PlayerPrefsAutoSync::timerPending());
        AppEvents::Post(event);
        EXPECT_FALSE(PlayerPrefsAutoSync::timerPending());
        EXPECT_EQ(SharedPrefs().at("level"), PrefValue(int(event) + 10));
    }
}

TEST_F(AutoSyncTest, AnotherCloudFolderIsPulledAndMergedBeforeAnythingGoesUp) {
    PlayerPrefs::SetInt("local", 1);
    PlayerPrefsAutoSync::start();
    world.Run(60, 0.02f);
    std::filesystem::create_directories(folder / "other");
    nlohmann::json j = {{"version", 1}, {"revision", 3}, {"writer", "other-device"},
                        {"entries", {{"PlayerPrefs", {{"version", 2}, {"entries", {{"account", {{"int", 2}}}}}}}}}};
    std::ofstream(folder / "other" / "kvstore.json") << j.dump();
    // The folder changes while the mirror is running and after its first upload went to the old
    // one.
    CloudKeyValueStore::settings().folder = folder / "other";
    // A single frame has to bring in the other folder's account, well before a waiting upload
    // could run out.
    world.Step(0.02f);
    EXPECT_EQ(PlayerPrefs::GetInt("account"), 2);
    world.Run(60, 0.02f);
    // Read directly here, because Shared() looks in the first cloud folder.
    FileWriter::Flush();
    std::ifstream in(folder / "other" / "kvstore.json");
    std::string problem;
    auto payload = ReadCloudJson(std::string(std::istreambuf_iterator<char>(in), {}), problem);
    ASSERT_TRUE(payload) << problem;
    // Both keys must be there: an upload without the merge would have wiped account from the new
    // folder.
    EXPECT_EQ(payload->entries["PlayerPrefs"].entries, (PrefDictionary{{"account", 2}, {"local", 1}}));
}
