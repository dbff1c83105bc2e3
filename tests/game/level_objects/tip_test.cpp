#include <gtest/gtest.h>

#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/fly_logic.hpp"
#include "game/level_objects/tip.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using engine::PlayerPrefs;
using game::GameManager;
using game::Tip;
using Keys = game::NotificationsKeyProvider;

namespace {

class TipTest : public game_test::GameCoreFixture {
protected:
    // The probe is registered before any tip exists, so its count covers the whole test.
    void SetUp() override {
        GameCoreFixture::SetUp();
        game_test::MakeHub(world);
        shown = game_test::MakeProbe("shown");
        GameManager::GetNotificationManager()->AddListener(Keys::TipShown, shown->Listener());
        hero = Body("hero", std::string(game::FlyLogic::PlayerTag));
    }
    // A tip as a scene load makes it: its fields are in place when it wakes.
    Tip* MakeTip(int id, bool resetSeen = false) {
        world.BeginBatch();
        auto* go = engine::GameObject::Create("tip " + std::to_string(id));
        go->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
        auto* tip = go->AddComponent<Tip>();
        tip->tipId = id;
        tip->text = "Drag to jump";
        // This has to be set inside the batch, because the reset runs on waking: the tests read
        // the stored value straight after MakeTip, without a step.
        tip->resetSeen = resetSeen;
        world.EndBatch();
        return tip;
    }
    engine::BoxCollider2D* Body(const std::string& name, const std::string& tag) {
        auto* go = engine::GameObject::Create(name);
        go->tag = tag;
        return go->AddComponent<engine::BoxCollider2D>();
    }
    // An id never stored and one that was reset both read as 0; HasKey is needed to tell them
    // apart.
    static int Stored(int id) { return PlayerPrefs::GetInt(std::string(Tip::TipShownKeyPrefix) + std::to_string(id), 0); }

    game_test::Probe* shown = nullptr;
    engine::BoxCollider2D* hero = nullptr;
};

}  // namespace

TEST_F(TipTest, TheHeroEnteringTwiceShowsTheTipOnceAndItsIdIsStored) {
    Tip* tip = MakeTip(4);
    EXPECT_FALSE(tip->WasShown());
    tip->OnTriggerEnter2D(*hero);
    EXPECT_EQ(shown->calls, 1);
    EXPECT_EQ(shown->lastSender, tip) << "the display reads the text from the sender";
    EXPECT_EQ(Stored(4), 1);
    EXPECT_TRUE(tip->WasShown());
    tip->OnTriggerEnter2D(*hero);
    EXPECT_EQ(shown->calls, 1);
    // Opening the same file again makes the next read depend on what has already been written to
    // disk.
    PlayerPrefs::UseFile(prefsFile_);
    EXPECT_EQ(Stored(4), 1) << "saved at once";
}

// The second tip is a new component, so what silences it must be the stored id and not a flag of
// its own.
TEST_F(TipTest, IdsAreSharedAcrossLevels) {
    MakeTip(4)->OnTriggerEnter2D(*hero);
    MakeTip(4)->OnTriggerEnter2D(*hero);  // a tip of the same id in another level
    EXPECT_EQ(shown->calls, 1);
    MakeTip(5)->OnTriggerEnter2D(*hero);
    EXPECT_EQ(shown->calls, 2);
}

TEST_F(TipTest, OnlyTheHeroShowsATip) {
    Tip* tip = MakeTip(2);
    for (const char* tag : {"Untagged", "player", "GameController"}) tip->OnTriggerEnter2D(*Body("other", tag));
    EXPECT_EQ(shown->calls, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(std::string(Tip::TipShownKeyPrefix) + "2"));
}

TEST_F(TipTest, ARequestedResetRunsWhenTheSceneLoads) {
    MakeTip(3)->OnTriggerEnter2D(*hero);
    // The first touch made one call, so the two visits bring the count to 2 and then 3.
    for (int visit = 0; visit < 2; ++visit) {
        Tip* again = MakeTip(3, true);
        EXPECT_EQ(Stored(3), 0) << visit;
        again->OnTriggerEnter2D(*hero);
        EXPECT_EQ(shown->calls, 2 + visit) << "the tip shows again after each reset";
    }
    MakeTip(3);
    EXPECT_EQ(Stored(3), 1) << "no reset asked";
}

TEST_F(TipTest, TheHeroFlyingIntoTheTriggerShowsIt) {
    MakeTip(7)->transform()->SetPosition({3, 0, 0});
    auto* body = hero->gameObject()->AddComponent<engine::Rigidbody2D>();
    // Without gravity the hero stays at the origin, clear of the tip at x = 3, until the test
    // moves him. The three steps he then spends inside still count as one entry.
    body->SetGravityScale(0);
    world.Run(3, 0.02f);
    EXPECT_EQ(shown->calls, 0);
    hero->transform()->SetPosition({3, 0, 0});
    world.Run(3, 0.02f);
    EXPECT_EQ(shown->calls, 1);
}
