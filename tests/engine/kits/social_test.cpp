/*
 * Exercises the social service against the record it keeps in social.json in the user folder.
 * Requests return at once and their callbacks run while the world steps, so tests make a request,
 * step the world and then look at the results. The service's state and settings are static and
 * outlive a test, so the fixture clears them on both sides. Reset drops what is in memory and
 * leaves the file, which is how the tests imitate a new run.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/user_folder.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/social.hpp"
#include "plugins/native/gc_native.h"

using namespace engine;

namespace {

class SocialTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        // The file outlives both the test and Reset, so it is deleted here; otherwise a record
        // from an earlier test would be read again.
        std::filesystem::remove(UserFolder::Path() / "social.json");
        Social::Reset();
        Social::settings() = SocialSettings{};
    }
    void TearDown() override {
        Social::Reset();
        Social::settings() = SocialSettings{};
        Debug::SetStderrEnabled(true);
    }
    // A failed ASSERT leaves just this helper, not the test that called it, so the test would go
    // on without a signed-in user.
    void SignIn() {
        Social::localUser().Authenticate(nullptr);
        world.Step(0.02f);
        world.Step(0.02f);
        ASSERT_TRUE(Social::localUser().authenticated);
    }
    World world;
};

}  // namespace

TEST_F(SocialTest, SignInResultArrivesOnceOnALaterFrame) {
    int calls = 0;
    bool result = false;
    Social::localUser().Authenticate([&](bool ok) {
        ++calls;
        result = ok;
    });
    EXPECT_EQ(calls, 0) << "never inside the call";
    world.Step(0.02f);  // the frame in which it was asked
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result);
    EXPECT_TRUE(Social::localUser().authenticated);
}

// With an answer set for 5 frames later, the callback has not run after 4 steps and has run once
// after 6. A refusal still calls back, with false.
TEST_F(SocialTest, RefusedAndSlowSignIn) {
    Social::settings().signInSucceeds = false;
    Social::settings().answerAfterFrames = 5;
    int calls = 0;
    Social::localUser().Authenticate([&](bool ok) {
        ++calls;
        EXPECT_FALSE(ok);
    });
    world.Run(4, 0.02f);
    EXPECT_EQ(calls, 0);
    world.Run(2, 0.02f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Social::localUser().authenticated);
}

TEST_F(SocialTest, ReportsAreStoredInTheUserFolderAndSurviveARestart) {
    SignIn();
    std::vector<bool> results;
    Social::ReportProgress("ach.level.completed", 100, [&](bool ok) { results.push_back(ok); });
    Social::ReportProgress("bad id!", 100, [&](bool ok) { results.push_back(ok); });
    Social::ReportScore(42, "board.deaths", [&](bool ok) { results.push_back(ok); });
    world.Run(2, 0.02f);
    // Comparing the whole list checks the order of the answers as well as their number: one for
    // each report, in the order asked. The space and the exclamation mark make the second
    // identifier invalid.
    EXPECT_EQ(results, (std::vector<bool>{true, false, true}));

    Social::Reset();  // a new run reads the file again
    auto achievements = Social::StoredAchievements();
    // The refused identifier has left no entry behind.
    ASSERT_EQ(achievements.size(), 1u);
    EXPECT_EQ(achievements[0].id, "ach.level.completed");
    EXPECT_TRUE(achievements[0].completed);
    auto scores = Social::StoredScores();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].value, 42);
}

TEST_F(SocialTest, NotSignedInReportsFail) {
    // Both start as true, so a callback that is not called fails the test just like one that
    // reports success.
    bool progress = true, score = true;
    Social::ReportProgress("ach.a", 100, [&](bool ok) { progress = ok; });
    Social::ReportScore(1, "board", [&](bool ok) { score = ok; });
    world.Run(2, 0.02f);
    EXPECT_FALSE(progress);
    EXPECT_FALSE(score);
    EXPECT_TRUE(Social::StoredAchievements().empty());
}

TEST_F(SocialTest, DamagedRecordIsSetAsideAndTheServiceStartsEmpty) {
    // An output stream does not create missing folders, and the user folder may not exist yet.
    std::filesystem::create_directories(UserFolder::Path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the service reads the file.
    std::ofstream(UserFolder::Path() / "social.json") << "{ not json";
    // The capture has to exist before the next line, because the record is read, and the damage
    // logged, on first use.
    LogCapture log;
    EXPECT_TRUE(Social::StoredAchievements().empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "social"));
    bool aside = false;
    for (auto& e : std::filesystem::directory_iterator(UserFolder::Path()))
        aside |= e.path().filename().string().starts_with("social.json.damaged-");
    EXPECT_TRUE(aside);
}

TEST_F(SocialTest, ARecordWithANumberOutOfRangeIsSetAside) {
    const std::string achievement = R"({"id": "a", "percent": 100, "completed": true})";
    const std::string score = R"({"board": "b", "score": 12})";
    // Puts a record together as text, since some of these numbers could not be held by a typed
    // value and written out again.
    auto record = [](const std::string& version, const std::string& achievement, const std::string& score) {
        return R"({"version": )" + version + R"(, "achievements": [)" + achievement + R"(], "scores": [)" + score + "]}";
    };
    // Each case spoils one part and leaves the rest valid, so the refusal can be put down to that
    // part. 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds, and 1e400 is
    // beyond a double. The last case has a number where an achievement object belongs.
    const std::string cases[] = {
        record("1", achievement, R"({"board": "b", "score": 1e300})"),
        record("1", achievement, R"({"board": "b", "score": 9223372036854775808})"),
        record("1", achievement, R"({"board": "b", "score": 2.5})"),
        record("1", R"({"id": "a", "percent": 1e300, "completed": true})", score),
        record("1", R"({"id": "a", "percent": -1, "completed": false})", score),
        record("1", R"({"id": "a", "percent": 1e400, "completed": false})", score),
        record("1.5", achievement, score),
        record("1e30", achievement, score),
        record("-1", achievement, score),
        record("1", "7", score),
    };
    std::filesystem::create_directories(UserFolder::Path());
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // The prefix also matches the copies set aside by the case before, so each case starts
        // without either kind of file.
        for (auto& e : std::filesystem::directory_iterator(UserFolder::Path()))
            if (e.path().filename().string().starts_with("social.json")) std::filesystem::remove(e.path());
        Social::Reset();
        std::ofstream(UserFolder::Path() / "social.json") << text;
        LogCapture log;
        // One bad value discards the whole record: the valid achievement beside a bad score is not
        // kept either.
        EXPECT_TRUE(Social::StoredAchievements().empty());
        EXPECT_TRUE(Social::StoredScores().empty());
        EXPECT_TRUE(log.Contains(LogType::Error, "unreadable social record"));
        EXPECT_FALSE(std::filesystem::exists(UserFolder::Path() / "social.json")) << "moved aside";
    }
    // The same builder with good parts is accepted, which shows that the cases above fail for
    // their values and not for their layout.
    EXPECT_EQ(ReadSocialJson(record("1", achievement, score)).scores.at(0).value, 12) << "the valid record reads";
}

TEST_F(SocialTest, NativeReporterLogsItsTexts) {
    LogCapture log;
    GCNativeReportAchievement("ach.first", 100);
    EXPECT_TRUE(log.Contains("Please Authenticate before Reporting Achievement"));
    SignIn();
    GCNativeReportAchievement("ach.first", 100);
    GCNativeReportAchievement("no good", 100);
    EXPECT_TRUE(log.Contains("Creating Achievement: ach.first"));
    // The outcome of both reports is logged when their answers arrive, so the world has to step
    // first.
    world.Run(2, 0.02f);
    EXPECT_TRUE(log.Contains("Achievement Succesfully Reported."));
    EXPECT_TRUE(log.Contains("Achievement Submission Failed with Error:unknown achievement identifier 'no good'"));
}

TEST_F(SocialTest, ShowingTheViewListsTheRecord) {
    SignIn();
    Social::ReportScore(7, "board.deaths", nullptr);
    world.Run(2, 0.02f);
    std::vector<Score> shown;
    Social::SetView([&](const std::vector<Achievement>&, const std::vector<Score>& scores) { shown = scores; });
    Social::ShowAchievementsUI();
    // The view holds a reference to the local list, so it must be removed before the test ends.
    // Without a view the listing goes to the log, which the second half checks.
    Social::SetView(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].value, 7);
    LogCapture log;
    Social::ShowAchievementsUI();
    EXPECT_TRUE(log.Contains("board.deaths: 7"));
}
