/*
 * Checks that PauseResumeGame freezes the object it sits on when a pause notification is broadcast
 * and gives the earlier state back when GameResumed arrives. The fixture makes a hub and steps the
 * world once; a test then builds an object, sends notifications with the hub's transform as sender
 * and reads the components, the shared input switch and the log. The hub has to be in place before
 * the object under test, except in the last test, which removes it on purpose.
 */
#include "game/core/pause_resume_game.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "tests/engine/audio/audio_fixture.hpp"
#include "tests/game/core/game_core_fixture.hpp"

namespace {

using engine::RigidbodyType2D;
using engine::Vector2;
using game::PauseResumeGame;
using Keys = game::NotificationsKeyProvider;

// A frozen-able object: a gravity-free body with a hinge, an animator, two scripts and two sources, with the
// pause component last.
struct Mover {
    engine::GameObject* object = nullptr;
    engine::Rigidbody2D* body = nullptr;
    engine::HingeJoint2D* joint = nullptr;
    engine::Animator* animator = nullptr;
    game_test::Probe* script = nullptr;
    game_test::Probe* idleScript = nullptr;  // disabled on purpose
    engine::AudioSource* playing = nullptr;
    engine::AudioSource* held = nullptr;     // paused on purpose
    PauseResumeGame* pause = nullptr;
};

class PauseResumeGameTest : public game_test::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        hub = game_test::MakeHub(world);
        world.Step(0.02f);
    }

    Mover MakeMover(RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        Mover m;
        m.object = engine::GameObject::Create("Mover");
        m.body = m.object->AddComponent<engine::Rigidbody2D>();
        m.body->SetBodyType(type);
        // Gravity would change a dynamic body's velocity at each step and so mix into the motion
        // the tests set and compare.
        m.body->SetGravityScale(0);
        m.joint = m.object->AddComponent<engine::HingeJoint2D>();
        m.animator = m.object->AddComponent<engine::Animator>();
        // Neither the 0 a pause sets nor a plain 1, so a resume that wrote a fixed speed instead
        // of the saved one would show.
        m.animator->speed = 0.5f;
        m.script = m.object->AddComponent<game_test::Probe>();
        m.idleScript = m.object->AddComponent<game_test::Probe>();
        m.idleScript->SetEnabled(false);
        m.playing = m.object->AddComponent<engine::AudioSource>();
        // A looping source does not run out by itself, so one that stops in a test was stopped by
        // the pause.
        m.playing->loop = true;
        m.playing->SetClip(engine_test::ConstantClip(0.5f, 44100));
        m.playing->Play();
        m.held = m.object->AddComponent<engine::AudioSource>();
        m.held->SetClip(engine_test::ConstantClip(0.5f, 44100));
        // Play followed by Pause gives a source that was started and then held; a resume that set
        // every source going again would wake it.
        m.held->Play();
        m.held->Pause();
        m.pause = m.object->AddComponent<PauseResumeGame>();
        // By the end of its first step the component has looked for the hub, as the test without a
        // hub shows; a broadcast sent earlier could go unheard.
        world.Step(0.02f);
        return m;
    }

    void Broadcast(std::string_view name) { game::GameManager::GetNotificationManager()->Broadcast(name, hub->transform()); }
    static bool InputDisabled() { return game::GameManager::GetInputManager()->disabled; }

    engine::GameObject* hub = nullptr;
};

// The second notification comes when everything is frozen already. If it saved the state again,
// the resume would give back speed 0, a kinematic body and disabled scripts. One GameResumed ends
// both pauses.
TEST_F(PauseResumeGameTest, ASecondPauseKeepsTheStateOfTheFirstAndResumeGivesItBack) {
    Mover m = MakeMover();
    m.joint->SetEnabled(false);  // off on purpose: stays off
    m.body->SetVelocity({2, 1});
    m.body->SetAngularVelocity(30);

    Broadcast(Keys::StartTipShown);
    Broadcast(Keys::GamePaused);
    // Taken after the freeze and before the steps: at velocity (2, 1) five steps of 0.02 would
    // otherwise carry the body by (0.2, 0.1).
    Vector2 where = m.body->position();
    world.Run(5, 0.02f);

    EXPECT_TRUE(m.body->isKinematic());
    EXPECT_EQ(m.body->position(), where) << "a frozen body stands still";
    EXPECT_EQ(m.animator->speed, 0);
    EXPECT_FALSE(m.animator->enabled());
    EXPECT_FALSE(m.script->enabled());
    // The component switches itself off as well and must still hear GameResumed, so its listening
    // may not depend on being enabled.
    EXPECT_FALSE(m.pause->enabled());
    EXPECT_FALSE(m.playing->isPlaying());
    EXPECT_TRUE(m.playing->mute);
    EXPECT_TRUE(InputDisabled());

    Broadcast(Keys::GameResumed);

    EXPECT_EQ(m.body->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(m.body->velocity(), Vector2(2, 1));
    EXPECT_EQ(m.body->angularVelocity(), 30);
    EXPECT_FALSE(m.joint->enabled());
    EXPECT_EQ(m.animator->speed, 0.5f);
    EXPECT_TRUE(m.animator->enabled());
    EXPECT_TRUE(m.script->enabled());
    EXPECT_FALSE(m.idleScript->enabled());
    EXPECT_TRUE(m.pause->enabled());
    EXPECT_TRUE(m.playing->isPlaying());
    EXPECT_FALSE(m.playing->mute);
    EXPECT_FALSE(m.held->isPlaying()) << "a source paused before the pause stays paused";
    EXPECT_FALSE(InputDisabled());
}

// With no pause before it, a resume has no saved state to give back. Most parts are switched off
// here, so a resume that simply enabled everything would be caught.
TEST_F(PauseResumeGameTest, ResumeWithoutPauseChangesNothing) {
    Mover m = MakeMover(RigidbodyType2D::Kinematic);
    m.body->SetVelocity({1, 0});
    m.animator->SetEnabled(false);
    m.joint->SetEnabled(false);
    m.script->SetEnabled(false);

    Broadcast(Keys::GameResumed);

    EXPECT_TRUE(m.body->isKinematic());
    EXPECT_EQ(m.body->velocity(), Vector2(1, 0));
    EXPECT_FALSE(m.joint->enabled());
    EXPECT_EQ(m.animator->speed, 0.5f);
    EXPECT_FALSE(m.animator->enabled());
    EXPECT_FALSE(m.script->enabled());
    EXPECT_FALSE(m.idleScript->enabled());
    EXPECT_FALSE(m.held->isPlaying());
}

TEST_F(PauseResumeGameTest, AKinematicMoverStaysKinematicAndMovesOnAfterResume) {
    Mover m = MakeMover(RigidbodyType2D::Kinematic);
    m.body->SetVelocity({1, 0});

    Broadcast(Keys::GamePaused);
    Vector2 where = m.body->position();
    world.Run(5, 0.02f);
    // The body is kinematic before, during and after the pause, so only its standing still shows
    // the freeze.
    EXPECT_EQ(m.body->position(), where);
    Broadcast(Keys::GameResumed);

    EXPECT_TRUE(m.body->isKinematic()) << "a kinematic hatch or mover must not start to fall";
    EXPECT_EQ(m.body->velocity(), Vector2(1, 0));
    world.Run(5, 0.02f);
    EXPECT_GT(m.body->position().x, where.x);
}

TEST_F(PauseResumeGameTest, EveryPauseNotificationFreezesAndOnlyGameResumedReleases) {
    Mover m = MakeMover();
    // The same mover goes through all four rounds, so each pause also starts from what the
    // previous resume restored.
    for (std::string_view pause : {Keys::GamePaused, Keys::LevelCompleted, Keys::StartTipShown, Keys::TipShown}) {
        SCOPED_TRACE(pause);
        Broadcast(pause);
        EXPECT_TRUE(m.body->isKinematic());
        EXPECT_FALSE(m.script->enabled());
        EXPECT_TRUE(InputDisabled());

        Broadcast(Keys::GameUnpaused);
        EXPECT_FALSE(m.script->enabled()) << "only GameResumed releases";

        Broadcast(Keys::GameResumed);
        EXPECT_FALSE(m.body->isKinematic());
        EXPECT_TRUE(m.script->enabled());
        EXPECT_FALSE(InputDisabled());
    }
}

// The component must cope with a missing body, joint, animator and source without logging an
// error.
TEST_F(PauseResumeGameTest, AnObjectWithNothingToFreezeOnlySwitchesTheInput) {
    auto* pause = engine::GameObject::Create("Bare")->AddComponent<PauseResumeGame>();
    world.Step(0.02f);

    Broadcast(Keys::GamePaused);
    EXPECT_TRUE(InputDisabled());
    EXPECT_FALSE(pause->enabled());
    Broadcast(Keys::GameResumed);
    EXPECT_FALSE(InputDisabled());
    EXPECT_TRUE(pause->enabled());
    EXPECT_EQ(log_.Count(engine::LogType::Error) + log_.Count(engine::LogType::Exception), 0);
}

TEST_F(PauseResumeGameTest, SourcesTakeTheEffectsSettingOfTheirResumeAndALostOneIsSkipped) {
    Mover m = MakeMover();
    game::AudioManager* audio = game::GameManager::GetAudioManager();

    Broadcast(Keys::GamePaused);
    // The source disappears between the pause that noted it and the resume, which must pass over
    // it and leave one entry in the list.
    engine::Object::DestroyImmediate(m.held);
    audio->EffectsMuted(true);  // switched on the pause screen
    Broadcast(Keys::GameResumed);

    EXPECT_TRUE(m.playing->isPlaying());
    // The source was not muted before the pause, so the mute comes from the current effects
    // setting and not from the saved state.
    EXPECT_TRUE(m.playing->mute);
    EXPECT_EQ(m.pause->audioSources.size(), 1u);
}

TEST_F(PauseResumeGameTest, WithAudioLeftOutTheSourcesPlayOnThroughAPause) {
    Mover m = MakeMover();
    // Changed after the component's first step, so the flag has to be read when the pause arrives.
    m.pause->freezeAudio = false;

    Broadcast(Keys::GamePaused);
    EXPECT_TRUE(m.playing->isPlaying());
    EXPECT_FALSE(m.playing->mute);
    Broadcast(Keys::GameResumed);
    EXPECT_TRUE(m.playing->isPlaying());
    EXPECT_FALSE(m.held->isPlaying());
}

TEST_F(PauseResumeGameTest, WithoutAHubItLogsAndFreezesNothing) {
    // The hub goes before the component is made, so its lookup fails; the component then stays
    // enabled. Broadcast cannot be used from here on, since it reads the hub.
    engine::Object::DestroyImmediate(hub);
    auto* pause = engine::GameObject::Create("Orphan")->AddComponent<PauseResumeGame>();
    world.Step(0.02f);
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "No hub object"));
    EXPECT_TRUE(pause->enabled());
}

}  // namespace
