/*
 * Plays the goal prefab in a loaded level and checks what it sets up at its start and what happens
 * when bodies reach it. Bodies are made at the origin, given two frames to start and then set onto
 * the goal at (5, 0), where the next physics steps report the contact. What the goal announces is
 * read from the LevelCompleted records, the rest from the goal's parts, the managers and the log.
 * The last test needs no world and checks the sorting order arithmetic alone.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/scene/prefab.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/fly_logic.hpp"
#include "game/hero/level_ending.hpp"
#include "tests/game/hud/hud_fixture.hpp"

using engine::GameObject;
using engine::Vector3;
using game::GameManager;
using game::LevelEnding;
using Keys = game::NotificationsKeyProvider;
using namespace game_test;

namespace {

// The goal from its prefab at (5, 0) in a level with the display, and stand-in heroes that are moved into it.
class LevelGoalTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        auto* listener = GameObject::Create("Completions");
        // The tests load their level after SetUp, and without this the load would destroy the
        // listener along with the old scene.
        engine::Object::DontDestroyOnLoad(listener);
        completions = listener->AddComponent<Completions>();
        GameManager::GetNotificationManager()->AddListener(Keys::LevelCompleted,
                                                           Action::Of(completions, &Completions::On));
    }

    // Listens to LevelCompleted and keeps the records it carried.
    struct Completions : engine::Script {
        // One pair per broadcast: the id of the level sent and whether it was unlocked by then. A
        // sender that is not a Level is kept as (-1, false), so a wrong sender fails the
        // comparison instead of being dropped.
        std::vector<std::pair<int, bool>> records;
        void On(engine::Component* sender) {
            auto* level = dynamic_cast<game::Level*>(sender);
            records.emplace_back(level ? level->id : -1, level && level->unlocked);
        }
    };

    // Returns the whole group and, on the way, points the fixture's goal at the LevelEnding on its
    // Trigger child. MoveInto goes to the default position, so a goal put elsewhere would not be
    // reached by it.
    GameObject* MakeGoal(Vector3 at = {5, 0, 0}) {
        engine::Prefab* prefab = engine::Prefab::Load(GameAssets(), "prefabs/goal.json");
        GameObject* group = engine::Instantiate(*prefab, at, engine::Quaternion::identity);
        goal = group->transform()->Find("Trigger")->GetComponent<LevelEnding>();
        return group;
    }
    // A body without gravity, with a box and a circle collider, left of the goal.
    static GameObject* MakeBody(const std::string& name, bool tagged) {
        // Without gravity the body stays where it is put, so only MoveInto and MoveOut bring it to
        // the goal or away. The two colliders can each report a contact, which shows whether the
        // goal counts one visit twice.
        auto* body = GameObject::Create(name);
        if (tagged) body->tag = std::string(game::FlyLogic::PlayerTag);
        body->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
        body->AddComponent<engine::BoxCollider2D>();
        body->AddComponent<engine::CircleCollider2D>();
        return body;
    }
    static game::FlyLogic* MakeHero() { return MakeBody("Hero", true)->AddComponent<game::FlyLogic>(); }
    void MoveInto(GameObject* hero) {
        // The body is set down on the goal rather than flown there, and the frames after it let
        // the physics notice the overlap.
        hero->transform()->SetPosition({5, 0, 0});
        world.Run(3, 0.02f);
    }
    void MoveOut(GameObject* hero) {
        hero->transform()->SetPosition({0, 0, 0});
        world.Run(3, 0.02f);
    }

    Completions* completions = nullptr;
    LevelEnding* goal = nullptr;
};

TEST_F(LevelGoalTest, TheLivingHeroCompletesTheLevelOnceWithTheNextLevelUnlocked) {
    EnterLevel("Level1");
    auto* audio = GameManager::GetAudioManager();
    // One channel of 44100 samples at 44100 Hz lasts a second, while only five frames, 0.1 s, run
    // before the check, so the music stops because of the goal and not because the clip is over.
    audio->PlayMusic(engine::AudioClip::Create("theme", 1, 44100, std::vector<float>(44100, 0.1f)));
    GameObject* group = MakeGoal();
    game::FlyLogic* hero = MakeHero();
    world.Run(2, 0.02f);
    ASSERT_FALSE(goal->reached);

    MoveInto(hero->gameObject());
    ASSERT_EQ(completions->records.size(), 1u) << "two colliders of the hero, one completion";
    // The record carries the level that follows Level1, already unlocked when the listeners hear
    // of it.
    EXPECT_EQ(completions->records[0], std::make_pair(2, true));
    EXPECT_TRUE(goal->reached);
    EXPECT_FALSE(goal->goalTrigger->enabled());
    EXPECT_FALSE(audio->musicSource->isPlaying());
    EXPECT_TRUE(group->GetComponentInChildren<engine::AudioSource>()->isPlaying());
    EXPECT_TRUE(group->GetComponentInChildren<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(goal->goalAnimator->GetCurrentAnimatorStateInfo().name, "Collected");
    EXPECT_TRUE(GameManager::GetLevelManager()->IsUnlocked(2));
    EXPECT_TRUE(GameManager::paused);

    // A second visit by the same hero must add no record, as the goal is spent.
    MoveOut(hero->gameObject());
    MoveInto(hero->gameObject());
    EXPECT_EQ(completions->records.size(), 1u);
}

TEST_F(LevelGoalTest, ADyingHeroPassesThroughAndTheGoalStaysArmed) {
    EnterLevel("Level1");
    MakeGoal();
    game::FlyLogic* hero = MakeHero();
    world.Run(2, 0.02f);
    // A hero that is no longer vulnerable counts as dying, so the goal must ignore it without
    // disabling its trigger, or the next attempt could not finish the level.
    hero->vulnerable = false;
    MoveInto(hero->gameObject());
    EXPECT_TRUE(completions->records.empty());
    EXPECT_FALSE(goal->reached);
    EXPECT_TRUE(goal->goalTrigger->enabled());

    MoveOut(hero->gameObject());
    game::FlyLogic* next = MakeHero();  // the level's next attempt
    world.Run(2, 0.02f);
    MoveInto(next->gameObject());
    EXPECT_EQ(completions->records.size(), 1u);
}

TEST_F(LevelGoalTest, OnlyTheHeroSpendsTheGoal) {
    EnterLevel("Level1");
    MakeGoal();
    GameObject* crate = MakeBody("Crate", false);
    // The impostor has the tag but no FlyLogic, so the tag alone must not complete the level; the
    // goal logs an error and stays armed.
    GameObject* impostor = MakeBody("Impostor", true);
    world.Run(2, 0.02f);
    MoveInto(crate);
    MoveInto(impostor);
    EXPECT_TRUE(completions->records.empty());
    EXPECT_FALSE(goal->reached);
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "Impostor has the hero's tag but no FlyLogic"));

    game::FlyLogic* hero = MakeHero();
    world.Run(2, 0.02f);
    MoveInto(hero->gameObject());
    EXPECT_EQ(completions->records.size(), 1u);
}

TEST_F(LevelGoalTest, WithoutTheDisplayTheGoalComputesTheNextLevelItself) {
    // Load, unlike EnterLevel, makes no display, so the goal has to work out the next level
    // without it. From Level60 the id must be maxLevel.
    Load("Level60");
    MakeGoal();
    game::FlyLogic* hero = MakeHero();
    world.Run(2, 0.02f);
    EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "the scene has no HUDMenuLogic"));
    MoveInto(hero->gameObject());
    ASSERT_EQ(completions->records.size(), 1u);
    EXPECT_EQ(completions->records[0].first, game::LevelManager::maxLevel);
}

TEST_F(LevelGoalTest, AGoalMissingItsPartsStillCompletesTheLevel) {
    EnterLevel("Level1");
    auto* lone = GameObject::Create("Lone goal");
    lone->transform()->SetPosition({5, 0, 0});
    goal = lone->AddComponent<LevelEnding>();
    // The collider is already there once LevelEnding is added, though nothing here adds it. It has
    // to be made a trigger by hand, since no prefab has set it up.
    lone->GetComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
    game::FlyLogic* hero = MakeHero();
    world.Run(2, 0.02f);
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "Lone goal (LevelEnding): the goal group has no child"));
    EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "has no child \"GoalVisual\""));
    EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "has no AudioSource"));
    MoveInto(hero->gameObject());
    EXPECT_EQ(completions->records.size(), 1u);
}

TEST_F(LevelGoalTest, AtStartTheVisualStandsUprightItsSpritesGoBehindAndTheSoundTakesTheMute) {
    EnterLevel("Level1");
    GameManager::GetAudioManager()->MuteEffects();
    GameObject* group = MakeGoal();
    // The group is turned before the first frame, so the goal meets the tilt at its start and must
    // cancel it for the visual, whose world angle is checked. The mute is likewise switched on
    // before the goal exists.
    group->transform()->SetEulerAngles({0, 0, 30});
    world.Run(2, 0.02f);
    EXPECT_NEAR(goal->goalVisual->eulerAngles().z, 0, 1e-3);
    EXPECT_EQ(group->transform()->Find("GoalVisual/Ring")->GetComponent<engine::SpriteRenderer>()->sortingOrder, -6);
    EXPECT_EQ(group->transform()->Find("GoalVisual/Core")->GetComponent<engine::SpriteRenderer>()->sortingOrder, -5);
    EXPECT_TRUE(goal->goalSound->mute);
    EXPECT_FALSE(group->GetComponentInChildren<engine::ParticleSystem>()->isPlaying());
}

TEST(LevelEndingSortingOrder, ThePrefixTakesTheDigitsOfTheMagnitude) {
    // The result is the magnitude with a minus in front, so 7 and -7 both give -7 and a negative
    // order is not flipped to positive. INT_MIN has no positive counterpart in an int, so it must
    // come back unchanged rather than be negated.
    const std::pair<int, int> cases[] = {{7, -7}, {-7, -7}, {0, 0}, {12, -12}, {INT_MAX, -INT_MAX}, {INT_MIN, INT_MIN}};
    for (auto [order, expected] : cases) EXPECT_EQ(LevelEnding::PrefixedSortingOrder(order), expected) << order;
}

}  // namespace
