#pragma once
// The hero: flies its body in fixed steps along its flight direction, runs the speed-boost and shield timers,
// switches its four particle groups, dies, jumps to a released aim and turns at blowers. Much of its timing
// comes from its animation clips, whose events call StartFlying, ResumeFlying and NotifyDied by name.
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/core/vector2.hpp"
#include "engine/core/vector3.hpp"
#include "engine/kits/state_machine.hpp"

namespace engine {
class Animator;
class FieldVisitor;
class ParticleSystem;
class Rigidbody2D;
}  // namespace engine

namespace game {

class FlyLogic : public engine::Script {
public:
    using RequiredComponents = engine::Requires<engine::AudioSource>;
    using ParticleGroup = std::vector<engine::Ref<engine::ParticleSystem>>;

    static constexpr std::string_view PlayerTag = "Player";
    static constexpr std::string_view TrailEffectChildName = "TrailEffect";
    static constexpr std::string_view TeleportEffectChildName = "TeleportEffect";
    static constexpr std::string_view ReleaseEffectChildName = "ReleaseEffect";
    static constexpr std::string_view ShieldEffectChildName = "ShieldEffect";
    static constexpr std::string_view TurnTrigger = "Turn";
    static constexpr std::string_view BlockedTrigger = "Blocked";
    static constexpr std::string_view StartTrigger = "Start";
    // 0 for level flight, 0.5 upward, 1 downward.
    static constexpr std::string_view FlightDirectionParameter = "FlightDirection";
    static constexpr std::string_view TeleportLogPrefix = "Teleport to ";

    float normalSpeed = 4;      // units/s
    float boostSpeed = 8;       // units/s while the speed boost runs
    float boostDuration = 5;    // s
    float effectLifetime = 3;   // s the teleport-effect copy stays at the departure point
    float shieldDuration = 3;   // s
    std::shared_ptr<engine::AudioClip> deathSound;
    std::shared_ptr<engine::AudioClip> flySound;
    float endingApproachSpeed = 3;  // 1/s: share of the way to the goal point eased per second

    // Null when the set-up failed; then the hero neither flies nor changes state.
    std::unique_ptr<engine::SKStateMachine<FlyLogic>> machine;
    bool vulnerable = true;  // alive and killable; cleared for good by dying
    bool shielded = false;   // unforced kills are refused
    engine::Ref<engine::Animator> animator;
    ParticleGroup trailEffect;
    float currentSpeed = 4;
    bool teleportPending = false;  // a released aim waits for the flying state to take it up
    engine::Vector3 moveDirection{1, 0, 0};
    bool moving = false;           // the fixed step moves the body
    engine::Vector3 goalPosition;  // the goal point, taken when the level is completed
    ParticleGroup teleportEffect;
    ParticleGroup releaseEffect;
    ParticleGroup shieldEffect;
    engine::Vector3 nextDirection{1, 0, 0};  // set by the last blower, applied by StartFlying
    // The aim released last; the teleport jump puts the body here (z 0).
    engine::Vector3 teleportTarget;
    engine::Ref<engine::Rigidbody2D> body;
    bool levelEnded = false;
    bool boosted = false;
    float shieldTimer = 0;  // s since the shield was collected
    float boostTimer = 0;   // s since the boost was collected
    engine::Vector2 lastPosition;  // body position at the previous fixed step

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Hazards kill unforced (refused while shielded or dead); leaving the play area kills forced.
    void Kill(bool force);
    // Called by the aiming when a valid aim is released: the flying state takes the jump up.
    void RequestTeleport(engine::Vector2 target);
    void PlayReleaseEffect();
    void SpawnTeleportEffectCopy();

    // Raised by the animation clips.
    void StartFlying();
    void ResumeFlying();
    void NotifyDied();
    void EndSpeedBoost();
    void RestartTeleportEffect();

    void OnShieldCollected(engine::Component* sender);
    void OnShieldExpired(engine::Component* sender);
    void OnSpeedBoostCollected(engine::Component* sender);
    void OnCloudEntered(engine::Component* sender);
    void OnLevelCompleted(engine::Component* sender);
    void OnPlayStarted(engine::Component* sender);

    // Exactly the state type S is current (a derived type does not count).
    template <class S>
    bool InState() const {
        if (!machine) return false;
        const auto* state = machine->CurrentState();
        return state && typeid(*state) == typeid(S);
    }
    // Does nothing without an animator.
    void SetTrigger(std::string_view name);

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<FlyLogic>& m);

private:
    bool FindParticleGroups();
    void RegisterListeners();
    void MoveStep();
    void Teleport();
    void NotifyShieldExpired();
    bool Finished() const;
};

}  // namespace game
