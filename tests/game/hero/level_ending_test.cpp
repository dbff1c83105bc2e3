/*
 * Checks how a goal finds the point the hero is led to: at its start it looks for a named child of
 * its parent group and keeps that child's world position with z set to 0. Each test builds a small
 * hierarchy by hand, steps the world so that the goal starts, then reads goalPoint and, where it
 * matters, the log.
 */
#include <gtest/gtest.h>

#include "engine/core/debug.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "game/hero/level_ending.hpp"

using engine::GameObject;
using engine::Vector3;
using game::LevelEnding;

namespace {

class LevelEndingTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Debug::SetStderrEnabled(false); }
    void TearDown() override { engine::Debug::SetStderrEnabled(true); }

    // A goal group moved away from the origin, so a local position cannot pass for the world one.
    GameObject* Group() {
        auto* group = GameObject::Create("Goal");
        group->transform()->SetPosition(Vector3(10, 20, 3));
        return group;
    }
    static GameObject* Child(GameObject* parent, const std::string& name, Vector3 local) {
        auto* child = GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        child->transform()->SetLocalPosition(local);
        return child;
    }

    // Declared before the world, so it is destroyed after it and also captures what is logged
    // while the world is torn down.
    engine::LogCapture log_;
    engine::World world;
};

}  // namespace

TEST_F(LevelEndingTest, GoalPointIsTheSiblingPointInWorldSpaceWithZeroDepth) {
    GameObject* group = Group();
    auto* goal = Child(group, "Trigger", Vector3(-4, 0, 0))->AddComponent<LevelEnding>();
    // The group stands at (10, 20, 3), so the point's world position is (11, 22, -2), and
    // flattening the depth gives (11, 22, 0).
    GameObject* point = Child(group, std::string(LevelEnding::GoalPointName), Vector3(1, 2, -5));
    world.Step(0.02f);
    EXPECT_EQ(goal->goalPoint, Vector3(11, 22, 0));

    // The position is taken once at the start, so moving the point later must not move the goal
    // point.
    point->transform()->SetPosition(Vector3(-30, -30, 0));
    world.Run(2, 0.02f);
    EXPECT_EQ(goal->goalPoint, Vector3(11, 22, 0));
    EXPECT_EQ(log_.Count(engine::LogType::Error), 0);
}

TEST_F(LevelEndingTest, InactivePointStillCounts) {
    GameObject* group = Group();
    auto* goal = Child(group, "Trigger", Vector3())->AddComponent<LevelEnding>();
    Child(group, std::string(LevelEnding::GoalPointName), Vector3(0, -1, 0))->SetActive(false);
    world.Step(0.02f);
    EXPECT_EQ(goal->goalPoint, Vector3(10, 19, 0));
}

TEST_F(LevelEndingTest, MissingPointChildLogsAndLeavesTheOrigin) {
    GameObject* group = Group();
    auto* goal = Child(group, "Trigger", Vector3())->AddComponent<LevelEnding>();
    // A point under the trigger itself is not the group's child.
    Child(goal->gameObject(), std::string(LevelEnding::GoalPointName), Vector3(1, 1, 0));
    // The orphan has no parent to search at all, which makes it the second of the two errors
    // counted below.
    auto* orphan = GameObject::Create("Lone goal")->AddComponent<LevelEnding>();
    world.Step(0.02f);
    EXPECT_EQ(goal->goalPoint, Vector3());
    EXPECT_EQ(orphan->goalPoint, Vector3());
    EXPECT_EQ(log_.Count(engine::LogType::Error), 2);
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "Trigger (LevelEnding): the goal group has no child"));
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "Lone goal (LevelEnding)"));
}
