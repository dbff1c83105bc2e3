/*
 * Plays scene visits and pause notifications against the level music and reads the outcome from
 * the audio manager's music source. A test enters a fixture scene or broadcasts a key, then looks
 * at Music() and Theme(), which fetch the source afresh on each call, since it can be missing or
 * hold another clip after a scene change. The last test enters no scene: it loads the game's own
 * music prefabs and compares their clip names.
 */
#include "game/level_objects/play_music_theme.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/scene/prefab.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "tests/game/core/level_visit_fixture.hpp"

namespace {

using game::GameManager;
using Keys = game::NotificationsKeyProvider;

// Scenes whose music object comes before their marker in the file: Menu and Level5 with one theme each,
// Level6 with none, Level7 that does not play on start.
class PlayMusicThemeTest : public game_test::LevelVisitFixture {
protected:
    void SetUp() override {
        LevelVisitFixture::SetUp();
        // Opened before a test calls Enter, so names such as Level5 are looked up in this folder.
        engine::SceneLoader::Open(AMBRIX_TEST_FIXTURES "/music_scenes");
    }

    static engine::AudioSource* Music() { return GameManager::GetAudioManager()->musicSource.Get(); }
    // Empty both without a source and without a clip; a test that must tell the two apart checks
    // Music() itself.
    static std::string Theme() { return Music() && Music()->clip() ? Music()->clip()->name : ""; }
};

TEST_F(PlayMusicThemeTest, ANewLevelStartsItsThemeAndADeathReloadResumesIt) {
    Enter("Level5", true);
    ASSERT_NE(Music(), nullptr);
    EXPECT_EQ(Theme(), "level_theme");
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_EQ(Music()->volume(), game::PlayMusicTheme::ThemeVolume);

    // 20 frames of 0.02 s play about 0.4 s, far enough from zero to tell a resumed theme from a
    // restarted one.
    world.Run(20, 0.02f);
    Broadcast(Keys::GamePaused);
    float heardSoFar = Music()->time();
    GameManager::Instance()->Restart();
    RunUntilLoaded("Level5");

    EXPECT_TRUE(Music()->isPlaying());
    // Strictly greater: the source has to advance again after the reload, not just keep its paused
    // position.
    EXPECT_GT(Music()->time(), heardSoFar) << "the theme goes on instead of starting over";
}

TEST_F(PlayMusicThemeTest, ALevelEnteredAgainFromTheMenuPicksItsThemeAgain) {
    Enter("Level5", true);
    Enter("Menu", true);
    EXPECT_EQ(Theme(), "menu_theme");
    Enter("Level5", true);
    EXPECT_EQ(Theme(), "level_theme");
    EXPECT_LT(Music()->time(), 0.2f);
}

TEST_F(PlayMusicThemeTest, TheMusicPausesWithTheGameAndTheMenuUnpausesIt) {
    Enter("Menu", true);
    Broadcast(Keys::GamePaused);
    EXPECT_FALSE(Music()->isPlaying());
    Broadcast(Keys::GameUnpaused);
    EXPECT_TRUE(Music()->isPlaying());

    Enter("Level5", true);
    Broadcast(Keys::GamePaused);
    Broadcast(Keys::GameUnpaused);
    EXPECT_FALSE(Music()->isPlaying()) << "a level waits for GameResumed";
    Broadcast(Keys::GameResumed);
    EXPECT_TRUE(Music()->isPlaying());
}

TEST_F(PlayMusicThemeTest, WithoutPlayOnStartTheMusicStillFollowsThePause) {
    Enter("Level5", true);
    Enter("Level7", true);
    // Level7 does not start a theme, so this is still the clip that Level5 left in the source.
    EXPECT_EQ(Theme(), "level_theme");
    Broadcast(Keys::GamePaused);
    EXPECT_FALSE(Music()->isPlaying());
    Broadcast(Keys::GameResumed);
    EXPECT_TRUE(Music()->isPlaying());
}

TEST_F(PlayMusicThemeTest, AnEmptyThemeListLogsAndPlaysNothing) {
    Enter("Level6", true);
    EXPECT_EQ(Music(), nullptr);
    EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "No themes to play"));
}

TEST_F(PlayMusicThemeTest, TheGamesMusicPrefabsNameItsOwnThemes) {
    const engine::DataFolder assets(std::filesystem::path(AMBRIX_SOURCE_DIR) / "assets");
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"prefabs/level_music.json", {"music_level_1", "music_level_2"}},
        {"prefabs/menu_music.json", {"music_menu"}},
    };
    for (const auto& [path, names] : cases) {
        SCOPED_TRACE(path);
        engine::Prefab* prefab = engine::Prefab::Load(assets, path);
        ASSERT_NE(prefab, nullptr);
        auto* music = prefab->root()->GetComponent<game::PlayMusicTheme>();
        ASSERT_NE(music, nullptr);
        std::vector<std::string> themes;
        // A null clip becomes an empty name, so it fails the comparison below instead of crashing
        // the loop.
        for (const auto& clip : music->themes) themes.push_back(clip ? clip->name : "");
        EXPECT_EQ(themes, names);
    }
    EXPECT_EQ(log_.Count(engine::LogType::Error), 0);
}

}  // namespace
