// The game's first level with a hazard put in the hero's way: the hero flies into it, dies, its death clip
// ends, and the level reloads with the death counted and the recording going on.
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/kits/gameplay_recording.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/core/scene.hpp"
#include "game/hero/fly_logic.hpp"
#include "game/hero/hero_states.hpp"
#include "game/hero/kill_player.hpp"
#include "game/level_objects/start_tip.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using engine::GameObject;
using engine::Ref;
using game::GameManager;
using Keys = game::NotificationsKeyProvider;

namespace {

class DeathAndRestartTest : public game_test::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::Everyplay::Reset();
        game::Scene::lastLevelIndex = -1;
        // A player who has seen the start tip, which would hold the level still.
        engine::PlayerPrefs::SetInt(std::string(game::StartTip::StartTipShownKey), 1);
        engine::SceneLoader::Open(AMBRIX_SOURCE_DIR "/assets");
        engine::SceneLoader::LoadLevel("Level1");
        world.Run(3, 0.02f);
    }
    void TearDown() override {
        engine::Everyplay::Reset();
        GameCoreFixture::TearDown();
    }
    game_test::Probe* Listen(std::string_view name, const std::string& label) {
        auto* probe = game_test::MakeProbe(label);
        engine::Object::DontDestroyOnLoad(probe->gameObject());
        GameManager::GetNotificationManager()->AddListener(name, probe->Listener());
        return probe;
    }
};

}  // namespace

TEST_F(DeathAndRestartTest, AHazardKillsTheHeroAndTheLevelReloadsWithTheDeathCounted) {
    Ref<game::FlyLogic> hero = engine::FindObjectOfType<game::FlyLogic>();
    ASSERT_TRUE(hero);
    game::SceneManager* scenes = GameManager::GetSceneManager();
    game_test::Probe* died = Listen(Keys::HeroDied, "died");
    game_test::Probe* restarted = Listen(Keys::LevelRestarted, "restarted");

    auto* spikes = GameObject::Create("Spikes");
    const engine::Vector3 start = hero->transform()->position();
    spikes->transform()->SetPosition(start + engine::Vector3(2, 0, 0));
    spikes->AddComponent<engine::BoxCollider2D>();
    spikes->AddComponent<game::KillPlayer>();
    Ref<GameObject> oldSpikes = spikes;
    GameManager::GetNotificationManager()->Broadcast(Keys::PlayStarted, hero.Get());
    ASSERT_TRUE(GameManager::GetReplayManager()->IsRecording());

    int frame = 0;
    for (; frame < 150 && !hero->InState<game::AmbrixDying>(); ++frame) world.Step(0.02f);
    ASSERT_TRUE(hero->InState<game::AmbrixDying>()) << "the hero reached the spikes";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string(game::KillPlayer::KillerDeathsKey0)), 1);
    EXPECT_EQ(died->calls, 0) << "not before the death clip ends";

    for (frame = 0; frame < 100 && died->calls == 0; ++frame) world.Step(0.02f);
    EXPECT_EQ(died->calls, 1);
    EXPECT_EQ(restarted->calls, 1);
    world.Run(5, 0.02f);

    EXPECT_FALSE(oldSpikes) << "the old scene is gone";
    EXPECT_FALSE(hero);
    EXPECT_EQ(engine::SceneLoader::loadedLevelName(), "Level1");
    EXPECT_NE(engine::FindObjectOfType<game::FlyLogic>(), nullptr) << "a fresh hero";
    EXPECT_EQ(scenes->deaths, 1);
    EXPECT_TRUE(scenes->IsSameLevelAsLast());
    EXPECT_EQ(restarted->calls, 1);
    EXPECT_TRUE(engine::Everyplay::IsRecording()) << "the recording runs on through the reload";
    EXPECT_EQ(engine::Everyplay::sessionsEnded(), 0);
}
