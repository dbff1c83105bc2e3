/*
 * Checks that stars and skill pickups react once to the hero, announce themselves, play their
 * sound and vanish. `SetUp` hangs a probe on each notification, and the probes write their names
 * into the shared list of `game_test::Heard()`, which the tests count or compare whole. Heroes
 * carry two colliders, so a pickup without a guard against repeats would fire twice. A taken star
 * is only switched off and can still be read, while a taken skill pickup is destroyed by the end
 * of the frame and has to be watched through a `Ref`.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/transform.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/data_folder.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/scene/prefab.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/fly_logic.hpp"
#include "game/level_objects/skills_activator.hpp"
#include "game/level_objects/star.hpp"
#include "tests/game/services/audio_services_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::SkillsActivator;
using game::Star;
using Keys = game::NotificationsKeyProvider;
using SkillType = SkillsActivator::SkillType;

class PickupsTest : public game_test::AudioServicesFixture {
protected:
    void SetUp() override {
        AudioServicesFixture::SetUp();
        // One frame runs before the notification manager is asked for, so the base fixture's
        // objects have started by then.
        world.Step(0.02f);
        for (std::string_view name : {Keys::StarCollected, Keys::ShieldCollected, Keys::SpeedBoostCollected,
                                      Keys::WallPassCollected}) {
            // Each probe is named after its notification, which is why `Heard` can count by the
            // key itself.
            auto* probe = game_test::MakeProbe(std::string(name));
            game::GameManager::GetNotificationManager()->AddListener(name, probe->Listener());
        }
    }

    // A body with two colliders on the hero's tag, so every trigger it enters gets two contacts at once.
    GameObject* MakeHero(Vector3 at, std::string tag = std::string(game::FlyLogic::PlayerTag)) {
        auto* hero = GameObject::Create("Hero");
        hero->tag = tag;
        hero->transform()->SetPosition(at);
        // Without gravity the hero stays where it was put, over as many frames as a test needs.
        hero->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
        hero->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
        hero->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
        return hero;
    }
    template <class Pickup>
    Pickup* MakePickup(const char* name) {
        // The circle collider is not added here: it has to arrive together with the pickup
        // component, or the next line has nothing to work on.
        auto* pickup = GameObject::Create(name)->AddComponent<Pickup>();
        pickup->template GetComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
        pickup->sound = sound;
        return pickup;
    }
    // Pooled sources that have played the pickup sound.
    int SoundsPlayed() const {
        // Counts sources, not plays: a source keeps its clip after playing, and two plays on the
        // same source would count once. Without a pool the answer is 0.
        int n = 0;
        if (manager->soundPool)
            for (auto& source : manager->soundPool->sources) n += source && source->clip() == sound;
        return n;
    }
    // Hides the function of the same name in `game_test`, so the shared list has to be reached by
    // its qualified name.
    static int Heard(std::string_view name) {
        return int(std::count(game_test::Heard().begin(), game_test::Heard().end(), std::string(name)));
    }

    // Half a second outlasts the six 0.02 s frames of the skill table, so no earlier sound has
    // ended when the next one is counted.
    std::shared_ptr<engine::AudioClip> sound = Clip("pickup", 0.5f);
};

TEST_F(PickupsTest, AStarTouchedByTwoCollidersCountsOnceAndDisappears) {
    Star* star = MakePickup<Star>("Star");
    MakeHero({0, 0, 0});
    // The frames after the first give the hero, still standing there, further chances to take the
    // star; the counts must stay at 1.
    world.Run(3, 0.02f);

    EXPECT_TRUE(star->collected);
    EXPECT_FALSE(star->gameObject()->activeSelf());
    EXPECT_EQ(Heard(Keys::StarCollected), 1);
    EXPECT_EQ(game::GameManager::GetSceneManager()->collected, 1);
    EXPECT_EQ(SoundsPlayed(), 1);
}

TEST_F(PickupsTest, AStarIgnoresOthersAndIsTakenByTheStayOfAHeroAlreadyInside) {
    Star* star = MakePickup<Star>("Star");
    GameObject* visitor = MakeHero({0, 0, 0}, "Untagged");
    world.Run(3, 0.02f);
    EXPECT_FALSE(star->collected);
    EXPECT_EQ(Heard(Keys::StarCollected), 0);

    // The body is already inside, so no new entry follows the tag change; only the ongoing contact
    // can take the star.
    visitor->tag = std::string(game::FlyLogic::PlayerTag);
    world.Step(0.02f);
    EXPECT_TRUE(star->collected);
    EXPECT_EQ(Heard(Keys::StarCollected), 1);
}

TEST_F(PickupsTest, EachSkillTypeDoesItsOneThingThenSoundsAndGoes) {
    // `type` is a plain number so that the table can hold values the pickup has no action for,
    // such as -1. Those still play the sound and use the pickup up.
    struct Case {
        int type;
        std::optional<std::string_view> notification;
        bool spawns;
    };
    const Case cases[] = {
        {0, Keys::ShieldCollected, false}, {1, Keys::SpeedBoostCollected, false}, {2, Keys::WallPassCollected, false},
        {3, std::nullopt, true},           {4, std::nullopt, false},              {-1, std::nullopt, false},
    };
    auto* decoy = GameObject::Create("Decoy");
    // The decoy's z of 5 and the hero's z of 3 differ from the 0 expected of the copy, so a z
    // taken from either would show.
    decoy->transform()->SetPosition({50, 50, 5});
    int played = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        game_test::Heard().clear();
        auto* pickup = MakePickup<SkillsActivator>("Skill");
        pickup->skillType = SkillType(c.type);
        pickup->prefab = decoy;
        pickup->spawnOffset = {1, 2};
        // Taken before the step, as the pickup is gone after it and `pickup` must not be used any
        // more.
        engine::Ref<GameObject> pickupObject = pickup->gameObject();
        GameObject* hero = MakeHero({0, 0, 3});
        world.Step(0.02f);

        if (c.notification)
            EXPECT_EQ(game_test::Heard(), std::vector<std::string>{std::string(*c.notification)});
        else
            EXPECT_TRUE(game_test::Heard().empty());
        GameObject* copy = GameObject::Find("Decoy(Clone)");
        EXPECT_EQ(copy != nullptr, c.spawns);
        if (copy) {
            EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 0));
            // Removed at once, or the search by name would find this copy again in the next case.
            // The hero goes at the end of the round for a like reason: the next pickup appears on
            // the same spot.
            engine::Object::DestroyImmediate(copy);
        }
        // Raised in every round, the ones without an action included.
        EXPECT_EQ(SoundsPlayed(), ++played);
        EXPECT_EQ(pickupObject, nullptr);
        engine::Object::DestroyImmediate(hero);
    }
}

TEST_F(PickupsTest, ASkillPickupEnteredByTwoCollidersInOneFrameFiresOnce) {
    // No skill type is set, so this also relies on the shield being the default.
    engine::Ref<SkillsActivator> pickup(MakePickup<SkillsActivator>("Shield"));
    auto* spawner = MakePickup<SkillsActivator>("Spawner");
    spawner->skillType = SkillType::SpawnPrefab;
    spawner->prefab = GameObject::Create("Decoy");
    // Still within the hero's circle of radius 0.4, so both pickups are touched in the same frame.
    spawner->transform()->SetPosition({0, 0.3f, 0});
    MakeHero({0, 0, 0});
    world.Step(0.07f);  // several fixed steps before the end-of-frame destruction

    EXPECT_EQ(Heard(Keys::ShieldCollected), 1);
    int copies = 0;
    // A search by name returns a single object and would hide a second copy, so the transforms are
    // counted, one per object.
    for (engine::Transform* t : world.FindObjectsOfType<engine::Transform>()) copies += t->gameObject()->name == "Decoy(Clone)";
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(SoundsPlayed(), 2);
    EXPECT_TRUE(pickup == nullptr) << "used, then gone at the end of the frame";
}

TEST_F(PickupsTest, ASpawnPickupWithoutAPrefabStillSoundsAndGoes) {
    auto* pickup = MakePickup<SkillsActivator>("Spawner");
    // The prefab is left unset: nothing can be spawned, yet the pickup must not fail or stay
    // behind.
    pickup->skillType = SkillType::SpawnPrefab;
    engine::Ref<GameObject> pickupObject = pickup->gameObject();
    MakeHero({0, 0, 0});
    world.Step(0.02f);
    EXPECT_EQ(SoundsPlayed(), 1);
    EXPECT_EQ(pickupObject, nullptr);
}

TEST_F(PickupsTest, TheGamesPickupPrefabsCarryATriggerASpriteAndTheirSound) {
    const engine::DataFolder assets(std::filesystem::path(AMBRIX_SOURCE_DIR) / "assets");
    struct Case {
        const char* prefab;
        std::string_view notification;
        const char* sound;
    };
    const Case cases[] = {
        {"prefabs/star.json", Keys::StarCollected, "star_pickup"},
        {"prefabs/shield_pickup.json", Keys::ShieldCollected, "skill_pickup"},
        {"prefabs/speed_boost_pickup.json", Keys::SpeedBoostCollected, "skill_pickup"},
        {"prefabs/wall_pass_pickup.json", Keys::WallPassCollected, "skill_pickup"},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        game_test::Heard().clear();
        engine::Prefab* prefab = engine::Prefab::Load(assets, c.prefab);
        ASSERT_NE(prefab, nullptr);
        GameObject* pickup = engine::Instantiate(*prefab, {x, 0, 0}, engine::Quaternion::identity);
        // Exactly one, since the component brings a collider with it and a second one in the
        // prefab's data would add to that.
        EXPECT_EQ(pickup->GetComponents<engine::CircleCollider2D>().size(), 1u);
        EXPECT_TRUE(pickup->GetComponent<engine::CircleCollider2D>()->isTrigger());
        EXPECT_NE(pickup->GetComponent<engine::SpriteRenderer>()->sprite, nullptr);
        auto* star = pickup->GetComponent<Star>();
        auto* skill = pickup->GetComponent<SkillsActivator>();
        ASSERT_TRUE(star || skill);
        // A reference into the component, so it has to be read before the step in which a skill
        // pickup is destroyed.
        const auto& clip = star ? star->sound : skill->sound;
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, c.sound);

        MakeHero({x, 0, 0});
        world.Step(0.02f);
        EXPECT_EQ(game_test::Heard(), std::vector<std::string>{std::string(c.notification)});
        // The earlier heroes stay in the world; 10 units keep them off the next pickup, so each
        // round hears one notification.
        x += 10;
    }
    EXPECT_EQ(log_.Count(engine::LogType::Error), 0);
}

// The game's own hero, two of them, with the game's pickups: a star counts once for the hero's box and touch
// area together, the shield reaches both heroes, and the spawn pickup places a third hero next to the taker.
TEST_F(PickupsTest, TheGamesHeroesTakeTheGamesPickups) {
    // Opens the data folder for the whole world, which is what lets `Prefab::Load` below take a
    // path alone.
    engine::SceneLoader::Open(std::filesystem::path(AMBRIX_SOURCE_DIR) / "assets");
    auto place = [](const char* path, Vector3 at) {
        engine::Prefab* prefab = engine::Prefab::Load(path);
        return prefab ? engine::Instantiate(*prefab, at, engine::Quaternion::identity) : nullptr;
    };
    GameObject* first = place("prefabs/hero.json", {0, 0, 0});
    GameObject* second = place("prefabs/hero.json", {20, 0, 0});
    ASSERT_TRUE(first && second);
    world.Step(0.02f);

    place("prefabs/star.json", {0, 0, 0});
    // Only the second hero touches the shield, 20 units from the first, so the first can be
    // shielded only through the notification.
    place("prefabs/shield_pickup.json", {20, 0, 0});
    world.Run(3, 0.02f);
    EXPECT_EQ(Heard(Keys::StarCollected), 1);
    EXPECT_TRUE(first->GetComponent<game::FlyLogic>()->shielded);
    EXPECT_TRUE(second->GetComponent<game::FlyLogic>()->shielded);

    // Read now rather than assumed to be the origin, so the pickup lands on the hero wherever the
    // steps so far have left it.
    Vector3 taker = first->transform()->position();
    place("prefabs/hero_spawn_pickup.json", taker);
    world.Run(3, 0.02f);
    auto heroes = world.FindObjectsOfType<game::FlyLogic>();
    // Leaves just the heroes that were not placed by hand; more than one would mean that the
    // pickup had spawned twice.
    std::erase_if(heroes, [&](game::FlyLogic* h) { return h->gameObject() == first || h->gameObject() == second; });
    ASSERT_EQ(heroes.size(), 1u);
    EXPECT_EQ(heroes[0]->transform()->position(), Vector3(taker.x, taker.y + 2, 0));
    EXPECT_EQ(log_.Count(engine::LogType::Error), 0);
}

}  // namespace
