// One level played from the first touch to the next level, with the game's own hero, goal and display prefabs
// in the scenes of a small fixture game whose other data is the game's.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/prefs/player_prefs.hpp"
#include "game/hero/fly_logic.hpp"
#include "game/hero/level_ending.hpp"
#include "tests/engine/core/temp_folder.hpp"
#include "tests/game/hud/hud_fixture.hpp"

using game::GameManager;
using namespace game_test;
namespace fs = std::filesystem;

namespace {

// Sets up a temporary game folder and plays on it with real prefabs, where the other HUD tests
// drive the display alone.
class LevelRoadTest : public HudFixture {
protected:
    // Links each asset folder except the scenes into the temporary folder and copies the fixture's
    // own mainData and scenes beside them. The linked data is therefore the game's current data,
    // while the copies belong to the test. The data path has to be set before Load, which reads
    // from it.
    LevelRoadTest() {
        for (const auto& entry : fs::directory_iterator(GameAssets().root()))
            if (entry.is_directory() && entry.path().filename() != "scenes")
                fs::create_directory_symlink(entry.path(), game_ / entry.path().filename());
        const fs::path fixture = AMBRIX_TEST_FIXTURES "/hud_level";
        fs::copy(fixture / "mainData", game_ / "mainData");
        fs::copy(fixture / "scenes", game_ / "scenes");
        data = game_.path();
    }

    // The level's parts, as every level scene holds them.
    void Furnish() {
        // Hero and goal stand 6 units apart on one line, so a flight straight along x meets the
        // goal.
        hero = Place("prefabs/hero.json", {-3, 0, 0})->GetComponent<game::FlyLogic>();
        // The LevelEnding may sit on a child of the goal prefab, so the search includes the
        // children.
        goal = Place("prefabs/goal.json", {3, 0, 0})->GetComponentInChildren<game::LevelEnding>();
        hud = Place("prefabs/hud.json", {0, 0, 0})->GetComponent<game::HUDMenuLogic>();
        // A few frames let the placed objects start before the test uses them.
        world.Run(3, 0.02f);
    }
    static engine::GameObject* Place(const std::string& prefab, engine::Vector3 at) {
        engine::Prefab* loaded = engine::Prefab::Load(prefab);
        EXPECT_NE(loaded, nullptr) << prefab;
        return engine::Instantiate(*loaded, at, engine::Quaternion::identity);
    }

    engine_test::TempFolder game_;
    game::FlyLogic* hero = nullptr;
    game::LevelEnding* goal = nullptr;
};

TEST_F(LevelRoadTest, FirstTouchFlightGoalResultAndTheNextLevel) {
    Load("Level1");
    Furnish();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(goal, nullptr);
    ASSERT_NE(hud, nullptr);
    // Compared exactly after 20 frames: even the slightest drift before the first touch is a
    // failure.
    const float start = hero->transform()->position().x;
    world.Run(20, 0.02f);
    EXPECT_EQ(hero->transform()->position().x, start) << "the hero waits for the first touch";

    Tap(kLevelPoint);
    world.Run(6, 0.02f);
    EXPECT_EQ(Count(Keys::PlayStarted), 1);
    // Allows the flight 300 frames, or 6 s, so a hero that misses the goal fails the test instead
    // of hanging it.
    for (int i = 0; i < 300 && !goal->reached; ++i) world.Step(0.02f);
    ASSERT_TRUE(goal->reached) << "the hero flew to the goal";
    EXPECT_TRUE(GameManager::paused);
    // The next level is unlocked on reaching the goal, before the result is shown, so the next
    // button can already answer.
    EXPECT_TRUE(GameManager::GetLevelManager()->IsUnlocked(2));

    world.Run(int(hud->completeDelay / 0.02f) + 5, 0.02f);
    EXPECT_EQ(Count(Keys::LevelFinished), 1);
    ASSERT_TRUE(Shown("CompletePopUp"));
    EXPECT_FALSE(Shown("CompletePopUp/Box/PerfectBadge")) << "no stars in this level";
    // A flight without a death is saved as 0; the default of -1 would mean that nothing was saved.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string(game::SceneManager::FewestDeathsKeyPrefix) + "Level1", -1), 0);

    Tap("CompletePopUp/NextButton");
    RunUntilLoaded("Level2");
    EXPECT_FALSE(GameManager::paused);
    // Checked last, so it covers the load, the flight, the result and the change of level
    // together.
    EXPECT_EQ(log_.Count(engine::LogType::Error), 0);
    EXPECT_EQ(log_.Count(engine::LogType::Exception), 0);
}

}  // namespace
