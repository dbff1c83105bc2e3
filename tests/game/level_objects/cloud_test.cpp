/*
 * Drives a blower through its life: it fixes its blowing direction at start, broadcasts once for
 * each passage of a hero's box collider, answers button presses with animator triggers and keeps
 * its sound running. Blower builds one with optional parts left out, Hero builds bodies to send
 * through it, and a probe registered in SetUp counts the broadcasts. The passage tests turn on two
 * linked fields: `armed` goes false and `blownCollider` holds the box while it is inside, and its
 * exit reverses both. Fields of the blower are set before the first step, and the results are read
 * after stepping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "game/level_objects/cloud.hpp"
#include "game/level_objects/push_button_activator.hpp"
#include "tests/game/level_objects/switch_fixture.hpp"

using namespace game;
using namespace game_test;
using engine::GameObject;
using engine::LogType;
using engine::Vector2;
using engine::Vector3;
using Keys = NotificationsKeyProvider;
using L = PushButtonListener;

namespace {

class CloudTest : public SwitchFixture {
protected:
    void SetUp() override {
        SwitchFixture::SetUp();
        entered = Listen(Keys::CloudEntered);
    }

    // A 2 x 2 blower at the origin blowing toward a target child at `toTarget` (local).
    Cloud* Blower(Vector3 toTarget = {0, -3, 0}, bool withTarget = true, bool withAnimator = true,
                  bool withSource = true) {
        GameObject* go = Make("Blower");
        Zone(go)->SetSize(Vector2(2, 2));
        if (withAnimator) go->AddComponent<engine::Animator>()->SetController(SwitchController());
        if (withSource) {
            auto* source = go->AddComponent<engine::AudioSource>();
            // Off, so that any playing the tests see was started by the blower and not by the
            // source itself.
            source->playOnAwake = false;
            source->SetClip(engine::AudioClip::Create("hum", 1, 44100, std::vector<float>(441, 0.1f)));
        }
        if (withTarget) {
            GameObject* target = Make(std::string(Cloud::BlowerTargetName));
            target->transform()->SetParent(go->transform());
            target->transform()->SetLocalPosition(toTarget);
        }
        // Added last, so the animator, source and target child are in place whenever the blower
        // looks for them.
        auto* cloud = go->AddComponent<Cloud>();
        cloud->buttonId = 1;
        return cloud;
    }
    // A hero body away to the left, with a box collider and a wider circle collider on a child.
    engine::Rigidbody2D* Hero(const std::string& name, Vector2 at = {-5, 0}, bool withCircle = true) {
        engine::Rigidbody2D* body = Mover(name, at);
        body->gameObject()->AddComponent<engine::BoxCollider2D>()->SetSize(Vector2(0.5f, 0.5f));
        if (withCircle) {
            GameObject* touch = Make(name + " touch", at);
            // Tagged like the hero, so that the circle is turned down for its shape and not for
            // its tag.
            touch->tag = std::string(FlyLogic::PlayerTag);
            touch->transform()->SetParent(body->transform());
            touch->AddComponent<engine::CircleCollider2D>()->SetRadius(0.8f);
        }
        return body;
    }
    // Jumps straight to the spot, so a box can be put in or taken out of the zone without passing
    // through the space between.
    static void Put(engine::Component* c, Vector2 at) { c->transform()->SetPosition(Vector3(at.x, at.y, 0)); }

    Probe* entered = nullptr;
};

struct DirectionCase {
    const char* name;
    Vector3 toTarget;
    Vector2 direction;
};

void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

class CloudDirections : public CloudTest, public ::testing::WithParamInterface<DirectionCase> {};

// The slanted offset (3, 4) has length 5, hence (0.6, 0.8). Depth has to go before the length is
// taken: with z = -7 kept, (2, 0) would shrink to an x of about 0.27 instead of 1. An offset of
// zero length must give zero and not the NaN of a division by zero.
const DirectionCase kDirections[] = {
    {"StraightBelow", {0, -3, 0}, {0, -1}},
    {"Slanted", {3, 4, 0}, {0.6f, 0.8f}},
    {"DepthIsDropped", {2, 0, -7}, {1, 0}},
    {"OnTopOfTheBlowerIsZero", {0, 0, 5}, {0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Blowers, CloudDirections, ::testing::ValuesIn(kDirections),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(CloudDirections, DirectionIsTheUnitStepToTheTargetFixedAtStart) {
    Cloud* cloud = Blower(GetParam().toTarget);
    // Away from the origin, the target's world position alone gives a wrong answer: for the target
    // straight below it is (4, 1), which would point mostly sideways.
    cloud->transform()->SetPosition(Vector3(4, 4, 1));
    Steps(1);
    EXPECT_FALSE(std::isnan(cloud->blowDirection.x) || std::isnan(cloud->blowDirection.y));
    EXPECT_NEAR(cloud->blowDirection.x, GetParam().direction.x, 1e-6f);
    EXPECT_NEAR(cloud->blowDirection.y, GetParam().direction.y, 1e-6f);
    EXPECT_EQ(cloud->target.Get(), cloud->transform()->Find(Cloud::BlowerTargetName));

    // A direction worked out again from here would be about (-0.99, 0.11), which no row of the
    // table expects.
    cloud->target->SetLocalPosition(Vector3(-9, 1, 0));
    Steps(2);
    EXPECT_NEAR(cloud->blowDirection.x, GetParam().direction.x, 1e-6f);
}

TEST_F(CloudTest, ABoxColliderBroadcastsOncePerPassageWhateverOtherHeroCollidersDo) {
    Cloud* cloud = Blower();
    engine::Rigidbody2D* hero = Hero("Hero", {-3, 0});
    Steps(1);
    hero->SetVelocity({5, 0});
    // At 0.02 s a frame and speed 5 the hero covers 3 units. The circle touches the zone's edge at
    // x = -1.8, before the box does at -1.25, so a single call shows that the circle did not
    // count.
    Steps(30);  // x = 0: the box is inside, the circle too
    EXPECT_EQ(entered->calls, 1);
    EXPECT_EQ(entered->lastSender, cloud);
    EXPECT_FALSE(cloud->armed);
    EXPECT_EQ(cloud->blownCollider.Get(), hero->GetComponent<engine::BoxCollider2D>());

    // The box spans 1.25 to 1.75 and is clear of the edge at 1, while the circle still reaches
    // back to 0.7; re-arming must follow the box alone.
    Steps(15);  // x = 1.5: the box has left, the circle has not
    EXPECT_TRUE(cloud->armed);
    EXPECT_EQ(cloud->blownCollider, nullptr);
    Steps(30);
    hero->SetVelocity({-5, 0});
    // The 30 frames before took the hero to x = 4.5, clear of the zone on the right; 80 frames
    // back cover 8 units and end at -3.5, clear on the left.
    Steps(80);  // back through to the left
    EXPECT_EQ(entered->calls, 2);
    EXPECT_TRUE(cloud->armed);
}

TEST_F(CloudTest, WhileOneBoxIsInsideOtherHeroBoxesAreIgnored) {
    Cloud* cloud = Blower();
    engine::Rigidbody2D* first = Hero("First", {0, 0}, false);
    engine::Rigidbody2D* second = Hero("Second", {-5, 0}, false);
    Steps(2);
    EXPECT_EQ(entered->calls, 1);
    Put(second, {0.5f, 0});
    Steps(2);
    EXPECT_EQ(entered->calls, 1);
    // The second box is still inside when the blower re-arms. That starts no passage for it: it
    // has to leave and come in again to be counted.
    Put(first, {-5, 0});
    Steps(2);
    EXPECT_TRUE(cloud->armed) << "the remembered box left";
    Put(second, {-5, 0});
    Steps(2);
    EXPECT_EQ(entered->calls, 1) << "the ignored box leaving changes nothing";
    Put(second, {0, 0});
    Steps(2);
    EXPECT_EQ(entered->calls, 2);
}

TEST_F(CloudTest, OnlyTheHerosBoxCollidersCount) {
    Blower();
    engine::Rigidbody2D* crate = Mover("Crate", {0, 0}, "Untagged");
    crate->gameObject()->AddComponent<engine::BoxCollider2D>();
    // Here the circle sits on the hero's own body beside the box, unlike the one on a child that
    // Hero adds by default.
    Hero("Round", {0, 0}, false)->gameObject()->AddComponent<engine::CircleCollider2D>();
    Steps(2);
    EXPECT_EQ(entered->calls, 1) << "only the hero's box; not the untagged crate";
    // Staying inside for more frames is not another entry.
    Steps(2);
    EXPECT_EQ(entered->calls, 1);
}

namespace {

struct LossCase {
    const char* name;
    // Takes the box out of play while it is inside the zone, in a way that sends the blower no
    // exit message.
    std::function<void(engine::Rigidbody2D& remembered)> lose;
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class CloudLostColliders : public CloudTest, public ::testing::WithParamInterface<LossCase> {};

const LossCase kLosses[] = {
    {"Destroyed", [](engine::Rigidbody2D& r) { engine::Object::Destroy(r.gameObject()); }},
    {"Deactivated", [](engine::Rigidbody2D& r) { r.gameObject()->SetActive(false); }},
    {"ColliderSwitchedOff", [](engine::Rigidbody2D& r) { r.GetComponent<engine::BoxCollider2D>()->SetEnabled(false); }},
};

INSTANTIATE_TEST_SUITE_P(Blowers, CloudLostColliders, ::testing::ValuesIn(kLosses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(CloudLostColliders, AColliderGoneInsideReArmsTheBlowerForTheNextEntry) {
    Cloud* cloud = Blower();
    engine::Rigidbody2D* first = Hero("First", {0, 0});
    engine::Rigidbody2D* second = Hero("Second", {-5, 0});
    Steps(2);
    ASSERT_EQ(entered->calls, 1);
    // Destroying or deactivating the hero takes the circle on its child along; switching off the
    // box leaves that circle in the zone, and it must not stand in for the box.
    GetParam().lose(*first);
    Steps(2);
    EXPECT_FALSE(cloud->armed) << "no exit message came";
    // With `armed` still false, this entry counts only if the blower notices that the collider it
    // remembers is gone or inactive.
    Put(second, {0, 0});
    Steps(2);
    EXPECT_EQ(entered->calls, 2);
    EXPECT_EQ(cloud->blownCollider.Get(), second->GetComponent<engine::BoxCollider2D>());
}

TEST_F(CloudTest, TheRememberedBoxEnteringAgainAfterALostExitIsANewPassage) {
    Cloud* cloud = Blower();
    engine::Rigidbody2D* hero = Hero("Hero", {0, 0}, false);
    Steps(2);
    auto* trigger = cloud->GetComponent<engine::BoxCollider2D>();
    trigger->SetEnabled(false);  // as an off state does: the hero inside gets no exit
    Steps(2);
    // The hero's box now enters while it is still the remembered one. That can only mean its exit
    // was lost, so the entry must count instead of being ignored as a repeat.
    trigger->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(entered->calls, 2);
    EXPECT_EQ(cloud->blownCollider.Get(), hero->GetComponent<engine::BoxCollider2D>());
}

namespace {

struct CloudSwitchCase {
    const char* name;
    bool toggleMode, startsOff;
    Triggers atStart, perPress;
};

void PrintTo(const CloudSwitchCase& c, std::ostream* os) { *os << c.name; }

class CloudSwitchCases : public CloudTest, public ::testing::WithParamInterface<CloudSwitchCase> {};

// Outside toggle mode, starting off fires the off trigger at start and makes presses switch on;
// starting on fires nothing at start and makes presses switch off. A second press repeats the same
// trigger. Toggle mode sends its own trigger for each press.
const CloudSwitchCase kCloudSwitchCases[] = {
    {"OnOnlyStartingOff", false, true, {L::SwitchOffTrigger}, {L::SwitchOnTrigger}},
    {"OffOnlyStartingOn", false, false, {}, {L::SwitchOffTrigger}},
    {"ToggleStartingOff", true, true, {L::SwitchOffTrigger}, {L::SwitchToggleTrigger}},
};

INSTANTIATE_TEST_SUITE_P(Blowers, CloudSwitchCases, ::testing::ValuesIn(kCloudSwitchCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(CloudSwitchCases, PressesOfItsChannelFireTheSwitchTriggers) {
    Cloud* cloud = Blower();
    // Replaces the channel 1 given by Blower, and must match the first plate; the second plate's 9
    // must reach nothing.
    cloud->buttonId = 8;
    cloud->toggleMode = GetParam().toggleMode;
    cloud->startsOff = GetParam().startsOff;
    auto* plate = Make("Plate")->AddComponent<PushButtonActivator>();
    plate->buttonId = 8;
    auto* other = Make("Other")->AddComponent<PushButtonActivator>();
    other->buttonId = 9;
    Steps(1);
    engine::Animator& animator = *cloud->GetComponent<engine::Animator>();
    EXPECT_EQ(Fired(animator), GetParam().atStart);
    for (int press = 0; press < 2; ++press) {
        plate->SendButtonMessage();
        other->SendButtonMessage();
        // Checked without a step in between, so the trigger has to be fired during the press call
        // itself. A trigger caused by the other plate would show up here as an extra one.
        EXPECT_EQ(Fired(animator), GetParam().perPress);
    }
    // Four messages were sent, two on each channel; the log must hold just the two on channel 8.
    EXPECT_EQ(LogCount(std::string(L::PressLogText) + "Blower"), 2);
}

namespace {

struct MissingPartCase {
    const char* name;
    bool target, animator, source;
    // Text that the error must contain, so the message tells which part is absent.
    const char* named;
};

void PrintTo(const MissingPartCase& c, std::ostream* os) { *os << c.name; }

class CloudMissingParts : public CloudTest, public ::testing::WithParamInterface<MissingPartCase> {};

const MissingPartCase kMissingParts[] = {
    {"Target", false, true, true, "BlowTarget"},
    {"Animator", true, false, true, "an Animator"},
    {"AudioSource", true, true, false, "an AudioSource"},
};

INSTANTIATE_TEST_SUITE_P(Blowers, CloudMissingParts, ::testing::ValuesIn(kMissingParts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(CloudMissingParts, AMissingPartIsLoggedAndLeavesTheBlowerInert) {
    const MissingPartCase& c = GetParam();
    Cloud* cloud = Blower({0, -3, 0}, c.target, c.animator, c.source);
    auto* plate = Make("Plate")->AddComponent<PushButtonActivator>();
    plate->buttonId = 1;
    // Stands in the zone from the start, so a working blower would have broadcast within these
    // steps.
    Hero("Hero", {0, 0});
    Steps(3);
    plate->SendButtonMessage();
    Steps(1);
    // One error after four steps and a press: the fault is reported once and not on every frame.
    ASSERT_EQ(log_.Count(LogType::Error), 1);
    EXPECT_TRUE(log_.Contains(LogType::Error, std::string(Cloud::MissingPartsText) + cloud->ToString()));
    EXPECT_TRUE(log_.Contains(LogType::Error, c.named));
    EXPECT_EQ(entered->calls, 0);
    // Even the press log is absent, so a blower with a part missing does not react to its channel
    // at all.
    EXPECT_EQ(LogCount(std::string(L::PressLogText) + "Blower"), 0);
    EXPECT_EQ(log_.Count(LogType::Exception), 0);
}

TEST_F(CloudTest, ItsSoundIsRestartedWithinAFrameWhileTheBlowerIsEnabled) {
    Cloud* cloud = Blower();
    Steps(1);
    engine::AudioSource& source = *cloud->loopSource;
    EXPECT_EQ(&source, cloud->GetComponent<engine::AudioSource>());
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    Steps(1);
    EXPECT_TRUE(source.isPlaying());

    cloud->SetEnabled(false);
    // The blower is disabled but its source is not, so silence over the next frames shows that the
    // restart comes from the blower's own update.
    source.Stop();
    Steps(3);
    EXPECT_FALSE(source.isPlaying());
    cloud->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(CloudTest, ItsSoundTakesTheEffectsMuteOfItsStart) {
    GameManager::GetAudioManager()->EffectsMuted(true);
    Cloud* muted = Blower();
    // The blower has to start while effects are muted; unmuting before this step would let it
    // start with sound.
    Steps(1);
    GameManager::GetAudioManager()->EffectsMuted(false);
    Steps(1);
    // The mute is taken once: lifting it in the manager does not reach a blower that has already
    // started, while one created afterwards starts unmuted.
    EXPECT_TRUE(muted->loopSource->mute);
    Cloud* loud = Blower();
    Steps(1);
    EXPECT_FALSE(loud->loopSource->mute);
}
