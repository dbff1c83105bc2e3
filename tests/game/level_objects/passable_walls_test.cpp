/*
 * Checks the walls that a wall-pass pickup opens for a while, and the objects that blink in and
 * out. `Pickup` broadcasts the notification through the hub, which makes a `SolidWall` passable at
 * once: its colliders become triggers, its glow shows and its layer changes. After its time the
 * wall turns solid through a short settling window. A hero entering a passable wall breaks it with
 * particles, while one caught by a settling wall breaks it without them. Tests run one frame after
 * building a wall, so that the settling window of its start is over before they act.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/level_objects/solid_wall.hpp"
#include "game/level_objects/toggle_appear.hpp"
#include "tests/game/level_objects/switch_fixture.hpp"

using namespace game;
using namespace game_test;
using engine::GameObject;
using engine::LogType;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using Keys = NotificationsKeyProvider;

namespace {

// A quarter second is exact in binary, so timers sum without rounding and boundaries are sharp.
constexpr float kFrame = 0.25f;
// `SetUp` gives these two layer numbers their names; the walls are built on this one and move to
// the other while passable.
constexpr int kWallsLayer = 9;
constexpr int kPassableLayer = 10;

class WallTest : public SwitchFixture {
protected:
    // The base set-up runs first because the layer names and the camera go into the world it
    // prepares.
    void SetUp() override {
        SwitchFixture::SetUp();
        world.layers[kWallsLayer] = "Walls";
        world.layers[kPassableLayer] = std::string(SolidWall::PassableWallLayer);
        MainCamera();
    }

    // A 1 x 1 wall with, when asked, its own sprite, a glow sprite below it and, when asked, the particle child.
    SolidWall* Wall(const std::string& name, Vector2 at, bool withParticles = true, bool ownSprite = true) {
        // The order of building matters. The glow is the first child, which one test relies on
        // through `GetChild(0)`, and it comes second in `renderers` when the wall has a sprite of
        // its own. `SolidWall` is added last, when its collider, sprites and particle child
        // already exist.
        GameObject* go = Make(name, at);
        go->layer = kWallsLayer;
        if (ownSprite) go->AddComponent<engine::SpriteRenderer>();
        go->AddComponent<engine::BoxCollider2D>()->SetSize(Vector2(1, 1));
        GameObject* glow = Make(name + " glow", at);
        glow->transform()->SetParent(go->transform());
        glow->AddComponent<engine::SpriteRenderer>();
        if (withParticles) {
            GameObject* burst = Make(std::string(SolidWall::WallParticlesName), at + Vector2(0, 0.5f));
            burst->transform()->SetParent(go->transform());
            burst->AddComponent<engine::ParticleSystem>();
            // A second system nested inside the burst, so the wall has to collect particles from
            // deeper levels too: two systems in all.
            GameObject* sparks = Make("Sparks", at);
            sparks->transform()->SetParent(burst->transform());
            sparks->AddComponent<engine::ParticleSystem>();
        }
        auto* wall = go->AddComponent<SolidWall>();
        wall->breakSound = breakSound;
        return wall;
    }
    // A hero body away from the walls with one small collider.
    GameObject* Hero(std::string_view tag = FlyLogic::PlayerTag) {
        // Starts at x = -10, clear of the walls, so nothing touches until a test moves the body.
        // Another tag makes a body of the same shape that the wall must ignore.
        engine::Rigidbody2D* body = Mover("Hero", {-10, 0}, tag);
        body->gameObject()->AddComponent<engine::BoxCollider2D>()->SetSize(Vector2(0.4f, 0.4f));
        return body->gameObject();
    }
    static void Put(GameObject* go, Vector2 at) { go->transform()->SetPosition(Vector3(at.x, at.y, 0)); }
    void Frames(int n) { world.Run(n, kFrame); }
    void Pickup() { Notifications().Broadcast(Keys::WallPassCollected, hub->transform()); }

    // Needs a wall built with its own sprite: without one the glow is at index 0 and there is no
    // index 1.
    static bool GlowShown(const SolidWall& wall) { return wall.renderers.at(1)->enabled(); }

    std::shared_ptr<engine::AudioClip> breakSound = Clip("wall break", 0.1f);
};

TEST_F(WallTest, StartsSolidAndSettlingWithItsPartsTaken) {
    SolidWall* wall = Wall("Wall", {0, 0});
    // Switched off by hand before the wall's first frame. If the wall treated its own sprite like
    // the glow, the pickup below would switch it back on.
    wall->GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
    Frames(1);

    EXPECT_FALSE(wall->passable);
    EXPECT_EQ(wall->solidLayer.value, kWallsLayer);
    ASSERT_EQ(wall->colliders.size(), 1u);
    EXPECT_FALSE(wall->colliders[0]->isTrigger());
    ASSERT_EQ(wall->renderers.size(), 2u);
    EXPECT_EQ(wall->renderers[0].Get(), wall->GetComponent<engine::SpriteRenderer>());
    EXPECT_FALSE(wall->renderers[0]->enabled()) << "the wall's own sprite is never switched";
    EXPECT_FALSE(GlowShown(*wall));
    ASSERT_EQ(wall->particles.size(), 2u);
    for (auto& system : wall->particles) EXPECT_TRUE(system->isStopped());
    EXPECT_EQ(wall->particleRoot->gameObject()->name, SolidWall::WallParticlesName);
    EXPECT_FALSE(wall->settling) << "the settle window of the start lasted one frame";

    // No frame runs between the broadcast and the checks, so the wall has to open inside the call
    // itself.
    Pickup();
    EXPECT_TRUE(wall->passable);
    EXPECT_TRUE(wall->colliders[0]->isTrigger());
    EXPECT_TRUE(GlowShown(*wall));
    EXPECT_FALSE(wall->renderers[0]->enabled());
    EXPECT_EQ(wall->gameObject()->layer, kPassableLayer);
}

// A wall drawn only by the sprites below it has no renderer of its own to leave alone: its first glow
// switches with the others.
TEST_F(WallTest, AWallWithoutASpriteOfItsOwnSwitchesEveryGlow) {
    SolidWall* wall = Wall("Wall", {0, 0}, true, false);
    engine::SpriteRenderer* glow = wall->transform()->GetChild(0)->GetComponent<engine::SpriteRenderer>();
    // Switched on first, so that being off a frame later proves the solid wall did it.
    glow->SetEnabled(true);
    Frames(1);
    ASSERT_EQ(wall->renderers.size(), 1u);
    EXPECT_FALSE(glow->enabled()) << "solid";
    Pickup();
    EXPECT_TRUE(glow->enabled()) << "passable";
}

// The wall-pass pickups, by frame, and the wall's state after some frames.
struct PassCase {
    const char* name;
    std::vector<int> pickupFrames;
    int lastPassableFrame;  // the frame count after which the wall is still passable; one more turns it solid
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class WallPassTimes : public WallTest, public ::testing::WithParamInterface<PassCase> {};

// Frames last 0.25 s. After 12 of them the wall has been open for 3 s and still is; the 13th, at
// 3.25 s, closes it. A second pickup at frame 8 starts the time anew, giving 8 + 12 = 20. A pickup
// at frame 13 finds the wall just closed and settling, and opens it again until 13 + 12 = 25.
const PassCase kPassCases[] = {
    {"OnePickupLastsUntilTheSumExceedsTheDuration", {0}, 12},
    {"ASecondPickupRestartsTheFullDuration", {0, 8}, 20},
    {"APickupInsideTheSettleWindow", {0, 13}, 25},
};

TEST_P(WallPassTimes, StaysPassableForItsDurationThenSettles) {
    const PassCase& c = GetParam();
    SolidWall* wall = Wall("Wall", {0, 0});
    Frames(1);
    // Pickups of a frame are sent before its checks and the world moves on after them, so `frame`
    // is the number of frames run since the first pickup. Two rounds follow the last passable one:
    // the first sees the settling window, the second sees it closed.
    for (int frame = 0; frame <= c.lastPassableFrame + 2; ++frame) {
        for (int at : c.pickupFrames)
            if (at == frame) Pickup();
        SCOPED_TRACE(frame);
        if (frame <= c.lastPassableFrame) {
            EXPECT_TRUE(wall->passable);
            EXPECT_EQ(wall->gameObject()->layer, kPassableLayer);
        } else if (frame == c.lastPassableFrame + 1) {
            EXPECT_FALSE(wall->passable);
            EXPECT_TRUE(wall->settling) << "settling for one quarter second";
            EXPECT_FALSE(wall->colliders[0]->isTrigger());
            EXPECT_FALSE(GlowShown(*wall));
            EXPECT_EQ(wall->gameObject()->layer, kWallsLayer);
        } else {
            EXPECT_FALSE(wall->passable);
            EXPECT_FALSE(wall->settling);
        }
        Frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Walls, WallPassTimes, ::testing::ValuesIn(kPassCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WallTest, OnePickupOpensEveryWallOfTheScene) {
    SolidWall* first = Wall("First", {0, 0});
    // Built without particles, so that opening is seen not to depend on them.
    SolidWall* second = Wall("Second", {5, 0}, false);
    Frames(1);
    Pickup();
    EXPECT_TRUE(first->passable);
    EXPECT_TRUE(second->passable);
}

TEST_F(WallTest, TheHeroBreaksAPassableWallWithDetachedParticlesAndOneSound) {
    SolidWall* wall = Wall("Wall", {0, 0});
    Frames(1);
    Pickup();
    // Taken before the break, because the root leaves the wall then and is later destroyed. The
    // `Ref` compares equal to null once that has happened.
    Ref<engine::Transform> burst = wall->particleRoot;
    GameObject* hero = Hero();
    Put(hero, {0, 0});
    world.Run(1, 0.02f);

    EXPECT_FALSE(wall->gameObject()->activeSelf());
    ASSERT_NE(burst, nullptr);
    // The wall's own object is switched off by the break, so the burst must have left it, keeping
    // its place in the world, to go on playing.
    EXPECT_EQ(burst->parent(), nullptr);
    EXPECT_EQ(burst->position(), Vector3(0, 0.5f, 0));
    for (auto& system : wall->particles) EXPECT_TRUE(system->isPlaying());
    EXPECT_EQ(SoundsOf(breakSound), 1);

    // 145 steps of 0.02 s are 2.9 s after the break; the 10 that follow bring it to 3.1 s, past
    // the removal.
    world.Run(145, 0.02f);  // just short of three seconds since the break
    EXPECT_NE(burst, nullptr);
    world.Run(10, 0.02f);
    EXPECT_EQ(burst, nullptr) << "removed with everything below it";
    EXPECT_EQ(SoundsOf(breakSound), 1);

    Pickup();
    EXPECT_FALSE(wall->gameObject()->activeSelf()) << "a broken wall stays broken";
}

TEST_F(WallTest, AWallWithoutParticlesStillBreaks) {
    SolidWall* wall = Wall("Wall", {0, 0}, false);
    Frames(1);
    Pickup();
    Put(Hero(), {0, 0});
    world.Run(1, 0.02f);
    EXPECT_FALSE(wall->gameObject()->activeSelf());
    EXPECT_EQ(SoundsOf(breakSound), 1);
    // With nothing to remove later, no delayed call may be left pending.
    EXPECT_FALSE(wall->IsInvoking("KillParticle"));
    EXPECT_EQ(log_.Count(LogType::Error) + log_.Count(LogType::Exception), 0);
}

TEST_F(WallTest, ASolidWallStopsTheHero) {
    SolidWall* wall = Wall("Wall", {0, 0});
    GameObject* hero = Hero();
    auto* body = hero->GetComponent<engine::Rigidbody2D>();
    // A dynamic body is pushed back by a solid collider, and without gravity it moves along x
    // alone.
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->SetGravityScale(0);
    Put(hero, {-2, 0});
    // Lets the settling window of the start pass first; a touch inside it would break the wall
    // instead of stopping the hero.
    Frames(1);
    body->SetVelocity({4, 0});
    world.Run(50, 0.02f);
    EXPECT_TRUE(wall->gameObject()->activeSelf());
    // The wall's left face is at -0.5 and the hero's half width is 0.2, so the hero should stop
    // near -0.7. Unhindered, 50 steps at speed 4 would carry it from -2 to 2.
    EXPECT_LT(hero->transform()->position().x, -0.6f);
    EXPECT_EQ(SoundsOf(breakSound), 0);
}

TEST_F(WallTest, AHeroCaughtInsideAsTheWallTurnsSolidBreaksItWithoutParticles) {
    SolidWall* wall = Wall("Wall", {0, 0});
    Frames(1);
    Pickup();
    // Untagged at first, so entering the open wall does not break it. The tag is set once the body
    // is already inside, leaving the closing of the wall as the moment that counts.
    GameObject* hero = Hero("Untagged");
    Put(hero, {0, 0});
    Frames(1);
    ASSERT_TRUE(wall->gameObject()->activeSelf());
    hero->tag = std::string(FlyLogic::PlayerTag);
    // With the frame before the tag change these make 14 since the pickup: the 13th turns the wall
    // solid and the 14th falls into its settling window.
    Frames(13);  // the duration runs out and the trigger the hero is in turns solid

    EXPECT_FALSE(wall->gameObject()->activeSelf());
    EXPECT_FALSE(wall->settling);
    EXPECT_EQ(wall->particleRoot->parent(), wall->transform()) << "no particles";
    EXPECT_EQ(SoundsOf(breakSound), 1);
}

TEST_F(WallTest, AHeroContactBreaksOnlyAnActivePassableOrSettlingWall) {
    struct Case {
        const char* name;
        bool passable, settling, active;
        std::string_view tag;
        bool breaks;
    };
    // The last two rows have both flags on, so the tag alone, or the inactive object alone, must
    // be enough to refuse the contact.
    const Case cases[] = {
        {"Passable", true, false, true, FlyLogic::PlayerTag, true},
        {"Settling", false, true, true, FlyLogic::PlayerTag, true},
        {"Solid", false, false, true, FlyLogic::PlayerTag, false},
        {"NotTheHero", true, true, true, "Untagged", false},
        {"AlreadyBroken", true, true, false, FlyLogic::PlayerTag, false},
    };
    GameObject* hero = Hero();
    auto* heroCollider = hero->GetComponent<engine::BoxCollider2D>();
    float x = 0;
    int sounds = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each wall stands 5 units past the one before, far from the hero at -10, so physics adds
        // no contact to the direct calls below.
        SolidWall* wall = Wall(c.name, {x += 5, 0});
        Frames(1);
        wall->passable = c.passable;
        wall->settling = c.settling;
        wall->gameObject()->SetActive(c.active);
        hero->tag = std::string(c.tag);
        wall->OnHeroContact(*heroCollider);
        EXPECT_EQ(!wall->gameObject()->activeSelf(), c.breaks || !c.active);
        if (c.breaks) {
            EXPECT_FALSE(wall->settling);
        }
        // Even the passable wall keeps its particles here: a contact breaks without a burst,
        // unlike entering the trigger.
        EXPECT_EQ(wall->particleRoot->parent(), wall->transform());
        // The count runs over the whole table; `breaks` adds 1 or 0 to what the earlier rows have
        // played.
        EXPECT_EQ(SoundsOf(breakSound), sounds += c.breaks);
    }
}

TEST_F(WallTest, WithoutThePassableLayerTheWallKeepsItsLayerAndSaysSo) {
    // An emptied name makes the layer impossible to find. The wall must still open, only without
    // changing its layer.
    world.layers[kPassableLayer].clear();
    SolidWall* wall = Wall("Wall", {0, 0});
    Frames(1);
    Pickup();
    EXPECT_TRUE(wall->passable);
    EXPECT_EQ(wall->gameObject()->layer, kWallsLayer);
    EXPECT_TRUE(log_.Contains(LogType::Error, std::string(SolidWall::MissingLayerText) + wall->ToString()));
}

TEST_F(WallTest, BlinkingObjectHidesAndShowsItsRendererAndColliders) {
    auto sound = Clip("blink", 0.05f);
    GameObject* go = Make("Blinker");
    go->AddComponent<engine::MeshRenderer>();
    go->AddComponent<engine::BoxCollider2D>();
    // A collider on a child, so the blinker has to switch two colliders, not just its own.
    GameObject* child = Make("Blinker part");
    child->transform()->SetParent(go->transform());
    child->AddComponent<engine::CircleCollider2D>();
    auto* blinker = go->AddComponent<ToggleAppear>();
    blinker->toggleSound = sound;

    struct Look {
        float at;
        bool shown;
        int sounds;
    };
    // Shown for 3 s, hidden for 2 s: the switches fall around 3, 5, 8 and 10 s, and the looks lie
    // a quarter second to either side, so the exact frame of a switch is left open. Each switch
    // plays one sound.
    const Look looks[] = {{2.75f, true, 0}, {3.25f, false, 1}, {4.75f, false, 1}, {5.25f, true, 2},
                          {7.75f, true, 2}, {8.25f, false, 3}, {10.25f, true, 4}};
    // Time only moves forward here, so the looks have to stand in rising order.
    for (const Look& look : looks) {
        while (engine::Time::time < look.at) Frames(1);
        SCOPED_TRACE(look.at);
        EXPECT_EQ(blinker->meshRenderer->enabled(), look.shown);
        ASSERT_EQ(blinker->colliders.size(), 2u);
        for (auto& collider : blinker->colliders) EXPECT_EQ(collider->enabled(), look.shown);
        EXPECT_EQ(SoundsOf(sound), look.sounds);
    }
}

TEST_F(WallTest, ABlinkingObjectWithoutAMeshRendererStillSwitchesItsColliders) {
    GameObject* go = Make("Blinker");
    auto* collider = go->AddComponent<engine::BoxCollider2D>();
    auto* blinker = go->AddComponent<ToggleAppear>();
    blinker->visibleTime = 0.5f;
    // Three frames make 0.75 s, past the 0.5 s of visible time.
    Frames(3);
    EXPECT_FALSE(collider->enabled());
    EXPECT_EQ(log_.Count(LogType::Exception), 0);
}

}  // namespace
