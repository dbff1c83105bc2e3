/*
 * Flies the hero: the fixed step moves the body along moveDirection while `moving` is set, and a
 * state machine holds what the hero is doing. Events from the hub change the shield, the speed and
 * nextDirection, or switch the state. A new direction is not flown at once: it waits in
 * nextDirection until StartFlying takes it over, turns the hero and sets `moving`. RequestTeleport
 * likewise only notes the target, and StartFlying makes the jump while the teleporting state is
 * current.
 */
#include "game/hero/fly_logic.hpp"

#include <string>
#include <utility>

#include "engine/anim/animator.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/instantiate.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/hero_states.hpp"
#include "game/hero/level_ending.hpp"
#include "game/level_objects/cloud.hpp"

namespace game {

AMBRIX_COMPONENT(FlyLogic);

using engine::Vector2;
using engine::Vector3;
using Action = NotificationManager::NotificationAction;
using Names = NotificationsKeyProvider;

namespace {

void Stop(const FlyLogic::ParticleGroup& group) {
    for (auto& system : group)
        if (system) system->Stop();
}

void Play(const FlyLogic::ParticleGroup& group) {
    for (auto& system : group)
        if (system) system->Play();
}

void PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (AudioManager* audio = GameManager::GetAudioManager()) audio->PlaySound(clip);
}

}  // namespace

void FlyLogic::Start() {
    lastPosition = Vector2::zero;
    teleportPending = false;
    currentSpeed = normalSpeed;
    moveDirection = Vector3(1, 0, 0);
    // Equal at first, so a hero that has met no blower flies to the right.
    nextDirection = moveDirection;
    body = GetComponent<engine::Rigidbody2D>();
    if (!body) {
        engine::Debug::LogError(ToString() + ": the hero has no Rigidbody2D; it stays where it is");
        return;
    }
    // A missing effect child ends the start here: the hero gets no listeners and no state machine,
    // and `machine` stays null for the checks elsewhere.
    if (!FindParticleGroups()) return;
    // The trail is not stopped: it is the effect that shows while there is no shield.
    Stop(teleportEffect);
    Stop(releaseEffect);
    Stop(shieldEffect);
    RegisterListeners();
    animator = GetComponent<engine::Animator>();
    if (!animator) engine::Debug::LogError(ToString() + ": the hero has no Animator; its clips will not drive it");
    machine = std::make_unique<engine::SKStateMachine<FlyLogic>>(this, std::make_unique<AmbrixIdle>());
    machine->AddState(std::make_unique<AmbrixFlying>());
    machine->AddState(std::make_unique<AmbrixDying>());
    machine->AddState(std::make_unique<AmbrixTeleporting>());
    machine->AddState(std::make_unique<AmbrixEnding>());
}

bool FlyLogic::FindParticleGroups() {
    const std::pair<std::string_view, ParticleGroup*> groups[] = {
        {TeleportEffectChildName, &teleportEffect}, {ReleaseEffectChildName, &releaseEffect},
        {ShieldEffectChildName, &shieldEffect}, {TrailEffectChildName, &trailEffect}};
    for (auto [child, systems] : groups) {
        engine::Transform* holder = transform()->Find(child);
        if (!holder) {
            engine::Debug::LogError(ToString() + ": the hero has no child \"" + std::string(child) +
                                    "\"; it will not fly");
            return false;
        }
        // Emptied first, so that a second call does not list the systems twice.
        systems->clear();
        for (auto* system : holder->GetComponentsInChildren<engine::ParticleSystem>()) systems->emplace_back(system);
    }
    return true;
}

void FlyLogic::RegisterListeners() {
    NotificationManager* hub = GameManager::GetNotificationManager();
    if (!hub) {
        engine::Debug::LogError(ToString() + ": no notification hub; the hero hears no pickups, blowers or play");
        return;
    }
    hub->AddListener(Names::ShieldCollected, Action::Of(this, &FlyLogic::OnShieldCollected));
    hub->AddListener(Names::ShieldExpired, Action::Of(this, &FlyLogic::OnShieldExpired));
    hub->AddListener(Names::SpeedBoostCollected, Action::Of(this, &FlyLogic::OnSpeedBoostCollected));
    hub->AddListener(Names::CloudEntered, Action::Of(this, &FlyLogic::OnCloudEntered));
    hub->AddListener(Names::LevelCompleted, Action::Of(this, &FlyLogic::OnLevelCompleted));
    hub->AddListener(Names::PlayStarted, Action::Of(this, &FlyLogic::OnPlayStarted));
}

void FlyLogic::Update() {
    float dt = engine::Time::deltaTime;
    if (machine) machine->Update(dt);
    if (boosted) {
        boostTimer += dt;
        if (boostTimer >= boostDuration) EndSpeedBoost();
    }
    if (shielded) {
        shieldTimer += dt;
        if (shieldTimer >= shieldDuration) NotifyShieldExpired();
    }
}

void FlyLogic::FixedUpdate() { MoveStep(); }

void FlyLogic::MoveStep() {
    if (!moving || !body) return;
    float step = engine::Time::fixedDeltaTime;
    Vector2 p = body->position();
    float moved = (p - lastPosition).magnitude();
    // Compares how far the body really got with how far it should have. At speed 5 and a step of
    // 0.02 s it should cover 0.1 units, so less than 0.002 counts as blocked. The first 0.2 s of
    // the flying state are exempt, as the hero may only just have begun to move.
    if (moved < currentSpeed * step * 0.02f && InState<AmbrixFlying>() && machine->ElapsedInState() > 0.2f) {
        SetTrigger(BlockedTrigger);
        moving = false;
    }
    lastPosition = p;
    body->MovePosition(p + Vector2(moveDirection.x, moveDirection.y) * (currentSpeed * step));
}

// Without `force`, a shield or a hero that is not vulnerable prevents the death; with it both are
// passed over, as when the hero leaves the play area.
void FlyLogic::Kill(bool force) {
    if (!force && (!vulnerable || shielded)) return;
    PlaySound(deathSound);
    if (machine) machine->ChangeState<AmbrixDying>();
}

void FlyLogic::RequestTeleport(Vector2 target) {
    teleportTarget = Vector3(target.x, target.y, 0);
    teleportPending = true;
}

void FlyLogic::OnShieldCollected(engine::Component*) {
    shielded = true;
    Stop(trailEffect);
    Play(shieldEffect);
    // A shield collected while one is active restarts the full duration rather than adding to it.
    shieldTimer = 0;
}

void FlyLogic::OnShieldExpired(engine::Component*) {
    shielded = false;
    Stop(shieldEffect);
    Play(trailEffect);
}

void FlyLogic::OnSpeedBoostCollected(engine::Component*) {
    boosted = true;
    currentSpeed = boostSpeed;
    boostTimer = 0;
}

void FlyLogic::EndSpeedBoost() {
    boosted = false;
    currentSpeed = normalSpeed;
}

// Does not clear `shielded` itself: the broadcast comes back to OnShieldExpired, so the hero and
// other listeners hear of the end the same way.
void FlyLogic::NotifyShieldExpired() {
    if (auto* hub = GameManager::GetNotificationManager()) hub->Broadcast(Names::ShieldExpired, this);
}

void FlyLogic::OnCloudEntered(engine::Component* sender) {
    auto* cloud = dynamic_cast<Cloud*>(sender);
    if (!cloud) {
        engine::Debug::LogError(ToString() + ": " + Names::CloudEntered.data() + " came from " +
                                (sender ? sender->ToString() : std::string("nothing")) + ", which is not a blower");
        return;
    }
    Vector2 d = cloud->blowDirection;
    // Compared with the waiting direction, so a blower repeating it sets no second trigger.
    if (d == Vector2(nextDirection.x, nextDirection.y)) return;
    nextDirection = Vector3(d.x, d.y, 0);
    // From right (1, 0) to up (0, 1) the difference is about 1.41 and sets the turn trigger; a
    // change of 0.5 or less is only noted for the next StartFlying.
    if ((moveDirection - nextDirection).magnitude() > 0.5f && InState<AmbrixFlying>()) SetTrigger(TurnTrigger);
    // A teleporting hero gets no turn trigger and takes the direction at once.
    if (InState<AmbrixTeleporting>()) StartFlying();
}

void FlyLogic::OnLevelCompleted(engine::Component*) {
    if (auto* goal = engine::World::Current().FindObjectOfType<LevelEnding>()) {
        goalPosition = goal->goalPoint;
    } else {
        engine::Debug::LogError(ToString() + ": the level has no goal; the hero ends where it is");
        goalPosition = transform()->position();
    }
    if (machine) machine->ChangeState<AmbrixEnding>();
    // Enabled again so that Update goes on running the ending state, should the component have
    // been switched off.
    SetEnabled(true);
    levelEnded = true;
}

void FlyLogic::OnPlayStarted(engine::Component*) {
    if (!machine || Finished()) return;
    machine->ChangeState<AmbrixFlying>();
    SetTrigger(StartTrigger);
}

void FlyLogic::StartFlying() {
    if (!machine || Finished()) return;
    // In the teleporting state each call places the body at the target before the direction is
    // applied.
    if (InState<AmbrixTeleporting>()) Teleport();
    // A blocked trigger still waiting from before could otherwise take effect after this start.
    if (animator) animator->ResetTrigger(BlockedTrigger);
    moveDirection = nextDirection;
    Vector3 n = moveDirection.normalized();
    // Up gives 0.5, down 1 and level 0: the direction (3, 4) normalises to (0.6, 0.8) and gives
    // 0.5.
    if (animator) animator->SetFloat(FlightDirectionParameter, n.y > 0.5f ? 0.5f : n.y < -0.5f ? 1.0f : 0.0f);
    // A half turn about y faces the hero left. With x between -0.1 and 0.1, as when flying
    // straight up or down, it keeps the side it faced.
    if (n.x > 0.1f)
        transform()->SetLocalEulerAngles(Vector3(0, 0, 0));
    else if (n.x < -0.1f)
        transform()->SetLocalEulerAngles(Vector3(0, 180, 0));
    moving = true;
    PlaySound(flySound);
}

void FlyLogic::Teleport() {
    engine::Debug::Log(std::string(TeleportLogPrefix) + teleportTarget.ToString());
    body->SetPosition(Vector2(teleportTarget.x, teleportTarget.y));
    if (auto* hub = GameManager::GetNotificationManager()) hub->Broadcast(Names::HeroTeleported, this);
}

void FlyLogic::ResumeFlying() {
    // Only the teleporting state is left this way, so a late call cannot revive a dead hero or
    // disturb the ending.
    if (levelEnded || !InState<AmbrixTeleporting>()) return;
    machine->ChangeState<AmbrixFlying>();
}

void FlyLogic::NotifyDied() {
    if (auto* hub = GameManager::GetNotificationManager()) hub->Broadcast(Names::HeroDied, this);
}

void FlyLogic::PlayReleaseEffect() {
    for (auto& system : releaseEffect) {
        if (!system) continue;
        // Advances the effect by 0.1 s before it plays, so it starts a little way in.
        system->Simulate(0.1f);
        system->Play();
    }
}

// Leaves the effect at the place of departure: the copy stands where the hero is at the release
// and is destroyed after effectLifetime, while the original stays with the hero.
void FlyLogic::SpawnTeleportEffectCopy() {
    if (teleportEffect.empty() || !teleportEffect.front()) return;
    engine::Transform* effect = teleportEffect.front()->transform();
    // The holder is the system's parent, unless that is the hero itself: the hero is never copied.
    engine::Transform* holder = effect->parent() && effect->parent() != transform() ? effect->parent() : effect;
    engine::GameObject* copy =
        engine::Instantiate(holder->gameObject(), transform()->position(), engine::Quaternion::identity);
    engine::Object::Destroy(copy, effectLifetime);
}

void FlyLogic::RestartTeleportEffect() {
    Stop(teleportEffect);
    Play(teleportEffect);
}

void FlyLogic::SetTrigger(std::string_view name) {
    if (animator) animator->SetTrigger(name);
}

// OnPlayStarted and StartFlying do nothing in these two states, so a dead or finished hero is not
// set flying again.
bool FlyLogic::Finished() const { return InState<AmbrixDying>() || InState<AmbrixEnding>(); }

void FlyLogic::OnDestroy() {
    if (!GameManager::Instance()) return;
    NotificationManager* hub = GameManager::GetNotificationManager();
    if (!hub) return;
    hub->RemoveListener(Names::ShieldCollected, Action::Of(this, &FlyLogic::OnShieldCollected));
    hub->RemoveListener(Names::ShieldExpired, Action::Of(this, &FlyLogic::OnShieldExpired));
    hub->RemoveListener(Names::SpeedBoostCollected, Action::Of(this, &FlyLogic::OnSpeedBoostCollected));
    hub->RemoveListener(Names::CloudEntered, Action::Of(this, &FlyLogic::OnCloudEntered));
    hub->RemoveListener(Names::LevelCompleted, Action::Of(this, &FlyLogic::OnLevelCompleted));
}

// Only the tuning values and the sounds are visited; directions, timers and effect groups are set
// while the game runs.
void FlyLogic::Fields(engine::FieldVisitor& f) {
    f("normalSpeed", normalSpeed);
    f("boostSpeed", boostSpeed);
    f("boostDuration", boostDuration);
    f("effectLifetime", effectLifetime);
    f("shieldDuration", shieldDuration);
    f("deathSound", deathSound);
    f("flySound", flySound);
    f("endingApproachSpeed", endingApproachSpeed);
}

void FlyLogic::Methods(engine::MethodTable<FlyLogic>& m) {
    m("Kill", &FlyLogic::Kill);
    m("PlayReleaseEffect", &FlyLogic::PlayReleaseEffect);
    m("SpawnTeleportEffectCopy", &FlyLogic::SpawnTeleportEffectCopy);
    m("StartFlying", &FlyLogic::StartFlying);
    m("ResumeFlying", &FlyLogic::ResumeFlying);
    m("NotifyDied", &FlyLogic::NotifyDied);
    m("EndSpeedBoost", &FlyLogic::EndSpeedBoost);
    m("RestartTeleportEffect", &FlyLogic::RestartTeleportEffect);
}

}  // namespace game
