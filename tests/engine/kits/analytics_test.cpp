/*
 * Checks that custom events are kept in the list returned by Analytics::Sent and written as JSON
 * lines to analytics.jsonl in the user folder. It also covers refused events, moving a full file
 * aside and a file that cannot be written. The sent list, the file limit and the file itself
 * outlive a single test, so the tests clear or restore the ones they depend on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/debug.hpp"
#include "engine/core/user_folder.hpp"
#include "engine/kits/analytics.hpp"

using namespace engine;

TEST(Analytics, EventsGoToTheSinkAndToTheFileAsJsonLines) {
    auto file = UserFolder::Path() / "analytics.jsonl";
    // Lines from earlier runs would otherwise come first and be read in place of the two events
    // sent here.
    std::filesystem::remove(file);
    Analytics::ClearSent();
    EXPECT_EQ(Analytics::CustomEvent("start"), AnalyticsResult::Ok);
    EXPECT_EQ(Analytics::CustomEvent("done", AnalyticsParameters{{"level", std::string("Level3")}, {"deaths", 4}, {"finished", true}}),
              AnalyticsResult::Ok);
    ASSERT_EQ(Analytics::Sent().size(), 2u);
    EXPECT_FALSE(Analytics::Sent()[0].parameters.has_value()) << "no dictionary, not an empty one";
    // Parameters keep the order they were given in, so index 1 is "deaths".
    EXPECT_EQ(std::get<int32_t>((*Analytics::Sent()[1].parameters)[1].second), 4);

    std::ifstream in(file);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    auto a = nlohmann::json::parse(first), b = nlohmann::json::parse(second);
    EXPECT_EQ(a["event"], "start");
    // An event sent without parameters has no such key in the file either. Given parameters are
    // written as an array, which keeps their order.
    EXPECT_FALSE(a.contains("parameters"));
    EXPECT_EQ(b["parameters"][0]["value"], "Level3");
    EXPECT_EQ(b["parameters"][2]["value"], true);
}

TEST(Analytics, BadEventsAreRefusedWithoutBreakingTheFile) {
    Debug::SetStderrEnabled(false);
    Analytics::ClearSent();
    EXPECT_EQ(Analytics::CustomEvent(""), AnalyticsResult::InvalidData);
    // The bytes 0xff and 0xfe cannot occur in UTF-8, so this text has no valid form in JSON. The
    // refused event must not appear in the sent list.
    EXPECT_EQ(Analytics::CustomEvent("bad", AnalyticsParameters{{"text", std::string("\xff\xfe")}}), AnalyticsResult::InvalidData);
    EXPECT_TRUE(Analytics::Sent().empty());
    EXPECT_EQ(Analytics::CustomEvent("fine"), AnalyticsResult::Ok);
    Debug::SetStderrEnabled(true);
}

namespace {

// A file that cannot be opened gives an empty list.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(Analytics, TheFileIsMovedAsideBeforeItPassesItsLimit) {
    const std::uintmax_t limit = 600;
    auto file = UserFolder::Path() / "analytics.jsonl", older = UserFolder::Path() / "analytics.1.jsonl";
    std::filesystem::remove(file);
    std::filesystem::remove(older);
    Analytics::SetFileLimit(limit);
    // Even a bare {"event":"event10"} takes 19 characters, so 40 lines come to more than 600 bytes
    // and the file has to be moved aside at least once.
    for (int i = 0; i < 40; ++i) Analytics::CustomEvent("event" + std::to_string(i));
    Analytics::SetFileLimit(Analytics::kDefaultFileLimit);
    EXPECT_LE(std::filesystem::file_size(file), limit);
    EXPECT_LE(std::filesystem::file_size(older), limit);
    // The older file is read first so that the joined list follows the order of sending.
    std::vector<std::string> kept = Lines(older);
    for (const std::string& line : Lines(file)) kept.push_back(line);
    ASSERT_FALSE(kept.empty());
    // The oldest events may be lost, so the first number follows from how many remain: with 25
    // lines kept, they must run from event15 to event39.
    int first = 40 - int(kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(nlohmann::json::parse(kept[i])["event"], "event" + std::to_string(first + int(i)))
            << "the newest events are kept whole and in order";
}

TEST(Analytics, AFileThatCannotBeWrittenIsLoggedOnce) {
    Debug::SetStderrEnabled(false);
    LogCapture log;
    Analytics::ClearSent();
    auto file = UserFolder::Path() / "analytics.jsonl";
    std::filesystem::remove(file);
    std::filesystem::create_directories(file);  // no file can be opened there
    for (int i = 0; i < 3; ++i) Analytics::CustomEvent("lost");
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "analytics events are not being written"));
    // The events still count as sent; failing to write the file does not drop them from the list.
    EXPECT_EQ(Analytics::Sent().size(), 3u);
    // The empty folder is removed so that the next event can be written, which arms the error
    // message again.
    std::filesystem::remove(file);
    Analytics::CustomEvent("written");
    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
    Analytics::CustomEvent("lost again");
    EXPECT_EQ(log.Count(LogType::Error), 2) << "a new failure after a good write is logged again";
    std::filesystem::remove(file);
    Debug::SetStderrEnabled(true);
}
