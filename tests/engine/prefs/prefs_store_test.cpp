/*
 * Drives PrefsStore through its whole life: typed values in memory, saving to a JSON file, reading
 * it back, and telling listeners about writes. Many tests save with one store and open a second on
 * the same file, so only what reached the disk can satisfy them. Others write a file by hand first
 * and check what the store keeps, logs, moves aside or refuses to overwrite. The clock and the
 * atomic write hook are set for the whole process, so a test that sets one clears it again.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/prefs/prefs_store.hpp"
#include "tests/engine/prefs/prefs_test_fixture.hpp"

using namespace engine;

namespace {

using PrefsStoreTest = PrefsTestFixture;

// Needed because == calls 0.0f and -0.0f equal, so a lost sign would go unnoticed.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

TEST_F(PrefsStoreTest, EachGetterAnswersItsOwnTypeOnlyElseTheDefault) {
    struct Case {
        const char* name;
        std::function<void(PrefsStore&)> set;
        int intValue;
        float floatValue;
        std::string stringValue;
    };
    // What GetInt / GetFloat / GetString answer without a default, and with defaults 7, 2.5, "d".
    const Case cases[] = {
        {"missing", [](PrefsStore&) {}, 0, 0.0f, ""},
        {"int", [](PrefsStore& s) { s.SetInt("k", 5); }, 5, 0.0f, ""},
        {"float", [](PrefsStore& s) { s.SetFloat("k", 1.5f); }, 0, 1.5f, ""},
        {"string", [](PrefsStore& s) { s.SetString("k", "x"); }, 0, 0.0f, "x"},
        {"int then string", [](PrefsStore& s) { s.SetInt("k", 5); s.SetString("k", "x"); }, 0, 0.0f, "x"},
        {"string then float", [](PrefsStore& s) { s.SetString("k", "x"); s.SetFloat("k", 0.25f); }, 0, 0.25f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsStore store;
        c.set(store);
        // The stored type is worked out from the expected answers, so a case must store something
        // other than zero or an empty string, or it would be taken for a missing key.
        const bool isInt = c.intValue != 0, isFloat = c.floatValue != 0, isString = !c.stringValue.empty();
        EXPECT_EQ(store.GetInt("k"), c.intValue);
        // A value of another type counts as absent: after SetString, GetInt("k", 7) gives 7 and
        // does not try to convert.
        EXPECT_EQ(store.GetInt("k", 7), isInt ? c.intValue : 7);
        EXPECT_EQ(store.GetFloat("k"), c.floatValue);
        EXPECT_EQ(store.GetFloat("k", 2.5f), isFloat ? c.floatValue : 2.5f);
        EXPECT_EQ(store.GetString("k"), c.stringValue);
        EXPECT_EQ(store.GetString("k", "d"), isString ? c.stringValue : "d");
        EXPECT_EQ(store.HasKey("k"), isInt || isFloat || isString);
        // Writing a key again with another type replaces the entry, so there is one at most.
        EXPECT_EQ(store.Entries().size(), store.HasKey("k") ? 1u : 0u);
    }
}

TEST_F(PrefsStoreTest, DeleteKeyRemovesOneDeleteAllRemovesEvery) {
    PrefsStore store;
    store.SetInt("a", 1);
    store.SetFloat("b", 2);
    store.SetString("c", "3");
    store.DeleteKey("b");
    // Deleting a key that does not exist has no effect.
    store.DeleteKey("absent");
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetFloat("b", -1), -1);
    EXPECT_TRUE(store.HasKey("c"));
    store.DeleteAll();
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_FALSE(store.HasKey("a"));
}

TEST_F(PrefsStoreTest, EveryValueSurvivesARestartBitForBit) {
    // Values that careless text conversion would change: the sign of zero, the next float after 1,
    // the smallest normal and denormal numbers, the largest ones, and infinities, which JSON
    // numbers cannot express.
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            3.14159265f,
                            std::nextafter(1.0f, 2.0f),
                            16777216.0f,
                            FLT_MIN,
                            std::numeric_limits<float>::denorm_min(),
                            FLT_MAX,
                            -FLT_MAX,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    const int ints[] = {0, -1, INT_MIN, INT_MAX};
    const std::string strings[] = {"", "plain", "quote \" backslash \\ newline \n tab \t", "ünïcødé ✓ 漢字",
                                   "\x01"};
    {
        PrefsStore store(file_);
        for (size_t i = 0; i < std::size(floats); ++i) store.SetFloat("float" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < std::size(ints); ++i) store.SetInt("int" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(strings); ++i) store.SetString("string" + std::to_string(i), strings[i]);
        // Kept out of the list because NaN is checked with isnan and not bit for bit.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        // An empty key is a key like any other and has to survive too.
        store.SetString("", "empty key");
        ASSERT_TRUE(store.Save());
    }
    // The first store is gone by now, so the values can come from the file alone. The defaults 42
    // and "?" are in none of the lists, so an entry that got lost fails its check.
    PrefsStore reloaded(file_);
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_TRUE(SameBits(reloaded.GetFloat("float" + std::to_string(i), 42), floats[i])) << floats[i];
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(reloaded.GetInt("int" + std::to_string(i), 42), ints[i]);
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(reloaded.GetString("string" + std::to_string(i), "?"), strings[i]);
    EXPECT_TRUE(std::isnan(reloaded.GetFloat("nan")));
    EXPECT_EQ(reloaded.GetString(""), "empty key");
    // The 2 stands for the NaN entry and the one with the empty key.
    EXPECT_EQ(reloaded.Entries().size(), std::size(floats) + std::size(ints) + std::size(strings) + 2);
    EXPECT_EQ(log_.Count(LogType::Error), 0);
}

TEST_F(PrefsStoreTest, FileIsVersionedAndTagsEachValueWithItsTypeAndItsWriteTime) {
    std::int64_t now = 1766140800000;
    // The clock moves on by one at each reading. The times ending in 000, 001 and 002 below
    // therefore show that each Set reads it exactly once, in the order of the writes.
    PrefsStore::SetClock([&] { return now++; });
    PrefsStore store(file_);
    store.SetInt("best", 12);
    store.SetFloat("volume", 2.0f);
    store.SetString("name", "Ada");
    ASSERT_TRUE(store.Save());
    // The clock function refers to the local now, so it must be dropped before the test returns.
    PrefsStore::SetClock({});
    // Compared as parsed JSON, so the order of keys and the spacing in the file do not matter.
    auto json = nlohmann::json::parse(folder_.Read("prefs.json"));
    EXPECT_EQ(json, nlohmann::json::parse(R"({"version": 2, "entries": {
        "best": {"int": 12}, "volume": {"float": 2.0}, "name": {"string": "Ada"}},
        "times": {"best": 1766140800000, "volume": 1766140800001, "name": 1766140800002}})"));
    EXPECT_EQ(PrefsStore(file_).Times(), store.Times());
}

TEST_F(PrefsStoreTest, TimesThatCannotBeReadLeaveTheirEntriesWithoutATime) {
    folder_.Write("prefs.json", R"({"version": 2, "entries": {"a": {"int": 1}, "b": {"int": 2}, "c": {"int": 3},
        "d": {"int": 4}}, "times": {"a": 5, "b": -1, "c": 1e300, "d": "now", "gone": 7}})");
    // Three times are unusable: b is negative, c is beyond 64 bits and d is text. Each logs one
    // error while its entry stays. "gone" has a time but no entry and is left out without an
    // error.
    PrefsStore store(file_);
    EXPECT_EQ(store.Entries().size(), 4u);
    EXPECT_EQ(store.Times(), (PrefTimes{{"a", 5}}));
    EXPECT_EQ(log_.Count(LogType::Error), 3);
}

TEST_F(PrefsStoreTest, CrashBeforeRenameLeavesOldContentAndItsTemporaryIsRemovedAtStart) {
    {
        PrefsStore store(file_);
        store.SetInt("level", 3);
        ASSERT_TRUE(store.Save());
        store.SetInt("level", 4);
        store.SetString("extra", "new");
        // The hook runs once the temporary file exists but before it replaces the real one.
        // Throwing there leaves both behind, as a crash would, and the exception comes out of
        // Save.
        SetAtomicWriteHook([](const std::filesystem::path&) { throw std::runtime_error("power cut"); });
        EXPECT_THROW(store.Save(), std::runtime_error);
        SetAtomicWriteHook({});
    }
    // Two more leftovers: one of this store's file, cut off in the middle, and one that belongs to
    // another file in the same folder.
    folder_.Write(".prefs.json.tmp-1-0", "{\"version\": 2, \"entries\": {\"level\": {\"int\"");
    folder_.Write(".social.json.tmp-1-0", "another file's");
    ASSERT_EQ(folder_.Names().size(), 4u);  // the file, the crashed write's temporary file and two hand-made ones

    PrefsStore restarted(file_);
    EXPECT_EQ(restarted.Entries(), (PrefDictionary{{"level", 3}}));
    EXPECT_EQ(log_.Count(LogType::Error), 0);
    // Opening the store clears the temporary files of its own file only. Removing the other one
    // could break a write by whoever owns that file.
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{".social.json.tmp-1-0", "prefs.json"}));

    restarted.SetInt("level", 5);
    ASSERT_TRUE(restarted.Save());
    EXPECT_EQ(PrefsStore(file_).GetInt("level"), 5);
}

TEST_F(PrefsStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    // In turn: no text, text cut short, no object at the top, a version that is missing, a string
    // or 0, entries that are missing or a list, a key that is not UTF-8, and two numbers too large
    // even for a double. Such a number spoils the whole file, while 1e39, which fits a double but
    // not a float, costs one entry in the next test.
    const char* damaged[] = {
        "",
        "{\"version\": 2, \"entries\": {\"a\": {\"int\": 1}",
        "[1, 2]",
        "{\"entries\": {}}",
        "{\"version\": \"2\", \"entries\": {}}",
        "{\"version\": 0, \"entries\": {}}",
        "{\"version\": 2}",
        "{\"version\": 2, \"entries\": [1]}",
        "{\"version\": 2, \"entries\": {\"\xff\": {\"int\": 1}}}",
        "{\"version\": 2, \"entries\": {\"a\": {\"int\": 1}, \"b\": {\"float\": 1e400}}}",
        "{\"version\": 2, \"entries\": {\"a\": {\"int\": -1e999}}}",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // A new folder for each case, so the counts of names below start from nothing.
        engine_test::TempFolder folder;
        folder.Write("prefs.json", text);
        LogCapture log;
        PrefsStore store(folder / "prefs.json");
        EXPECT_TRUE(store.Entries().empty());
        const auto names = folder.Names();
        // One name means the file was moved and not copied, and the read below shows that its
        // content is untouched.
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("prefs.json.damaged-", 0), 0u) << names[0];
        EXPECT_EQ(folder.Read(names[0]), text);
        EXPECT_TRUE(log.Contains(LogType::Error, (folder / "prefs.json").string() + " is damaged"));

        store.SetInt("fresh", 1);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(PrefsStore(folder / "prefs.json").GetInt("fresh"), 1);
        // The file set aside and the newly saved one: saving does not clean up the damaged one.
        EXPECT_EQ(folder.Names().size(), 2u);
    }
}

TEST_F(PrefsStoreTest, BadEntriesAreLoggedAndDroppedTheRestIsKept) {
    // The limits are tried one step beyond: 2147483648 is INT_MAX + 1 and -2147483649 is INT_MIN -
    // 1. A whole number under the float tag is fine, but 1.5 under the int tag is not rounded. An
    // entry needs exactly one known tag.
    const std::string text = R"({"version": 2, "entries": {
        "good int": {"int": -4}, "good float": {"float": 0.5}, "whole float": {"float": 3},
        "good string": {"string": "yes"}, "infinite": {"float": "-inf"},
        "int too big": {"int": 2147483648}, "int too small": {"int": -2147483649}, "int with point": {"int": 1.5},
        "float word": {"float": "many"}, "float too big": {"float": 1e39}, "string number": {"string": 5},
        "two tags": {"int": 1, "float": 2}, "unknown tag": {"bool": true}, "bare": 7, "list": [1]}})";
    folder_.Write("prefs.json", text);
    PrefsStore store(file_);
    EXPECT_EQ(store.Entries(), (PrefDictionary{{"good int", -4},
                                               {"good float", 0.5f},
                                               {"whole float", 3.0f},
                                               {"good string", "yes"},
                                               {"infinite", -std::numeric_limits<float>::infinity()}}));
    for (const char* key : {"int too big", "int too small", "int with point", "float word", "float too big",
                            "string number", "two tags", "unknown tag", "bare", "list"})
        EXPECT_TRUE(log_.Contains(LogType::Error, "entry \"" + std::string(key) + "\" is not an int")) << key;
    // One error for each bad entry and none for the five good ones.
    EXPECT_EQ(log_.Count(LogType::Error), 10);
    // The file is readable as a whole, so it stays in place and is not set aside.
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"prefs.json"});

    // Nothing has changed, so the file with the dropped entries is kept as it is.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(folder_.Read("prefs.json"), text);
    store.SetInt("good int", 5);
    EXPECT_TRUE(store.Save());
    // After a real change the file is rewritten with the five entries that could be read.
    EXPECT_EQ(PrefsStore(file_).Entries().size(), 5u);
}

TEST_F(PrefsStoreTest, TheFirstSaveThatDropsUnreadableEntriesKeepsACopyOfTheFileAsItWas) {
    const std::string text = R"({"version": 2, "entries": {"best": {"int": 3}, "bad": {"int": "x"}}})";
    folder_.Write("prefs.json", text);
    PrefsStore store(file_);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"prefs.json"}) << "nothing is copied until a save drops it";

    store.SetInt("best", 4);
    // This save would lose "bad" for good, so the old file is copied first. A damaged file is
    // moved away on loading instead, as nothing in it can be used.
    ASSERT_TRUE(store.Save());
    const auto names = folder_.Names();
    ASSERT_EQ(names.size(), 2u);
    // Index 1 relies on the names being in order, where prefs.json comes before the longer name
    // that starts with it.
    EXPECT_EQ(names[1].rfind("prefs.json.damaged-", 0), 0u) << names[1];
    EXPECT_EQ(folder_.Read(names[1]), text);
    EXPECT_TRUE(log_.Contains(LogType::Error, "a copy as it was is kept at " + (folder_ / names[1]).string()));
    EXPECT_EQ(PrefsStore(file_).Entries(), (PrefDictionary{{"best", 4}}));

    store.SetInt("best", 5);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(folder_.Names(), names) << "one copy, of the file as it was read";
}

TEST_F(PrefsStoreTest, FileFromANewerVersionIsNeverSavedOver) {
    const std::string text = R"({"version": 3, "entries": {"a": {"int": 1}, "b": {"colour": "red"}}})";
    folder_.Write("prefs.json", text);
    PrefsStore store(file_);
    // Nothing is taken from the file, not even "a", which looks like a valid entry of the current
    // format.
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_TRUE(log_.Contains(LogType::Error, file_.string() + " were written by a newer version (format 3"));

    store.SetInt("a", 2);
    // The store still works in memory for this run; only saving is refused.
    EXPECT_EQ(store.GetInt("a"), 2);
    // Cleared so that the message checked next can only come from Save.
    log_.Clear();
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log_.Contains(LogType::Error, "preferences not saved"));
    EXPECT_EQ(folder_.Read("prefs.json"), text);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsStoreTest, FileThatCannotBeReadIsNeverSavedOver) {
    // A folder in the file's place exists but cannot be read as a file. That differs from a
    // missing file, which gives an empty store that may be saved.
    std::filesystem::create_directory(file_);
    PrefsStore store(file_);
    EXPECT_TRUE(log_.Contains(LogType::Error, "cannot read preferences " + file_.string()));
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(std::filesystem::is_directory(file_));
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsStoreTest, OlderFormatIsUpgraded) {
    // Version 1 has no tags, so the type follows from how the value is written: 12 becomes an int
    // and 2.0 a float, because of its decimal point. The list fits no type and is dropped with an
    // error.
    folder_.Write("prefs.json", R"({"version": 1, "entries": {
        "best": 12, "volume": 0.75, "speed": 2.0, "name": "Ada", "broken": [1]}})");
    const PrefDictionary expected{{"best", 12}, {"volume", 0.75f}, {"speed", 2.0f}, {"name", "Ada"}};
    PrefsStore store(file_);
    EXPECT_EQ(store.Entries(), expected);
    EXPECT_TRUE(log_.Contains(LogType::Error, "entry \"broken\""));
    // The same value as before, yet the save that follows writes the file in the new format.
    store.SetInt("best", 12);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(nlohmann::json::parse(folder_.Read("prefs.json"))["version"], 2);
    EXPECT_EQ(PrefsStore(file_).Entries(), expected);
}

TEST_F(PrefsStoreTest, FailedSaveIsReportedAndKeptForTheNextOne) {
    const auto file = folder_ / "later" / "prefs.json";
    PrefsStore store(file);
    store.SetInt("a", 1);
    // The folder does not exist yet, so not even the temporary file can be made.
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log_.Contains(LogType::Error, "preferences not saved: cannot create a temporary file"));
    std::filesystem::create_directory(folder_ / "later");
    // No write comes between the two saves, so the failed one must have left the change marked as
    // unsaved; otherwise this call would succeed without writing.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PrefsStore(file).GetInt("a"), 1);
}

TEST_F(PrefsStoreTest, TextThatIsNotUtf8IsRefusedSoTheFileStaysWritable) {
    PrefsStore store(file_);
    store.SetString("name", "bad \xff byte");
    // The byte \xc3 opens a two-byte character, but a space follows, so the key is broken. Keys
    // are checked as well as values.
    store.SetInt("bad \xc3 key", 1);
    // A bad entry is left out by itself and the rest of the replacement goes in. With the two
    // refusals above that makes three errors.
    store.ReplaceAll({{"good", 1}, {"bad", "\xfe"}});
    EXPECT_EQ(store.Entries(), (PrefDictionary{{"good", 1}}));
    EXPECT_EQ(log_.Count(LogType::Error), 3);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PrefsStore(file_).Entries(), (PrefDictionary{{"good", 1}}));
}

TEST_F(PrefsStoreTest, ReplaceAllSwapsTheWholeStore) {
    PrefsStore store(file_);
    store.SetInt("local only", 1);
    store.SetInt("shared", 1);
    const PrefDictionary cloud{{"shared", 2}, {"cloud only", "x"}};
    store.ReplaceAll(cloud);
    // This is a replacement and not a merge: "local only" is gone and "shared" has the new value.
    EXPECT_EQ(store.Entries(), cloud);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PrefsStore(file_).Entries(), cloud);
}

TEST_F(PrefsStoreTest, ListenersHearEveryWriteAfterItIsMade) {
    PrefsStore store(file_);
    std::vector<std::string> heard;
    // The listener reads the store while it is being told, which shows that the new value is in
    // place before anyone hears of it.
    int first = store.AddChangeListener([&] { heard.push_back("1:" + store.GetString("k", "-")); });
    store.AddChangeListener([&] { heard.push_back("2:" + store.GetString("k", "-")); });

    store.SetString("k", "a");
    store.SetInt("n", 1);
    store.SetFloat("f", 1);
    store.DeleteKey("n");
    store.ReplaceAll({{"k", "b"}});
    store.DeleteAll();
    // Six writes reach two listeners in the order they were added, which makes twelve lines. The
    // writes to n and f repeat "a" because k has not changed, and DeleteAll leaves the default
    // "-".
    EXPECT_EQ(heard, (std::vector<std::string>{"1:a", "2:a", "1:a", "2:a", "1:a", "2:a", "1:a", "2:a", "1:b", "2:b",
                                               "1:-", "2:-"}));

    heard.clear();
    store.RemoveChangeListener(first);
    store.SetString("k", "c");
    ASSERT_TRUE(store.Save());
    store.Load(file_);
    // One line for the SetString; neither Save nor Load counts as a write, and the removed
    // listener is silent.
    EXPECT_EQ(heard, std::vector<std::string>{"2:c"});
}

TEST_F(PrefsStoreTest, ThrowingListenerIsLoggedAndTheWriteStands) {
    PrefsStore store;
    int later = 0;
    store.AddChangeListener([] { throw std::runtime_error("listener broke"); });
    store.AddChangeListener([&] { ++later; });
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(log_.Contains(LogType::Exception, "listener broke"));
    // The exception does not reach the caller of SetInt, but it ends the round of calls, so
    // listeners added after the failing one do not hear this write.
    EXPECT_EQ(later, 0);
}
