/*
 * Checks what a level restart keeps and what it drops, and how a further request is treated while
 * the reload is on its way. A test enters a level, asks for the restart directly or by
 * broadcasting HeroDied, then steps the world until the load is done. The restart has two stages:
 * the announcement and the reset of the collected count happen inside the call, while the old
 * scene stays until a later step. A probe that outlives scene changes counts the announcements.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/fly_logic.hpp"
#include "game/hud/hud_menu_logic.hpp"
#include "tests/game/core/level_visit_fixture.hpp"

using engine::GameObject;
using engine::Ref;
using game::GameManager;
using Keys = game::NotificationsKeyProvider;

namespace {

class LevelRestartTest : public game_test::LevelVisitFixture {
protected:
    void SetUp() override {
        LevelVisitFixture::SetUp();
        restarted = game_test::MakeProbe("restarted");
        // Without this the probe would go with the first scene change, leaving a dangling pointer
        // and no count.
        engine::Object::DontDestroyOnLoad(restarted->gameObject());
        GameManager::GetNotificationManager()->AddListener(Keys::LevelRestarted, restarted->Listener());
    }
    // Steps until the reload is done, noting every scene that was loaded on the way.
    std::vector<std::string> RunThroughReload() {
        std::vector<std::string> seen;
        // The limit of ten steps turns a load that never ends into a failed check instead of a
        // hang.
        for (int i = 0; i < 10 && scenes->loadPending(); ++i) {
            world.Step(0.02f);
            // A name is noted only when it differs from the last one, so several steps in Level1
            // give one entry, while a detour would give "Loading" and then "Level1".
            if (seen.empty() || seen.back() != engine::SceneLoader::loadedLevelName())
                seen.push_back(engine::SceneLoader::loadedLevelName());
        }
        world.Step(0.02f);
        return seen;
    }

    game_test::Probe* restarted = nullptr;
};

}  // namespace

TEST_F(LevelRestartTest, TheSameSceneReloadsWithoutTheLoadingSceneKeepingTheDeaths) {
    Enter("Level1", true);
    // Both counts start at 2 so that the checks can tell them apart: deaths must still be 2 after
    // the reload, collected must be 0.
    scenes->deaths = 2;
    scenes->collected = 2;
    // A Ref turns false once its object is destroyed, so it can be tested after the reload, where
    // a raw pointer could not.
    Ref<GameObject> oldMarker = GameObject::Find("level1 marker");
    ASSERT_TRUE(oldMarker);
    bool oldSceneStillThere = false;
    // Noted inside the listener, because what matters is whether the old scene exists at the
    // moment of the announcement.
    restarted->onCall = [&](game_test::Probe&) { oldSceneStillThere = bool(oldMarker); };

    GameManager::Instance()->Restart();
    EXPECT_EQ(restarted->calls, 1) << "announced in the call";
    EXPECT_EQ(restarted->lastSender, GameManager::Instance());
    EXPECT_TRUE(oldSceneStillThere);
    EXPECT_EQ(scenes->collected, 0);

    EXPECT_EQ(RunThroughReload(), (std::vector<std::string>{"Level1"}));
    EXPECT_FALSE(oldMarker);
    EXPECT_NE(GameObject::Find("level1 marker"), nullptr);
    EXPECT_EQ(scenes->deaths, 2);
    EXPECT_EQ(scenes->collected, 0);
    EXPECT_TRUE(scenes->IsSameLevelAsLast());
    // Still 1: the end of the reload does not announce the restart again.
    EXPECT_EQ(restarted->calls, 1);
}

TEST_F(LevelRestartTest, TheSoundPoolsGoTheMusicStays) {
    Enter("Level1");
    game::AudioManager* audio = GameManager::GetAudioManager();
    auto clip = engine::AudioClip::Create("hum", 1, 44100, std::vector<float>(4410, 0.25f));
    audio->PlayLoop(clip, 1);
    audio->PlayMusic(clip);
    // Held separately because the manager's own reference is empty right after the restart, and
    // the pool object's end is checked only after the reload.
    Ref<GameObject> loopPool = audio->loopPool->gameObject();
    ASSERT_TRUE(loopPool);

    GameManager::Instance()->Restart();
    EXPECT_FALSE(audio->loopPool);
    RunThroughReload();
    EXPECT_FALSE(loopPool);
    EXPECT_TRUE(audio->musicSource);
}

TEST_F(LevelRestartTest, ASecondRestartWhileTheReloadIsOnItsWayIsRefused) {
    Enter("Level2");
    GameManager::Instance()->Restart();
    GameManager::Instance()->Restart();
    EXPECT_EQ(restarted->calls, 1);
    EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "Restart ignored"));
    RunThroughReload();
    EXPECT_EQ(engine::SceneLoader::loadedLevelName(), "Level2");
}

// Menu or Next pressed while the reload is on its way: the load is refused, so the level must keep its music
// and must not be reported as left.
TEST_F(LevelRestartTest, MenuOrNextWhileTheReloadIsOnItsWayLeaveTheLevelAsItIs) {
    // The name is also the start of the expected warning, as in "Menu ignored".
    const std::pair<const char*, void (game::HUDMenuLogic::*)()> kButtons[] = {
        {"Menu", &game::HUDMenuLogic::GoToMenu},
        {"Next", &game::HUDMenuLogic::LoadNextLevel},
    };
    for (const auto& [name, press] : kButtons) {
        SCOPED_TRACE(name);
        Enter("Level2");
        game::AudioManager* audio = GameManager::GetAudioManager();
        audio->PlayMusic(engine::AudioClip::Create("tune", 1, 44100, std::vector<float>(44100, 0.25f)));
        // Made after Enter, so a quit sent while entering the level cannot reach this count.
        game_test::Probe* quit = game_test::MakeProbe("quit");
        GameManager::GetNotificationManager()->AddListener(Keys::LevelQuit, quit->Listener());
        auto* hud = GameObject::Create("hud")->AddComponent<game::HUDMenuLogic>();
        hud->nextLevel = 3;
        // Drops the messages of the previous round and of entering the level, so the warning found
        // below belongs to this press.
        log_.Clear();

        GameManager::Instance()->Restart();
        (hud->*press)();
        EXPECT_EQ(quit->calls, 0);
        ASSERT_TRUE(audio->musicSource);
        EXPECT_TRUE(audio->musicSource->isPlaying());
        EXPECT_TRUE(log_.Contains(engine::LogType::Warning, std::string(name) + " ignored"));
        RunThroughReload();
        EXPECT_EQ(engine::SceneLoader::loadedLevelName(), "Level2");
    }
}

namespace {

class HeroDeathTest : public LevelRestartTest {
protected:
    void SetUp() override {
        LevelRestartTest::SetUp();
        Enter("Level1");
        log_.Clear();
    }
    // A hero of the loaded level; it needs nothing else to be counted.
    game::FlyLogic* MakeHero(const std::string& name) {
        return GameObject::Create(name)->AddComponent<game::FlyLogic>();
    }
    // The hero is the sender, which tells the listener which of several heroes died.
    void Died(game::FlyLogic* hero) { GameManager::GetNotificationManager()->Broadcast(Keys::HeroDied, hero); }
};

}  // namespace

TEST_F(HeroDeathTest, TheDeathOfTheOnlyHeroRestartsTheLevelAndIsCounted) {
    Died(MakeHero("hero"));
    EXPECT_EQ(restarted->calls, 1);
    EXPECT_EQ(RunThroughReload(), (std::vector<std::string>{"Level1"}));
    EXPECT_EQ(scenes->deaths, 1);
    EXPECT_EQ(restarted->calls, 1);
}

TEST_F(HeroDeathTest, WithTwoHeroesTheFirstDeathRemovesOnlyThatHero) {
    Ref<game::FlyLogic> first = MakeHero("first");
    Ref<game::FlyLogic> second = MakeHero("second");
    Died(first);
    // The removal shows only after a step, so the Refs are checked once the frame has passed.
    world.Step(0.02f);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(restarted->calls, 0);
    EXPECT_FALSE(scenes->loadPending()) << "the level goes on";

    // The second hero is now the only one left, so this death restarts the level. Both deaths
    // count, 1 + 1 = 2.
    Died(second);
    EXPECT_EQ(restarted->calls, 1);
    RunThroughReload();
    EXPECT_EQ(scenes->deaths, 2);
}

TEST_F(HeroDeathTest, TwoHeroesDyingInOneFrameRemoveOneAndRestartTheLevel) {
    Ref<game::FlyLogic> first = MakeHero("first");
    Ref<game::FlyLogic> second = MakeHero("second");
    Died(first);
    // No step lies between the two deaths. The second must be judged with the first hero already
    // counted out; otherwise a hero would seem to remain and no restart would come.
    Died(second);
    EXPECT_EQ(restarted->calls, 1);
    EXPECT_TRUE(scenes->loadPending());
    RunThroughReload();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second) << "gone with the old scene";
    EXPECT_EQ(scenes->deaths, 2);
    EXPECT_EQ(restarted->calls, 1);
}
