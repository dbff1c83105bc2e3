#pragma once
// The goal of a level, on one object of the goal group (a parent with the goal's objects as children): a trigger
// that completes the level when the living hero enters it. Its start-up first fixes the goal point, the spot the
// hero is eased into once the level is completed, then gathers the goal's visual, sound and effects.
//
// Only the living hero spends the goal: a dying hero, or a tagged object that is no hero, passes through and
// the goal stays armed. A goal without its visual, sound, effects or heads-up display still completes the
// level (each missing part is logged at start); without a display it computes the next level itself.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/core/vector3.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "game/core/level.hpp"
#include "game/hud/hud_menu_logic.hpp"

namespace engine {
class Animator;
class AudioSource;
class Collider2D;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class LevelEnding : public engine::Script {
public:
    using RequiredComponents = engine::Requires<engine::CircleCollider2D>;

    // The child of the goal group's parent that marks the goal point; the camera path finds it by this name.
    static constexpr std::string_view GoalPointName = "GoalPoint";
    // The child of the goal group's parent with the goal's animator and sprites.
    static constexpr std::string_view GoalVisualChildName = "GoalVisual";
    // Put before the digits of a goal sprite's sorting order: the goal is drawn behind the level's sprites.
    static constexpr std::string_view SortingOrderPrefix = "-";
    static constexpr std::string_view CollectTriggerName = HUDMenuLogic::CollectTriggerName;

    // World position of the GoalPointName child with z 0, set at start and never changed afterwards.
    engine::Vector3 goalPoint;
    engine::Ref<engine::Collider2D> goalTrigger;
    std::unique_ptr<Level> completedLevel;  // the record sent with LevelCompleted
    engine::Ref<HUDMenuLogic> hud;
    std::vector<engine::Ref<engine::ParticleSystem>> goalEffects;  // the active ones under the group
    engine::Ref<engine::Transform> goalVisual;
    engine::Ref<engine::Animator> goalAnimator;
    engine::Ref<engine::AudioSource> goalSound;  // the first under the group
    bool reached = false;  // the living hero entered; never re-armed within the scene

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // The sorting order a goal sprite takes: the prefix followed by the digits of the order's magnitude (the
    // order itself should that text be no int).
    static int PrefixedSortingOrder(int order);

private:
    void FindGoalPoint(engine::Transform* group);
    void FindVisual(engine::Transform* group);
    void FindSoundAndEffects(engine::Transform* group);
    void ReorderSprites() const;
};

}  // namespace game
