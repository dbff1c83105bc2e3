#pragma once
// A skill pickup: the hero entering it gets a shield, a speed boost or passage through passable walls, or
// brings a copy of a prefab next to itself. The pickup then plays its sound and removes itself.
#include <memory>
#include <span>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/script.hpp"
#include "engine/core/vector2.hpp"
#include "engine/physics/circle_collider2d.hpp"

namespace game {

class SkillsActivator : public engine::Script {
public:
    using RequiredComponents = engine::Requires<engine::CircleCollider2D>;  // a trigger

    enum class SkillType { Shield, SpeedBoost, WallPass, SpawnPrefab };

    SkillType skillType = SkillType::Shield;
    engine::Ref<engine::GameObject> prefab;  // placed by SpawnPrefab
    engine::Vector2 spawnOffset;             // of the copy from the collecting object, in units
    std::shared_ptr<engine::AudioClip> sound;
    // The pickup acts once: it is only destroyed at the end of the frame, and a hero with two colliders, or
    // two fixed steps in one frame, would enter it again before that.
    bool used = false;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void Fields(engine::FieldVisitor& f);

private:
    void Activate(engine::Collider2D& other);
    void SpawnNextTo(engine::Collider2D& other);
};

inline constexpr engine::EnumName kSkillTypeNames[] = {
    {"Shield", 0}, {"SpeedBoost", 1}, {"WallPass", 2}, {"SpawnPrefab", 3}};
inline std::span<const engine::EnumName> EnumNames(SkillsActivator::SkillType) { return kSkillTypeNames; }

}  // namespace game
