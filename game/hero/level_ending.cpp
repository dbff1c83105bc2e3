#include "game/hero/level_ending.hpp"

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"

namespace game {

AMBRIX_COMPONENT(LevelEnding);

void LevelEnding::Start() {
    engine::Transform* group = transform()->parent();
    engine::Transform* point = group ? group->Find(GoalPointName) : nullptr;
    if (!point) {
        engine::Debug::LogError(ToString() + ": the goal group has no child \"" + std::string(GoalPointName) +
                                "\"; the goal point stays at the origin");
        return;
    }
    engine::Vector3 p = point->position();
    goalPoint = engine::Vector3(p.x, p.y, 0);
}

}  // namespace game
