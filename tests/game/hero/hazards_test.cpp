/*
 * Covers the two ways a hero is killed from outside, by touching a hazard and by leaving the play
 * area, together with the death counters kept in the preferences. Hazard tests mostly call the
 * collision handler directly, so guards and counters are tested apart from the physics; one test
 * flies a hero into a real collider. Leaving is tested by moving the hero, the margins or the
 * camera and running frames. Preferences, margins and the pause flag are global, so tests that
 * loop over cases reset what they change and destroy their objects before the next pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "game/hero/check_visibility.hpp"
#include "game/hero/hero_states.hpp"
#include "game/hero/kill_player.hpp"
#include "game/hero/test_kill.hpp"
#include "tests/game/hero/hero_fixture.hpp"

using namespace hero_test;
using engine::PlayerPrefs;
using game::CheckVisibility;
using game::GameManager;
using game::KillPlayer;
using game::ScreenProperties;
using Kind = KillPlayer::typeOfKiller;

// The counters of both kinds of death together. Checking all of them after a death also catches
// one that was counted under a wrong key.
constexpr std::string_view kCounters[] = {KillPlayer::KillerDeathsKey0, KillPlayer::KillerDeathsKey1,
                                          KillPlayer::KillerDeathsKey2, CheckVisibility::OutOfViewDeathsKey};

namespace {

// The fixture's play area is x in [-8, 8] and y in [-5.7, 5.7] (the camera shows [-8.9, 8.9] x [-5, 5]).
class HazardsTest : public HeroFixture {
protected:
    // A hero that checks the play area, at rest until play starts.
    FlyLogic* Hero(Vector2 at) {
        FlyLogic* hero = SpawnHero(at);
        // Added only where the prefab has none, so that each hero carries a single check.
        if (!hero->GetComponent<CheckVisibility>()) hero->gameObject()->AddComponent<CheckVisibility>();
        return hero;
    }
    // Solid and fixed by default. Most callers place it about 7 units from the hero, so no real
    // contact interferes with the hits they send themselves.
    KillPlayer* Hazard(Vector2 at, Kind kind = Kind::Fixed, bool trigger = false) {
        auto* go = engine::GameObject::Create("Spikes");
        go->transform()->SetPosition(Vector3(at.x, at.y, 0));
        go->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(trigger);
        auto* hazard = go->AddComponent<KillPlayer>();
        hazard->killerType = kind;
        return hazard;
    }
    // The physics message of the hero's body hitting the hazard.
    static void Hit(KillPlayer* hazard, FlyLogic* hero) {
        // Skips the physics altogether: the objects need not touch and the hazard's collider may
        // be off. What stops such a hit is therefore the guards of the hazard or the hero.
        engine::Collision2D collision;
        collision.gameObject = hero->gameObject();
        collision.collider = hero->GetComponent<engine::Collider2D>();
        hazard->OnCollisionEnter2D(collision);
    }
    // -8.5 is past the play area's edge at -8 but still within the camera's view, which reaches to
    // -8.9. The hero must die by the margin, not by the edge of the picture.
    static void Outside(FlyLogic* hero) { hero->transform()->SetPosition(Vector3(-8.5f, -4, 0)); }
    static bool Dying(const FlyLogic* hero) { return hero->InState<game::AmbrixDying>(); }
    // A missing key reads as 0, so "not counted" and "not stored" look the same here; the impostor
    // test checks the stored entries themselves.
    static int Stored(std::string_view key) { return PlayerPrefs::GetInt(std::string(key), 0); }
};

}  // namespace

// Goes through all 16 combinations of the four flags. A hazard kills in one of its eight; leaving
// the area kills in the four where the hero is still vulnerable.
TEST_F(HazardsTest, KillGuards) {
    const struct {
        bool outOfView, vulnerable, shielded, paused;
        bool dies;
    } cases[] = {
        // A hazard: only a live, unshielded hero while the game runs.
        {false, true, false, false, true},
        {false, true, true, false, false},
        {false, true, false, true, false},
        {false, true, true, true, false},
        {false, false, false, false, false},
        {false, false, true, false, false},
        {false, false, false, true, false},
        {false, false, true, true, false},
        // Leaving the play area: through a shield and a pause, but only once.
        {true, true, false, false, true},
        {true, true, true, false, true},
        {true, true, false, true, true},
        {true, true, true, true, true},
        {true, false, false, false, false},
        {true, false, true, false, false},
        {true, false, false, true, false},
        {true, false, true, true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "out of view " << c.outOfView << ", vulnerable " << c.vulnerable
                                        << ", shielded " << c.shielded << ", paused " << c.paused);
        PlayerPrefs::DeleteAll();
        FlyLogic* hero = Hero({-4, -4});
        KillPlayer* hazard = Hazard({3, -4});
        hero->vulnerable = c.vulnerable;
        hero->shielded = c.shielded;
        // Set directly instead of by the pause signal, so the hazard remains active with its
        // collider on. This isolates the check of the flag itself.
        GameManager::paused = c.paused;
        if (c.outOfView)
            Outside(hero);
        else
            Hit(hazard, hero);
        // Leaving the area is noticed by a check that runs with the frames, unlike a hit, which is
        // judged inside the call.
        Frames(1);
        EXPECT_EQ(Dying(hero), c.dies);
        std::string_view counted = c.outOfView ? CheckVisibility::OutOfViewDeathsKey : KillPlayer::KillerDeathsKey0;
        // Expects 1 for the one counter that belongs to this cause of death and 0 for the other
        // three, and 0 everywhere when the hero survives.
        for (std::string_view key : kCounters) EXPECT_EQ(Stored(key), c.dies && key == counted ? 1 : 0) << key;
        // The flag is static and outlives the objects, so it must be cleared before the next hero
        // is spawned.
        GameManager::paused = false;
        engine::Object::DestroyImmediate(hero->gameObject());
        engine::Object::DestroyImmediate(hazard->gameObject());
    }
}

// Signals are counted across the rows of one kind: none up to 29 deaths, then one at 30, two at 31
// and three after the row at the largest int, so each death from the thirtieth on is announced.
// The kind cast from 7 lies outside the enum's named values and must count as Fixed.
TEST_F(HazardsTest, EachKindCountsItsOwnDeathsAndAnnouncesFromTheThirtiethOn) {
    const struct {
        Kind kind;
        std::string_view key, announced;
    } kinds[] = {
        {Kind::Fixed, KillPlayer::KillerDeathsKey0, Names::KillerType0Deaths30},
        {Kind::Moving, KillPlayer::KillerDeathsKey1, Names::KillerType1Deaths30},
        {Kind::Shot, KillPlayer::KillerDeathsKey2, Names::KillerType2Deaths30},
        {static_cast<Kind>(7), KillPlayer::KillerDeathsKey0, Names::KillerType0Deaths30},
    };
    for (auto& k : kinds) {
        SCOPED_TRACE(static_cast<int>(k.kind));
        PlayerPrefs::DeleteAll();
        game_test::Probe* announced = Listen(k.announced, "announced");
        FlyLogic* hero = Hero({-4, -4});
        KillPlayer* hazard = Hazard({3, -4}, k.kind);
        const struct {
            // before is the stored count, with -1 for no entry at all, which must lead to 1. At
            // the largest int one more would overflow, so the count has to stay there and still be
            // announced.
            int before, after, announcements;
        } deaths[] = {{-1, 1, 0}, {28, 29, 0}, {29, 30, 1}, {30, 31, 2},
                      // A damaged or foreign store: the count stays at the largest int.
                      {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 3}};
        for (auto& d : deaths) {
            if (d.before >= 0) PlayerPrefs::SetInt(std::string(k.key), d.before);
            // The hero is already dying after the first row. Making it vulnerable again is enough
            // for the next hit to count as a new death, without spawning another hero.
            hero->vulnerable = true;
            Hit(hazard, hero);
            EXPECT_EQ(Stored(k.key), d.after);
            EXPECT_EQ(announced->calls, d.announcements) << "death " << d.after;
        }
        EXPECT_EQ(announced->lastSender, hazard);
        // Opens the store from its file again, so the value below comes from what was saved and
        // not from memory.
        PlayerPrefs::UseFile(prefsFile_);
        EXPECT_EQ(Stored(k.key), std::numeric_limits<int>::max()) << "saved with every death";
        // Fixed and the out-of-range kind listen for the same signal, so each pass ends by
        // removing its own probe.
        engine::Object::DestroyImmediate(announced->gameObject());
        engine::Object::DestroyImmediate(hero->gameObject());
        engine::Object::DestroyImmediate(hazard->gameObject());
    }
}

TEST_F(HazardsTest, LeavingThePlayAreaIsCountedOnceAndAnnouncedFromTheThirtiethDeath) {
    game_test::Probe* announced = Listen(Names::OutOfViewDeaths30, "announced");
    // Starts one short of the threshold, so the single death of this test is the one that must be
    // announced.
    PlayerPrefs::SetInt(std::string(CheckVisibility::OutOfViewDeathsKey), 29);
    FlyLogic* hero = Hero({-4, -4});
    Outside(hero);
    Frames(10);
    EXPECT_TRUE(Dying(hero));
    EXPECT_EQ(Stored(CheckVisibility::OutOfViewDeathsKey), 30) << "once, though it stays outside";
    EXPECT_EQ(announced->calls, 1);
    EXPECT_EQ(announced->lastSender, hero->GetComponent<CheckVisibility>());
    EXPECT_TRUE(log_.Contains(engine::LogType::Log, std::string(CheckVisibility::OutOfViewLogMessage)));
}

// Here the margin itself is already outside, unlike in aiming, where a target exactly on the
// margin is accepted. Each side is tested by moving the margin to the hero, which avoids rounding
// in the hero's position.
TEST_F(HazardsTest, AHeroOnAMarginIsOutsideAndJustInsideItIsIn) {
    const struct {
        const char* name;
        // Points at the global margin to move, so that one loop can serve all four sides.
        float* margin;
        float (*coordinate)(Vector3);
        float outward;  // the direction in which the margin moves away from the play area's inside
    } margins[] = {
        {"left", &ScreenProperties::minX, [](Vector3 v) { return v.x; }, -1},
        {"right", &ScreenProperties::maxX, [](Vector3 v) { return v.x; }, 1},
        {"bottom", &ScreenProperties::minY, [](Vector3 v) { return v.y; }, -1},
        {"top", &ScreenProperties::maxY, [](Vector3 v) { return v.y; }, 1},
    };
    for (auto& m : margins) {
        for (bool onTheMargin : {true, false}) {
            SCOPED_TRACE(testing::Message() << m.name << (onTheMargin ? " on the margin" : " just inside"));
            // Wide margins first: the prefab's own check judges the new hero in its first frame.
            ScreenProperties::minX = ScreenProperties::minY = -1;
            ScreenProperties::maxX = ScreenProperties::maxY = 2;
            FlyLogic* hero = Hero({-4, -4});
            // Computed from where the hero really stands, so the margin can be set to exactly the
            // number that the check will compare.
            const Vector3 v = engine::Camera::main()->WorldToViewportPoint(hero->transform()->position());
            *m.margin = onTheMargin ? m.coordinate(v) : std::nextafter(m.coordinate(v), m.outward * 10);
            Frames(1);
            EXPECT_EQ(Dying(hero), onTheMargin);
            EXPECT_EQ(hero->GetComponent<CheckVisibility>()->IsInsidePlayArea(), !onTheMargin);
            engine::Object::DestroyImmediate(hero->gameObject());
        }
    }
}

TEST_F(HazardsTest, NoOutOfViewDeathOnceTheLevelHasEnded) {
    FlyLogic* hero = Hero({4, -4});
    Broadcast(Names::LevelCompleted, hero);
    ASSERT_TRUE(hero->levelEnded);
    // The play area is measured in the camera's view, so moving the camera leaves the hero outside
    // without touching it. The direct question below confirms this, or the missing death would
    // prove nothing.
    engine::Camera::main()->transform()->SetPosition(Vector3(40, 0, -10));  // the camera goes on
    Frames(20);
    EXPECT_FALSE(hero->GetComponent<CheckVisibility>()->IsInsidePlayArea());
    EXPECT_FALSE(Dying(hero));
    EXPECT_EQ(Stored(CheckVisibility::OutOfViewDeathsKey), 0);
}

TEST_F(HazardsTest, PausedHazardsAreOffAndGetBackTheirOwnCollidersStates) {
    KillPlayer* hazard = Hazard({3, -4});
    auto* solid = hazard->GetComponent<engine::Collider2D>();
    auto* switchedOff = hazard->gameObject()->AddComponent<engine::BoxCollider2D>();
    switchedOff->SetEnabled(false);  // a blinking object or a switch turned it off
    Frames(1);

    Broadcast(Names::GamePaused, hazard);
    // A repeated pause must not record the colliders again: they are off by now, and the solid one
    // would then stay off after the resume.
    Broadcast(Names::GamePaused, hazard);
    EXPECT_FALSE(hazard->active);
    EXPECT_FALSE(solid->enabled());
    FlyLogic* hero = Hero({-4, -4});
    // The hit does not need the switched-off collider, so it is the hazard's own inactive state
    // that must refuse it.
    Hit(hazard, hero);
    EXPECT_FALSE(Dying(hero)) << "a paused hazard kills nothing";

    Broadcast(Names::GameResumed, hazard);
    EXPECT_TRUE(hazard->active);
    EXPECT_TRUE(solid->enabled());
    EXPECT_FALSE(switchedOff->enabled()) << "no invisible killer";
    // The saved states were used by the first resume. A second one must change nothing, least of
    // all turn on the collider that was off before the pause.
    Broadcast(Names::GameResumed, hazard);
    EXPECT_FALSE(switchedOff->enabled());

    Hit(hazard, hero);
    EXPECT_TRUE(Dying(hero));
}

// The one test with a real flight into a hazard. The same path is flown against a solid collider
// and a trigger, so the difference in outcome comes from the collider alone.
TEST_F(HazardsTest, OnlyAPhysicalCollisionKills) {
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        PlayerPrefs::DeleteAll();
        FlyLogic* hero = Hero({-6, -4});
        KillPlayer* hazard = Hazard({-3.5f, -4}, Kind::Shot, trigger);
        Broadcast(Names::PlayStarted, hero);
        // Stop at the death: where a scene loader is open, the restart after it reloads the scene.
        engine::Ref<FlyLogic> flying(hero);
        bool died = false;
        // 100 frames at 0.08 units reach at most from -6 to 2, well past the hazard at -3.5. The
        // solid case ends at the death, while the trigger case flies the whole way.
        for (int i = 0; i < 100 && flying && !died; ++i) {
            Frames(1);
            died = flying && Dying(flying.Get());
        }
        ASSERT_TRUE(flying);
        EXPECT_EQ(died, !trigger);
        EXPECT_EQ(Stored(KillPlayer::KillerDeathsKey2), trigger ? 0 : 1);
        if (trigger) {
            // Not dying could also mean that the hero got stuck in front of the hazard; being past
            // its centre rules that out.
            EXPECT_GT(Position(hero).x, -3.0f) << "it flew through";
        }
        engine::Object::DestroyImmediate(hero->gameObject());
        engine::Object::DestroyImmediate(hazard->gameObject());
    }
}

TEST_F(HazardsTest, ATaggedObjectWithoutAHeroIsLoggedAndNothingIsCounted) {
    KillPlayer* hazard = Hazard({3, -4});
    auto* impostor = engine::GameObject::Create("Impostor");
    // The tag is what makes the hazard take an object for the hero, so the missing component is
    // found only afterwards and must be handled before anything is counted.
    impostor->tag = std::string(FlyLogic::PlayerTag);
    engine::Collision2D collision;
    collision.gameObject = impostor;
    hazard->OnCollisionEnter2D(collision);
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "has the hero's tag but no FlyLogic"));
    // Looks at the whole store, which must not hold even a counter with the value 0.
    EXPECT_TRUE(PlayerPrefs::Entries().empty());
}

TEST_F(HazardsTest, TheDebugKillIsUnforced) {
    FlyLogic* hero = Hero({-4, -4});
    auto* debug = engine::GameObject::Create("Debug")->AddComponent<game::testKill>();
    // A shield stops an unforced kill but not a forced one, so surviving here shows which of the
    // two the debug component uses.
    hero->shielded = true;
    debug->KillHero();
    EXPECT_FALSE(Dying(hero));
    hero->shielded = false;
    debug->KillHero();
    EXPECT_TRUE(Dying(hero));
}
