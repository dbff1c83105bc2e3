#pragma once
// The hero's states over its FlyLogic: idle before play, flying, teleporting, dying, ending, and the touched
// state that the hero's machine never registers.
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/kits/state_machine.hpp"
#include "game/core/notifications_key_provider.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class FlyLogic;

using HeroState = engine::SKState<FlyLogic>;

// Animator triggers the states set on the hero.
struct HeroStateTriggers {
    static constexpr std::string_view TeleportTrigger = "Teleport";
    // The same text as the notification, as the death animation's trigger.
    static constexpr std::string_view DeathTrigger = NotificationsKeyProvider::HeroDied;
    static constexpr std::string_view EndingTrigger = "Ending";
};

class AmbrixIdle : public HeroState {
public:
    void Begin() override;
    void Update(float) override {}
};

class AmbrixFlying : public HeroState {
public:
    void Begin() override;
    // Takes up a pending teleport.
    void Update(float deltaTime) override;
};

// The hero flies on with its trail emitting nothing and its own colliders off until the teleport animation
// puts it at the target and returns it to flight.
class AmbrixTeleporting : public HeroState {
public:
    std::vector<float> savedEmissionRates;  // the trail's rates when the state was added, restored by End
    std::vector<engine::Ref<engine::Collider2D>> heroColliders;

    void OnInitialized() override;
    void Begin() override;
    void Update(float) override {}
    void End() override;
};

class AmbrixDying : public HeroState {
public:
    void Begin() override;
    void Update(float) override {}
};

// Input off; the hero's transform is eased into the goal point.
class AmbrixEnding : public HeroState {
public:
    void Begin() override;
    void Update(float deltaTime) override;
    void End() override;
};

class AmbrixTouched : public HeroState {
public:
    void Begin() override;
    void Update(float) override {}
    void End() override;
};

}  // namespace game
