// The game's first level with a hazard put in the hero's way: the hero flies into it, dies, its death clip
// ends, and the level reloads with the death counted and the recording going on.
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/kits/gameplay_recording.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/scene/prefab.hpp"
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

// Plays the real Level1 from the source tree on top of the core fixture. The screen size, the
// recorder and the last level index are static and outlive a world, so they are set to known
// values before the level loads.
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
        // The tests look up the hero right after this, so the load has to be through within these
        // three frames.
        world.Run(3, 0.02f);
    }
    void TearDown() override {
        engine::Everyplay::Reset();
        GameCoreFixture::TearDown();
    }
    // The probe is kept across scene loads because the tests read its count after the reload. Left
    // in the level it would be destroyed with it, and the returned pointer would dangle.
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
    // A Ref tests false once its object is destroyed, which is how the reload is seen below; the
    // raw pointer could not tell.
    Ref<GameObject> oldSpikes = spikes;
    GameManager::GetNotificationManager()->Broadcast(Keys::PlayStarted, hero.Get());
    ASSERT_TRUE(GameManager::GetReplayManager()->IsRecording());

    int frame = 0;
    // At most 150 steps of 0.02 s, 3 s of play. Stopping on the first dying frame lets the next
    // checks see the moment between the hit and the end of the clip, when the killer is counted
    // but the death is not yet announced.
    for (; frame < 150 && !hero->InState<game::AmbrixDying>(); ++frame) world.Step(0.02f);
    ASSERT_TRUE(hero->InState<game::AmbrixDying>()) << "the hero reached the spikes";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string(game::KillPlayer::KillerDeathsKey0)), 1);
    EXPECT_EQ(died->calls, 0) << "not before the death clip ends";

    // The clip gets up to 100 frames, 2 s. By the frame that announces the death the restart has
    // been announced too, while the reload gets the five frames after it.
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
    // Still one after the reload: the fresh level does not announce the restart again.
    EXPECT_EQ(restarted->calls, 1);
    EXPECT_TRUE(engine::Everyplay::IsRecording()) << "the recording runs on through the reload";
    // A recording stopped and started anew would also pass the check above; no ended session rules
    // that out.
    EXPECT_EQ(engine::Everyplay::sessionsEnded(), 0);
}

namespace {

// A second hero in the level, as the spawn pickup places one: before play starts it flies with the first;
// placed once play has started it never hears the start and idles where it is.
struct SecondHeroCase {
    const char* name;
    bool placedInPlay;
    bool firstDies;  // else the second dies
    // True when the survivor is idle. Of the three cases that is the first: the flying hero dies
    // and the one placed in play remains.
    bool restarts;
};

const SecondHeroCase kSecondHeroCases[] = {
    {"PlacedInPlayTheFlyingHeroDies", true, true, true},
    {"PlacedInPlayItDies", true, false, false},
    {"PlacedBeforePlayTheFirstDies", false, true, false},
};

// Lets the test framework print a case by its name in a failure message instead of its raw bytes.
void PrintTo(const SecondHeroCase& c, std::ostream* os) { *os << c.name; }

class SecondHeroTest : public DeathAndRestartTest, public ::testing::WithParamInterface<SecondHeroCase> {
protected:
    // The fatal ASSERT macros need a function returning void, so a missing prefab is noted with
    // EXPECT and answered with null. The test's own check of the second hero then stops it.
    Ref<game::FlyLogic> PlaceHero() {
        engine::Prefab* hero = engine::Prefab::Load("prefabs/hero.json");
        EXPECT_NE(hero, nullptr);
        if (!hero) return nullptr;
        return engine::Instantiate(*hero, {-5.5f, -3.5f, 0}, engine::Quaternion::identity)->GetComponent<game::FlyLogic>();
    }
};

INSTANTIATE_TEST_SUITE_P(Cases, SecondHeroTest, ::testing::ValuesIn(kSecondHeroCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(SecondHeroTest, ALevelLeftWithOnlyAnIdleHeroRestartsElseItPlaysOn) {
    const SecondHeroCase& c = GetParam();
    Ref<game::FlyLogic> first = engine::FindObjectOfType<game::FlyLogic>();
    ASSERT_TRUE(first);
    game_test::Probe* died = Listen(Keys::HeroDied, "died");
    game_test::Probe* restarted = Listen(Keys::LevelRestarted, "restarted");
    Ref<game::FlyLogic> second;
    if (!c.placedInPlay) {
        second = PlaceHero();
        world.Step(0.02f);  // it starts, and hears what follows
    }
    GameManager::GetNotificationManager()->Broadcast(Keys::PlayStarted, first.Get());
    world.Run(2, 0.02f);
    if (c.placedInPlay) second = PlaceHero();
    world.Run(2, 0.02f);
    ASSERT_TRUE(second);
    // Guards the set-up: idle exactly when placed after the start. The outcomes below depend on
    // it.
    ASSERT_EQ(second->InState<game::AmbrixIdle>(), c.placedInPlay);

    Ref<game::FlyLogic> dying = c.firstDies ? first : second;
    Ref<game::FlyLogic> other = c.firstDies ? second : first;
    // Killed directly and not by a hazard, so that the case can choose which of the two heroes
    // dies.
    dying->Kill(true);
    for (int frame = 0; frame < 100 && died->calls == 0; ++frame) world.Step(0.02f);
    ASSERT_EQ(died->calls, 1);
    world.Run(5, 0.02f);

    EXPECT_FALSE(dying);
    // The death counts in all three cases, also where the level goes on.
    EXPECT_EQ(GameManager::GetSceneManager()->deaths, 1);
    EXPECT_EQ(restarted->calls, c.restarts ? 1 : 0);
    if (c.restarts) {
        EXPECT_FALSE(other) << "gone with the old scene";
        EXPECT_EQ(engine::FindObjectsOfType<game::FlyLogic>().size(), 1u) << "the level's own hero, fresh";
    } else {
        ASSERT_TRUE(other);
        EXPECT_TRUE(other->InState<game::AmbrixFlying>()) << "the level goes on with the hero that still plays";
        // With no load waiting either, the level is not merely late in restarting when the frames
        // above run out.
        EXPECT_FALSE(GameManager::GetSceneManager()->loadPending());
    }
}
