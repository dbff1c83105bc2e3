#pragma once
// A hazard: a physical collision with the hero counts the death against the hazard's kind and kills the hero,
// unless the hero is shielded or already dying or the game is paused. Its colliders are off while paused.
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/field_visitor.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class KillPlayer : public engine::Script {
public:
    enum class typeOfKiller { Fixed = 0, Moving = 1, Shot = 2 };

    static constexpr std::string_view KillerDeathsKey0 = "killer_deaths_0";
    static constexpr std::string_view KillerDeathsKey1 = "killer_deaths_1";
    static constexpr std::string_view KillerDeathsKey2 = "killer_deaths_2";

    typeOfKiller killerType = typeOfKiller::Fixed;  // which death counter this hazard feeds
    bool active = true;                            // false while the game is paused

    void Start() override;
    void OnGamePaused(engine::Component* sender);
    void OnGameResumed(engine::Component* sender);
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

    void Fields(engine::FieldVisitor& f);

private:
    // Off: each collider is turned off. On: each gets back its state from before the pause.
    void ApplyColliders();

    // Each collider's own state from before the pause: a blinking object or a switch may have turned it off.
    std::vector<std::pair<engine::Ref<engine::Collider2D>, bool>> collidersBeforePause_;
};

constexpr engine::EnumName kTypeOfKillerNames[] = {{"Fixed", 0}, {"Moving", 1}, {"Shot", 2}};
inline std::span<const engine::EnumName> EnumNames(KillPlayer::typeOfKiller) { return kTypeOfKillerNames; }

}  // namespace game
