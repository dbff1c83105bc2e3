#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/debug.hpp"
#include "engine/core/user_folder.hpp"
#include "engine/kits/analytics.hpp"

using namespace engine;

TEST(Analytics, EventsGoToTheSinkAndToTheFileAsJsonLines) {
    auto file = UserFolder::Path() / "analytics.jsonl";
    std::filesystem::remove(file);
    Analytics::ClearSent();
    EXPECT_EQ(Analytics::CustomEvent("start"), AnalyticsResult::Ok);
    EXPECT_EQ(Analytics::CustomEvent("done", AnalyticsParameters{{"level", std::string("Level3")}, {"deaths", 4}, {"finished", true}}),
              AnalyticsResult::Ok);
    ASSERT_EQ(Analytics::Sent().size(), 2u);
    EXPECT_FALSE(Analytics::Sent()[0].parameters.has_value()) << "no dictionary, not an empty one";
    EXPECT_EQ(std::get<int32_t>((*Analytics::Sent()[1].parameters)[1].second), 4);

    std::ifstream in(file);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    auto a = nlohmann::json::parse(first), b = nlohmann::json::parse(second);
    EXPECT_EQ(a["event"], "start");
    EXPECT_FALSE(a.contains("parameters"));
    EXPECT_EQ(b["parameters"][0]["value"], "Level3");
    EXPECT_EQ(b["parameters"][2]["value"], true);
}

TEST(Analytics, BadEventsAreRefusedWithoutBreakingTheFile) {
    Debug::SetStderrEnabled(false);
    Analytics::ClearSent();
    EXPECT_EQ(Analytics::CustomEvent(""), AnalyticsResult::InvalidData);
    EXPECT_EQ(Analytics::CustomEvent("bad", AnalyticsParameters{{"text", std::string("\xff\xfe")}}), AnalyticsResult::InvalidData);
    EXPECT_TRUE(Analytics::Sent().empty());
    EXPECT_EQ(Analytics::CustomEvent("fine"), AnalyticsResult::Ok);
    Debug::SetStderrEnabled(true);
}
