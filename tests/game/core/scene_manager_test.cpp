/*
 * Drives SceneManager through scene loads, deaths and level completions and checks what it stores,
 * broadcasts and reports. The fixture opens a folder of test scenes, makes the hub and hangs a
 * Recorder on the notifications, so a test acts through LoadLevel, HeroDied broadcasts or
 * CompleteLevel and then reads the recorder's counts, PlayerPrefs, the log and the stored scores.
 * Stars and deaths are set after a scene has been entered, because arriving in a different scene
 * resets the deaths. Scene, Social and the scene loader hold static state that outlives a test, so
 * SetUp puts it back each time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/user_folder.hpp"
#include "engine/kits/social.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/core/scene.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using namespace game;
using engine::PlayerPrefs;
using Keys = NotificationsKeyProvider;

namespace {

// Counts every notification SceneManager broadcasts.
class Recorder : public engine::Script {
public:
    std::map<std::string, int> heard;
    // A listener is given only the sender and not the name of the notification. The index is
    // therefore part of the function itself: On<5> counts under the name at index 5.
    template <int I>
    void On(engine::Component*) {
        ++heard[std::string(Keys::byIndex[I])];
    }
};

class SceneManagerTest : public game_test::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        // Scores that an earlier test left on disk must not count here, where a test may expect
        // exactly one stored score.
        std::filesystem::remove(engine::UserFolder::Path() / "social.json");
        engine::Social::Reset();
        engine::Social::settings() = engine::SocialSettings{};
        engine::SceneLoader::Open(AMBRIX_TEST_FIXTURES "/game_scenes");
        // Without this the first level entered could pass for a reload of the level the previous
        // test ended on.
        Scene::lastLevelIndex = -1;
        hub = game_test::MakeHub(world);
        world.Step(0.02f);
        scenes = GameManager::GetSceneManager();
        recorder = engine::GameObject::Create("recorder")->AddComponent<Recorder>();
        // Loads replace the scene's objects; the recorder has to outlive them, or its counts and
        // the listeners bound to it would be lost.
        engine::Object::DontDestroyOnLoad(recorder);
        auto* notifications = GameManager::GetNotificationManager();
        [&]<int... I>(std::integer_sequence<int, I...>) {
            (notifications->AddListener(Keys::byIndex[I],
                                        NotificationManager::NotificationAction::Of(recorder, &Recorder::On<I>)),
             ...);
        }(std::make_integer_sequence<int, 57>{});
    }
    // Loads the scene and runs until it has reported itself.
    void Enter(const std::string& scene, bool throughLoading = false) {
        scenes->LoadLevel(scene, throughLoading);
        // Both conditions are needed. When the current scene is reloaded its name matches from the
        // start, so only loadPending shows that the load is still under way. Ten steps are the
        // limit, so a load that never ends fails the check below and does not hang.
        for (int i = 0; i < 10 && (scenes->loadPending() || engine::SceneLoader::loadedLevelName() != scene); ++i)
            world.Step(0.02f);
        // The load stops being pending when the scene is put in place, before its objects start;
        // one more step lets them start and report the scene.
        world.Step(0.02f);
        // A fatal check inside a helper leaves only the helper: the test is marked as failed, but
        // its body runs on.
        ASSERT_EQ(engine::SceneLoader::loadedLevelName(), scene);
    }
    void Die(int times) {
        for (int i = 0; i < times; ++i) GameManager::GetNotificationManager()->Broadcast(Keys::HeroDied, hub->transform());
    }
    // Looking up a name that was never heard adds it with a count of 0, so zero can be expected
    // like any other count.
    int Heard(std::string_view name) { return recorder->heard[std::string(name)]; }

    engine::GameObject* hub = nullptr;
    SceneManager* scenes = nullptr;
    Recorder* recorder = nullptr;
};

}  // namespace

TEST(SceneManagerNames, LevelNumbersFromSceneNames) {
    // The digits are gathered from the whole name, so L3v3l gives 33 and leading zeros vanish. A
    // number too large for int gives 0, the same as a name without digits or no name at all.
    const std::pair<std::optional<std::string>, int> cases[] = {
        {"Level1", 1}, {"Level60", 60}, {"Level007", 7}, {"Menu", 0}, {"", 0}, {std::nullopt, 0},
        {"Level99999999999", 0}, {"L3v3l", 33},
    };
    for (auto& [name, number] : cases) EXPECT_EQ(SceneManager::LevelNumberOf(name), number) << name.value_or("null");
}

TEST_F(SceneManagerTest, LoadingGoesThroughTheLoadingSceneAndTheMarkerReports) {
    std::vector<std::string> seen;
    scenes->LoadLevel("Level1", true);
    EXPECT_TRUE(scenes->loadPending());
    for (int i = 0; i < 8; ++i) {
        world.Step(0.02f);
        // A name is added only when it differs from the last one, so the list shows the order of
        // scenes whatever number of steps each stays. The loading scene must be there after the
        // first step, or another name would head the list.
        if (seen.empty() || seen.back() != engine::SceneLoader::loadedLevelName())
            seen.push_back(engine::SceneLoader::loadedLevelName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading", "Level1"}));
    EXPECT_FALSE(scenes->loadPending());
    EXPECT_EQ(scenes->levelName, "Level1");
    EXPECT_TRUE(scenes->levelInProgress);
    EXPECT_EQ(scenes->GetLevelNumber(), 1);
    EXPECT_FALSE(scenes->IsSameLevelAsLast());
}

// The second request is dropped with a warning; it neither replaces the first nor waits for it.
TEST_F(SceneManagerTest, ASecondLoadWhileOneIsPendingIsRefused) {
    scenes->LoadLevel("Level1", false);
    scenes->LoadLevel("Level2", false);
    world.Run(8, 0.02f);
    EXPECT_EQ(engine::SceneLoader::loadedLevelName(), "Level1");
    EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "scene Level2 not loaded"));
}

// A restart asked for in the frame the new scene is put in place, before its objects start, is carried out.
TEST_F(SceneManagerTest, ALoadAskedForAsTheNewSceneArrivesGoes) {
    scenes->LoadLevel("Level1", false);
    // Enter is not used here because its extra step would start the new scene's objects, and the
    // request has to come before that.
    for (int i = 0; i < 10 && engine::SceneLoader::loadedLevelName() != "Level1"; ++i) world.Step(0.02f);
    ASSERT_EQ(engine::SceneLoader::loadedLevelName(), "Level1");
    EXPECT_FALSE(scenes->loadPending());
    scenes->LoadLevel("Level2", false);
    world.Run(8, 0.02f);
    EXPECT_EQ(engine::SceneLoader::loadedLevelName(), "Level2");
    EXPECT_FALSE(log_.Contains(engine::LogType::Warning, "not loaded"));
}

// A pause that comes while a scene loads (the application sent to the background on the loading screen or
// in the frames of a restart) has no pop-up in the scene that arrives to lift it: that scene starts
// unpaused, its hazards working.
TEST_F(SceneManagerTest, APauseDuringALoadDoesNotOutliveIt) {
    // The first round leaves Level1 loaded, which makes the direct load of the second round a
    // reload.
    for (bool throughLoading : {true, false}) {
        SCOPED_TRACE(throughLoading ? "through the loading scene" : "a reload");
        // 160 steps of 0.02 make 3.2 seconds.
        world.Run(160, 0.02f);  // longer than the background threshold since the last check
        scenes->LoadLevel("Level1", throughLoading);
        // Sent after the request and before the next step, so the pause falls inside the load. The
        // check that follows makes sure there is a pause to lift; without it the test could pass
        // on a pause that never happened.
        hub->GetComponent<GameManager>()->OnApplicationPause(true);
        ASSERT_TRUE(GameManager::paused) << "the application was away";
        for (int i = 0; i < 10 && scenes->loadPending(); ++i) world.Step(0.02f);
        world.Step(0.02f);
        ASSERT_EQ(engine::SceneLoader::loadedLevelName(), "Level1");
        EXPECT_FALSE(GameManager::paused);
    }
}

// A scene the build list lacks, or one whose file cannot be read, leaves the player on the menu's map.
TEST_F(SceneManagerTest, ALoadThatFailsReturnsToTheMap) {
    // A copy of the fixture folder whose level 60 file is damaged.
    const std::filesystem::path damaged = std::filesystem::path(testing::TempDir()) / "damaged_game_scenes";
    // A copy left by an earlier run has to go first: without an overwrite option the copy fails on
    // files that already exist.
    std::filesystem::remove_all(damaged);
    std::filesystem::copy(AMBRIX_TEST_FIXTURES "/game_scenes", damaged, std::filesystem::copy_options::recursive);
    // A lone brace is unfinished JSON. The temporary stream closes at the end of the statement, so
    // the damage is on disk before the loader opens the folder.
    std::ofstream(damaged / "scenes/level60.json") << "{";
    engine::SceneLoader::Open(damaged);
    for (const char* scene : {"Level4", "Level60"}) {
        SCOPED_TRACE(scene);
        // Each round starts from a playable level; otherwise the second would already stand on the
        // menu and prove nothing.
        Enter("Level2");
        scenes->LoadLevel(scene, true);
        world.Run(8, 0.02f);
        EXPECT_EQ(engine::SceneLoader::loadedLevelName(), "Menu");
        EXPECT_TRUE(scenes->returnToMap);
        EXPECT_FALSE(scenes->loadPending());
        EXPECT_TRUE(log_.Contains(engine::LogType::Error, "scene " + std::string(scene) + " did not load"));
    }
}

// What counts is the scene directly before: Level1 after Level1 is a reload and keeps the 3
// deaths, while Level1 after Menu is a new visit.
TEST_F(SceneManagerTest, AReloadKeepsTheDeathsANewLevelResetsThem) {
    Enter("Level1");
    Die(3);
    Enter("Level1");  // the reload after a death
    EXPECT_EQ(scenes->deaths, 3);
    EXPECT_TRUE(scenes->IsSameLevelAsLast());
    Enter("Menu");
    EXPECT_EQ(scenes->deaths, 0);
    Enter("Level1");
    EXPECT_EQ(scenes->deaths, 0) << "the menu in between makes it a new visit";
    EXPECT_FALSE(scenes->IsSameLevelAsLast());
}

TEST_F(SceneManagerTest, DeathMilestonesAndTheTotal) {
    Enter("Level1");
    Die(19);
    EXPECT_EQ(Heard(Keys::Deaths20InLevel), 0);
    Die(1);
    EXPECT_EQ(Heard(Keys::Deaths20InLevel), 1);
    // Deaths 21 to 50: the mark at 20 is not sent again, and the one at 50 is reached by the last
    // of them.
    Die(30);
    EXPECT_EQ(Heard(Keys::Deaths20InLevel), 1);
    EXPECT_EQ(Heard(Keys::Deaths50InLevel), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(SceneManager::TotalDeathsKey)), 50);
    EXPECT_EQ(Heard(Keys::TotalDeaths5000), 0);

    // The total is changed in the store, and the next death counts on from there: 4999 is silent,
    // then 5000 and 5001 send one notification each.
    PlayerPrefs::SetInt(std::string(SceneManager::TotalDeathsKey), 4998);
    Die(1);
    EXPECT_EQ(Heard(Keys::TotalDeaths5000), 0);
    Die(2);
    EXPECT_EQ(Heard(Keys::TotalDeaths5000), 2) << "at every death from a total of 5000 on";
    PlayerPrefs::UseFile(prefsFile_);  // a restart reads the stored total back
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(SceneManager::TotalDeathsKey)), 5001);
}

TEST_F(SceneManagerTest, CompletionRecordsOverASequenceOfVisits) {
    struct Visit {
        int stars, deaths;
        int best, fewest;
        std::vector<std::string_view> broadcasts;  // beyond what earlier visits sent
        int allStarsCount, noDeathCount, perfectCount;
    };
    // In the first visit both values are records because none are stored. The second improves the
    // stars to 3 but not the deaths, so the fewest stay at 5. The third has all stars and no
    // death, which makes the level perfect. The fourth repeats it and must neither broadcast nor
    // count the level again.
    const Visit visits[] = {
        {2, 5, 2, 5, {Keys::NewBestCollected, Keys::NewFewestDeaths}, 0, 0, 0},
        {3, 7, 3, 5, {Keys::NewBestCollected, Keys::AllStarsCollected}, 1, 0, 0},
        {3, 0, 3, 0, {Keys::NewFewestDeaths, Keys::LevelWithoutDeath}, 1, 1, 1},
        {3, 0, 3, 0, {}, 1, 1, 1},
    };
    const std::vector<std::string_view> watched = {Keys::NewBestCollected, Keys::NewFewestDeaths, Keys::AllStarsCollected,
                                                   Keys::LevelWithoutDeath, Keys::LastLevelCompleted};
    std::map<std::string_view, int> expected;
    Enter("Level2");
    for (auto& v : visits) {
        recorder->heard.clear();
        scenes->collected = v.stars;
        scenes->deaths = v.deaths;
        scenes->CompleteLevel();
        std::map<std::string_view, int> now;
        for (auto n : v.broadcasts) ++now[n];
        // A watched name that the visit does not list is expected 0 times, so an extra broadcast
        // fails as well as a missing one.
        for (auto n : watched) EXPECT_EQ(Heard(n), now[n]) << n << " at stars " << v.stars << " deaths " << v.deaths;
        EXPECT_EQ(PlayerPrefs::GetInt("best_collected_Level2"), v.best);
        EXPECT_EQ(PlayerPrefs::GetInt("fewest_deaths_Level2"), v.fewest);
        EXPECT_EQ(PlayerPrefs::GetInt(std::string(SceneManager::AllStarsLevelCountKey)), v.allStarsCount);
        EXPECT_EQ(PlayerPrefs::GetInt(std::string(SceneManager::NoDeathLevelCountKey)), v.noDeathCount);
        EXPECT_EQ(PlayerPrefs::GetInt(std::string(SceneManager::PerfectLevelCountKey)), v.perfectCount);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("perfect_Level2"), 1);
    PlayerPrefs::UseFile(prefsFile_);  // saved once at the end of each completion
    EXPECT_EQ(PlayerPrefs::GetInt("fewest_deaths_Level2"), 0);
}

TEST_F(SceneManagerTest, CountersOfThirtyAndSixty) {
    // Each counter stands one short of a milestone, and a single flawless completion raises all
    // three: 29 to 30, 59 to 60 and 29 to 30.
    PlayerPrefs::SetInt(std::string(SceneManager::PerfectLevelCountKey), 29);
    PlayerPrefs::SetInt(std::string(SceneManager::AllStarsLevelCountKey), 59);
    PlayerPrefs::SetInt(std::string(SceneManager::NoDeathLevelCountKey), 29);
    Enter("Level1");
    scenes->collected = 3;
    scenes->deaths = 0;
    scenes->CompleteLevel();
    EXPECT_EQ(Heard(Keys::PerfectLevels30), 1);
    EXPECT_EQ(Heard(Keys::AllStarsLevels60), 1);
    EXPECT_EQ(Heard(Keys::NoDeathLevels30), 1);

    PlayerPrefs::SetInt(std::string(SceneManager::PerfectLevelCountKey), 59);
    // Starts at 2, so the 1 expected at the end must have been written by this completion.
    PlayerPrefs::SetInt(std::string(SceneManager::GameCompletionKey), 2);
    Enter("Level2");
    scenes->collected = 3;
    // The deaths need no setting here: entering a different level has reset them to 0, which a
    // perfect level requires.
    scenes->CompleteLevel();
    EXPECT_EQ(Heard(Keys::PerfectLevels60), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(SceneManager::GameCompletionKey)), 1);
}

// A damaged file or another device's copy may hold any int: the totals stay at the largest one, and the board
// never gets a negative death total.
TEST_F(SceneManagerTest, StoredTotalsSaturateAndNoNegativeScoreIsReported) {
    constexpr int kMax = std::numeric_limits<int>::max();
    const std::string_view counters[] = {SceneManager::TotalDeathsKey, SceneManager::AllStarsLevelCountKey,
                                         SceneManager::NoDeathLevelCountKey, SceneManager::PerfectLevelCountKey};
    // One more on top of the largest int would overflow, so each counter has to stop there.
    for (std::string_view key : counters) PlayerPrefs::SetInt(std::string(key), kMax);
    Enter("Level1");
    Die(1);
    EXPECT_EQ(Heard(Keys::TotalDeaths5000), 1);
    Enter("Level1");  // the reload after the death
    scenes->collected = 3;
    // The reload kept the death. With it the level would count neither as free of deaths nor as
    // perfect, and those two counters would go untested.
    scenes->deaths = 0;
    scenes->CompleteLevel();
    PlayerPrefs::UseFile(prefsFile_);
    for (std::string_view key : counters) EXPECT_EQ(PlayerPrefs::GetInt(std::string(key)), kMax) << key;

    PlayerPrefs::SetInt(std::string(SceneManager::TotalDeathsKey), -7);
    Enter("Level60");
    scenes->CompleteLevel();
    world.Run(3, 0.02f);
    ASSERT_EQ(engine::Social::StoredScores().size(), 1u);
    // The stored total of -7 is reported as 0.
    EXPECT_EQ(engine::Social::StoredScores().at(0).value, 0);
}

TEST_F(SceneManagerTest, TheLastLevelReportsTheTotalOnceAndOnlyWhenItArrives) {
    engine::Social::settings().signInSucceeds = false;  // the first report fails: not signed in
    PlayerPrefs::SetInt(std::string(SceneManager::TotalDeathsKey), 321);
    Enter("Level60");
    scenes->CompleteLevel();
    world.Run(3, 0.02f);
    EXPECT_EQ(Heard(Keys::LastLevelCompleted), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(SceneManager::GameCompletionKey)), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey(std::string(SceneManager::LeaderboardReportedKey))) << "a failed report is tried again";

    engine::Social::settings().signInSucceeds = true;
    engine::Social::localUser().Authenticate(nullptr);
    world.Run(3, 0.02f);
    // Completing the level again is what repeats the report, now that the user is signed in. The
    // key is set only once the score has arrived.
    scenes->CompleteLevel();
    world.Run(3, 0.02f);
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(SceneManager::LeaderboardReportedKey)), 1);
    EXPECT_EQ(engine::Social::StoredScores().at(0).value, 321);
    // Earlier attempts are in the log too, so the count before the third completion is compared
    // with the count after it instead of with a fixed number.
    int reports = 0;
    for (auto& e : log_.entries()) reports += e.message.starts_with("Reporting score");
    scenes->CompleteLevel();
    world.Run(3, 0.02f);
    int after = 0;
    for (auto& e : log_.entries()) after += e.message.starts_with("Reporting score");
    EXPECT_EQ(after, reports) << "once reported, never again";
    engine::Social::Reset();
    engine::Social::settings() = engine::SocialSettings{};
}
