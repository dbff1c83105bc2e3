/*
 * Freezes and releases one object's parts in answer to the hub's notifications. Start collects the
 * parts and subscribes; four notifications lead to Pause, and GameResumed leads to Resume. Pause
 * records each part's state before changing it and Resume hands that record back, with the frozen
 * flag keeping the two in pairs. The input switch lies outside that pairing, as it belongs to the
 * whole game and each instance writes the same flag.
 */
#include "game/core/pause_resume_game.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/joint2d.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"

namespace game {

AMBRIX_COMPONENT(PauseResumeGame);

using Keys = NotificationsKeyProvider;
using Action = NotificationManager::NotificationAction;

namespace {

// Held as references that read null once the component is destroyed, so a later pause can tell
// which ones are gone.
template <class T>
std::vector<engine::Ref<T>> RefsOf(const std::vector<T*>& components) {
    return {components.begin(), components.end()};
}

// Has to run before a walk that uses the entries without a null check.
template <class T>
void DropDestroyed(std::vector<engine::Ref<T>>& list) {
    std::erase_if(list, [](const engine::Ref<T>& entry) { return entry == nullptr; });
}

}  // namespace

void PauseResumeGame::Start() {
    body = GetComponent<engine::Rigidbody2D>();
    animator = GetComponent<engine::Animator>();
    joint = GetComponent<engine::Joint2D>();
    // This component is in the list too, so a pause disables it. GameResumed still reaches it,
    // because the hub asks only whether a target is alive, not whether it is enabled.
    behaviours = RefsOf(GetComponents<engine::Script>());
    audioSources = RefsOf(GetComponents<engine::AudioSource>());

    NotificationManager* hub = GameManager::GetNotificationManager();
    if (!hub) {
        engine::Debug::LogError("No hub object: nothing pauses " + ToString());
        return;
    }
    // Applied at start as well, so the sources follow the effects setting before the first pause.
    if (freezeAudio)
        for (auto& source : audioSources) source->mute = EffectsMuted();
    hub->AddListener(Keys::GamePaused, Action::Of(this, &PauseResumeGame::Pause));
    hub->AddListener(Keys::GameResumed, Action::Of(this, &PauseResumeGame::Resume));
    hub->AddListener(Keys::LevelCompleted, Action::Of(this, &PauseResumeGame::OnLevelCompleted));
    hub->AddListener(Keys::StartTipShown, Action::Of(this, &PauseResumeGame::OnStartTipShown));
    hub->AddListener(Keys::TipShown, Action::Of(this, &PauseResumeGame::OnTipShown));
}

void PauseResumeGame::Pause(engine::Component*) {
    // Comes before the frozen check, so a second pause switches input off again if something has
    // switched it on in between.
    SetInputDisabled(true);
    if (frozen) return;
    frozen = true;
    if (freezeBody) FreezeBody();
    if (freezeAnimator) FreezeAnimator();
    if (freezeBehaviours) FreezeBehaviours();
    if (freezeAudio) FreezeAudio();
}

void PauseResumeGame::Resume(engine::Component*) {
    SetInputDisabled(false);
    if (!frozen) return;
    frozen = false;
    // The flags are read again here and must not change while frozen: a part whose flag was
    // cleared meanwhile would stay frozen.
    if (freezeBody) ReleaseBody();
    if (freezeAnimator) ReleaseAnimator();
    if (freezeBehaviours) ReleaseBehaviours();
    if (freezeAudio) ReleaseAudio();
}

void PauseResumeGame::OnLevelCompleted(engine::Component* sender) { Pause(sender); }
void PauseResumeGame::OnStartTipShown(engine::Component* sender) { Pause(sender); }
void PauseResumeGame::OnTipShown(engine::Component* sender) { Pause(sender); }

void PauseResumeGame::FreezeBody() {
    if (!body) return;
    savedVelocity = body->velocity();
    savedAngularVelocity = body->angularVelocity();
    // Read before the switch to kinematic, or the resume would restore the kinematic type.
    savedBodyType = body->bodyType();
    body->SetIsKinematic(true);
    // Already kinematic (a mover), the body keeps its velocity through the switch: stop it too.
    body->SetVelocity(engine::Vector2::zero);
    body->SetAngularVelocity(0);
    if (joint) {
        savedJointEnabled = joint->enabled();
        joint->SetEnabled(false);
    }
}

// The type first: switching to it keeps the velocities set after it.
void PauseResumeGame::ReleaseBody() {
    if (!body) return;
    body->SetBodyType(savedBodyType);
    body->SetVelocity(savedVelocity);
    body->SetAngularVelocity(savedAngularVelocity);
    if (joint) joint->SetEnabled(savedJointEnabled);
}

void PauseResumeGame::FreezeAnimator() {
    if (!animator) return;
    savedAnimatorSpeed = animator->speed;
    savedAnimatorEnabled = animator->enabled();
    animator->speed = 0;
    animator->SetEnabled(false);
}

void PauseResumeGame::ReleaseAnimator() {
    if (!animator) return;
    animator->speed = savedAnimatorSpeed;
    animator->SetEnabled(savedAnimatorEnabled);
}

void PauseResumeGame::FreezeBehaviours() {
    DropDestroyed(behaviours);
    savedBehaviours.clear();
    // Every enabled state is read before the first script is switched off, so whatever a script
    // does on being disabled cannot slip into the saved state of another.
    for (auto& behaviour : behaviours) savedBehaviours.push_back({behaviour, behaviour->enabled()});
    for (auto& behaviour : behaviours) behaviour->SetEnabled(false);
}

void PauseResumeGame::ReleaseBehaviours() {
    // A script that was off before the pause stays off, and one destroyed meanwhile is skipped.
    for (auto& saved : savedBehaviours)
        if (saved.behaviour) saved.behaviour->SetEnabled(saved.enabled);
    savedBehaviours.clear();
}

void PauseResumeGame::FreezeAudio() {
    DropDestroyed(audioSources);
    savedSources.clear();
    // Asked before the sources are paused, since this answer decides which of them the resume
    // starts again.
    for (auto& source : audioSources) savedSources.push_back({source, source->isPlaying()});
    for (auto& source : audioSources) source->Pause();
    for (auto& source : audioSources) source->mute = true;
}

// The mute follows the effects setting of now: the player may have switched it on the pause screen.
void PauseResumeGame::ReleaseAudio() {
    for (auto& saved : savedSources)
        if (saved.source && saved.playing) saved.source->UnPause();
    savedSources.clear();
    DropDestroyed(audioSources);
    for (auto& source : audioSources) source->mute = EffectsMuted();
}

void PauseResumeGame::SetInputDisabled(bool disabled) {
    if (InputManager* input = GameManager::GetInputManager()) input->disabled = disabled;
}

bool PauseResumeGame::EffectsMuted() const {
    AudioManager* audio = GameManager::GetAudioManager();
    // Without an audio manager the effects count as audible.
    return audio && audio->EffectsMuted();
}

// Only the four choices are visited; the saved state is not.
void PauseResumeGame::Fields(engine::FieldVisitor& f) {
    f("freezeBody", freezeBody);
    f("freezeAnimator", freezeAnimator);
    f("freezeBehaviours", freezeBehaviours);
    f("freezeAudio", freezeAudio);
}

}  // namespace game
