/*
 * Start gathers the parts and sets ready_ last, which opens the trigger handlers to the hero. An
 * entry of the hero's box collider then broadcasts and disarms the blower, and the exit of that
 * same collider arms it again. Since an exit message can be lost, entries also check whether the
 * remembered collider's passage has ended. Presses and the sound loop run beside this and do not
 * touch the armed state.
 */
#include "game/level_objects/cloud.hpp"

#include <string>
#include <typeinfo>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/fly_logic.hpp"

namespace game {

AMBRIX_COMPONENT(Cloud);

namespace {

engine::Vector2 Flat(engine::Vector3 v) { return engine::Vector2(v.x, v.y); }

// The remembered collider left without an exit message: destroyed, switched off or its object deactivated.
bool Gone(const engine::Ref<engine::Collider2D>& collider) { return !collider || !collider->isActiveAndEnabled(); }

// A remembered collider that enters again, or that is gone, lost its exit message (the blower's own trigger was
// switched off around it, or it went away inside): the passage it started is over.
bool PassageOver(const engine::Ref<engine::Collider2D>& remembered, const engine::Collider2D& entering) {
    return remembered.Get() == &entering || Gone(remembered);
}

}  // namespace

void Cloud::Start() {
    target = transform()->Find(BlowerTargetName);
    animator = GetComponent<engine::Animator>();
    loopSource = GetComponent<engine::AudioSource>();
    // All gaps are collected before logging, so that one error names each missing part.
    std::string missing;
    if (!target) missing += " the child \"" + std::string(BlowerTargetName) + "\"";
    if (!animator) missing += " an Animator";
    if (!loopSource) missing += " an AudioSource";
    if (!missing.empty()) {
        engine::Debug::LogError(std::string(MissingPartsText) + ToString() + ":" + missing);
        return;
    }
    RegisterListener();
    // The depth difference is dropped before normalizing: a target 3 to the right and 4 up gives
    // (0.6, 0.8) whatever its z.
    blowDirection = (Flat(target->position()) - Flat(transform()->position())).normalized();
    if (startsOff) animator->SetTrigger(SwitchOffTrigger);
    if (AudioManager* audio = GameManager::GetAudioManager()) loopSource->mute = audio->EffectsMuted();
    ready_ = true;
    StartCoroutine(PlayAudio());
}

void Cloud::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!ready_ || other.gameObject()->tag != FlyLogic::PlayerTag) return;
    // This comes before the type test, so any hero collider can clear a passage whose collider is
    // gone, while only a box collider can start a new one.
    if (!armed && PassageOver(blownCollider, other)) armed = true;
    // typeid compares the exact dynamic type, so a class derived from BoxCollider2D would not
    // count.
    if (!armed || typeid(other) != typeid(engine::BoxCollider2D)) return;
    blownCollider = &other;
    if (NotificationManager* hub = GameManager::GetNotificationManager())
        hub->Broadcast(NotificationsKeyProvider::CloudEntered, this);
    armed = false;
}

void Cloud::OnTriggerExit2D(engine::Collider2D& other) {
    // Only the collider that disarmed the blower may arm it again; the hero's other colliders can
    // leave while the box is still inside.
    if (other.gameObject()->tag != FlyLogic::PlayerTag || blownCollider.Get() != &other) return;
    armed = true;
    blownCollider = nullptr;
}

void Cloud::OnButtonPressed() {
    PushButtonListener::OnButtonPressed();
    if (animator) animator->SetTrigger(PressTrigger(toggleMode, startsOff));
}

engine::Coroutine Cloud::PlayAudio() {
    for (;;) {
        // Playback is restarted from here whenever it has ended. A disabled blower does not start
        // it again, but a sound already playing is not stopped by this loop.
        if (loopSource && !loopSource->isPlaying() && enabled()) loopSource->Play();
        co_await engine::WaitForEndOfFrame{};
    }
}

void Cloud::Fields(engine::FieldVisitor& f) {
    PushButtonListener::Fields(f);
    f("startsOff", startsOff);
    f("toggleMode", toggleMode);
    f("blowDirection", blowDirection);
    f("target", target);
    f("armed", armed);
    f("animator", animator);
    f("blownCollider", blownCollider);
    f("loopSource", loopSource);
}

}  // namespace game
