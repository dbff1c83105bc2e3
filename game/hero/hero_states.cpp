/*
 * These states steer the shared FlyLogic through context: each Begin sets the flags and animator
 * triggers its phase needs, and End, where there is one, undoes a switch or announces the release.
 * Only flying changes state by itself, when a released aim is pending; the other changes are made
 * from outside these states.
 */
#include "game/hero/hero_states.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/particle_system.hpp"
#include "game/core/game_manager.hpp"
#include "game/hero/fly_logic.hpp"

namespace game {

using Names = NotificationsKeyProvider;

namespace {

// Does nothing when there is no InputManager, so the ending state also runs in a scene without
// one.
void SetInputDisabled(bool disabled) {
    if (InputManager* input = GameManager::GetInputManager()) input->disabled = disabled;
}

}  // namespace

void AmbrixIdle::Begin() { context->moving = false; }

void AmbrixFlying::Begin() { context->moving = true; }

void AmbrixFlying::Update(float) {
    if (!context->teleportPending) return;
    // Cleared before the change, so one released aim gives one jump and the flag does not start
    // another when flight resumes.
    context->teleportPending = false;
    context->SetTrigger(HeroStateTriggers::TeleportTrigger);
    machine->ChangeState<AmbrixTeleporting>();
}

// Needs trailEffect filled beforehand. The rates are read here and not in Begin, which sets them
// to 0. An empty entry stores 0 to keep both lists matched by index.
void AmbrixTeleporting::OnInitialized() {
    savedEmissionRates.clear();
    for (auto& system : context->trailEffect) savedEmissionRates.push_back(system ? system->emissionRate : 0.0f);
    heroColliders.clear();
    for (auto* collider : context->GetComponents<engine::Collider2D>()) heroColliders.emplace_back(collider);
}

void AmbrixTeleporting::Begin() {
    context->moving = true;
    for (auto& system : context->trailEffect)
        if (system) system->emissionRate = 0;
    for (auto& collider : heroColliders)
        if (collider) collider->SetEnabled(false);
}

void AmbrixTeleporting::End() {
    for (size_t i = 0; i < context->trailEffect.size() && i < savedEmissionRates.size(); ++i)
        if (auto& system = context->trailEffect[i]) system->emissionRate = savedEmissionRates[i];
    for (auto& collider : heroColliders)
        if (collider) collider->SetEnabled(true);
}

void AmbrixDying::Begin() {
    // Hazards and the goal test this flag, so a dying hero is neither counted as another death nor
    // able to complete the level.
    context->vulnerable = false;
    context->moving = false;
    context->SetTrigger(HeroStateTriggers::DeathTrigger);
}

void AmbrixEnding::Begin() {
    context->moving = false;
    SetInputDisabled(true);
    context->SetTrigger(HeroStateTriggers::EndingTrigger);
}

// Each frame covers a share of the remaining distance, so the hero slows as it nears the goal. At
// speed 3 and a 0.02 s frame the share is 0.06; from a third of a second upward it is 1 and the
// hero lands on the goal.
void AmbrixEnding::Update(float deltaTime) {
    engine::Transform* hero = context->transform();
    // Lerp clamps the share of the way to [0, 1], so a long frame never overshoots the goal.
    hero->SetPosition(engine::Vector3::Lerp(hero->position(), context->goalPosition,
                                            context->endingApproachSpeed * deltaTime));
}

void AmbrixEnding::End() { SetInputDisabled(false); }

void AmbrixTouched::Begin() {
    if (auto* hub = GameManager::GetNotificationManager()) hub->Broadcast(Names::HeroTouched, context);
}

void AmbrixTouched::End() {
    if (auto* hub = GameManager::GetNotificationManager()) hub->Broadcast(Names::HeroReleased, context);
}

}  // namespace game
