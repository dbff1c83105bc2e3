/*
 * Start gathers the goal's parts from the group around it, and the trigger handler later spends
 * them once. The goal point is looked up strictly under the parent, while the other parts fall
 * back to this object's own children when there is no parent. Every part except the notification
 * hub is optional and tested before use. Entering runs from the checks that leave the goal armed,
 * through the sound and effects, to the LevelCompleted broadcast.
 */
#include "game/hero/level_ending.hpp"

#include <charconv>
#include <cstdlib>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/fly_logic.hpp"

namespace game {

AMBRIX_COMPONENT(LevelEnding);

void LevelEnding::Start() {
    engine::Transform* group = transform()->parent();
    // Called before the fallback below, so a goal without a parent logs the error and keeps its
    // goal point at the origin instead of searching its own children.
    FindGoalPoint(group);
    if (!group) group = transform();
    FindVisual(group);
    goalTrigger = GetComponent<engine::Collider2D>();
    hud = engine::World::Current().FindObjectOfType<HUDMenuLogic>();
    if (!hud)
        engine::Debug::LogWarning(ToString() + ": the scene has no HUDMenuLogic; the goal computes the next level itself");
    FindSoundAndEffects(group);
    // Must follow FindVisual, since it works on the sprites under goalVisual and does nothing
    // without it.
    ReorderSprites();
}

void LevelEnding::FindGoalPoint(engine::Transform* group) {
    engine::Transform* point = group ? group->Find(GoalPointName) : nullptr;
    if (!point) {
        engine::Debug::LogError(ToString() + ": the goal group has no child \"" + std::string(GoalPointName) +
                                "\"; the goal point stays at the origin");
        return;
    }
    engine::Vector3 p = point->position();
    // The depth is dropped, so easing the hero to this point also brings it to z 0.
    goalPoint = engine::Vector3(p.x, p.y, 0);
}

void LevelEnding::FindVisual(engine::Transform* group) {
    goalVisual = group->Find(GoalVisualChildName);
    if (!goalVisual) {
        engine::Debug::LogWarning(ToString() + ": the goal group has no child \"" + std::string(GoalVisualChildName) +
                                  "\"; the goal shows nothing when reached");
        return;
    }
    goalVisual->SetEulerAngles(engine::Vector3(0, 0, 0));
    goalAnimator = goalVisual->GetComponent<engine::Animator>();
    if (!goalAnimator) engine::Debug::LogWarning(ToString() + ": the goal's visual has no Animator");
}

void LevelEnding::FindSoundAndEffects(engine::Transform* group) {
    goalSound = group->GetComponentInChildren<engine::AudioSource>();
    if (!goalSound) engine::Debug::LogWarning(ToString() + ": the goal group has no AudioSource; the goal is silent");
    AudioManager* audio = GameManager::GetAudioManager();
    // The mute setting is read once, at start; this class does not follow a later change.
    if (goalSound && audio && audio->EffectsMuted()) goalSound->mute = true;
    for (engine::ParticleSystem* effect : group->GetComponentsInChildren<engine::ParticleSystem>()) {
        // Stopped here so that the effects wait for OnTriggerEnter2D to play them.
        effect->Stop();
        goalEffects.emplace_back(effect);
    }
}

// Gives the negated magnitude by way of text: 5 and -5 both become "-5" and so -5, and 0 becomes
// "-0", which reads back as 0. Applying it twice changes nothing more. The value is widened before
// abs because the magnitude of the lowest int does not fit an int; its text still parses to that
// same int.
int LevelEnding::PrefixedSortingOrder(int order) {
    std::string text = std::string(SortingOrderPrefix) + std::to_string(std::abs(static_cast<long long>(order)));
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : order;
}

void LevelEnding::ReorderSprites() const {
    if (!goalVisual) return;
    for (engine::SpriteRenderer* sprite : goalVisual->GetComponentsInChildren<engine::SpriteRenderer>())
        sprite->sortingOrder = PrefixedSortingOrder(sprite->sortingOrder);
}

void LevelEnding::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject()->tag != FlyLogic::PlayerTag || reached) return;
    auto* hero = other.GetComponent<FlyLogic>();
    if (!hero) {
        engine::Debug::LogError(ToString() + ": " + other.gameObject()->name + " has the hero's tag but no FlyLogic");
        return;
    }
    // Leaves before reached is set, so a dying hero that drifts in does not use up the goal.
    if (!hero->vulnerable) return;
    NotificationManager* hub = GameManager::GetNotificationManager();
    if (!hub) {
        engine::Debug::LogError(ToString() + ": no hub object to announce the completed level");
        return;
    }
    // Set only once the hub is known to exist, since without the broadcast the level would not
    // complete, and before any effect or listener runs, so a further entry returns at the top.
    reached = true;
    if (goalTrigger) goalTrigger->SetEnabled(false);
    if (AudioManager* audio = GameManager::GetAudioManager()) audio->PauseMusic();
    if (goalSound) goalSound->Play();
    for (const auto& effect : goalEffects)
        if (effect) effect->Play();
    if (goalAnimator) goalAnimator->SetTrigger(CollectTriggerName);
    // The record is kept in a member because the broadcast passes a bare pointer: it stays valid
    // after this call, for as long as the goal exists. It must be built before the broadcast.
    completedLevel = std::make_unique<Level>(hud ? hud->NextLevel() : HUDMenuLogic::ComputeNextLevel(), true);
    hub->Broadcast(NotificationsKeyProvider::LevelCompleted, completedLevel.get());
}

}  // namespace game
