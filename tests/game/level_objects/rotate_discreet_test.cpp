/*
 * Steps a world frame by frame and checks when and how far RotateDiscreet turns its object.
 * Spinner sets the step and interval before the first frame, and Angles records the local z angle
 * after each frame. Together the tests fix the timing rule: one step on the first frame, then at
 * most one per frame, once the timer has run below zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "game/level_objects/rotate_discreet.hpp"

using engine::GameObject;
using game::RotateDiscreet;

namespace {

class RotateDiscreetTest : public ::testing::Test {
protected:
    RotateDiscreet* Spinner(float stepAngle, float interval) {
        auto* spinner = GameObject::Create("Spinner")->AddComponent<RotateDiscreet>();
        spinner->stepAngle = stepAngle;
        spinner->interval = interval;
        return spinner;
    }
    // The local z angle after each of `frames` frames of `dt`.
    std::vector<float> Angles(RotateDiscreet* spinner, int frames, float dt) {
        std::vector<float> angles;
        for (int i = 0; i < frames; ++i) {
            world.Step(dt);
            // Angles read back within a full turn, so a step of -15 from 0 shows as 345.
            angles.push_back(spinner->transform()->localEulerAngles().z);
        }
        return angles;
    }

    engine::World world;
};

}  // namespace

TEST_F(RotateDiscreetTest, StepsOnTheFirstFrameThenOnceTheTimerFallsBelowZero) {
    RotateDiscreet* spinner = Spinner(6, 1);
    spinner->timer = 5;  // a value from the scene: the start-up resets it
    // The timer reads 0.75, 0.5, 0.25 and 0 after frames 2 to 5: 0 is not yet below zero.
    std::vector<float> angles = Angles(spinner, 6, 0.25f);
    // Frame 1 steps to 6 and leaves the timer at 1; frame 6 takes it from 0 to -0.25 and makes the
    // second step.
    const float expected[] = {6, 6, 6, 6, 6, 12};
    ASSERT_EQ(angles.size(), std::size(expected));
    for (size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(angles[i], expected[i], 1e-3f) << "frame " << i + 1;
    // Adding the interval to -0.25 would have left 0.75.
    EXPECT_FLOAT_EQ(spinner->timer, 1) << "set to the interval, not increased by it";
}

TEST_F(RotateDiscreetTest, AFrameLongerThanTheIntervalMakesOneStep) {
    RotateDiscreet* spinner = Spinner(-15, 0.1f);
    std::vector<float> angles = Angles(spinner, 3, 0.3f);
    // Three intervals of 0.1 s fit into this frame, yet only one step is made: 345, not 315.
    EXPECT_NEAR(angles[0], 345, 1e-3f);
    EXPECT_NEAR(angles[1], 330, 1e-3f);
    EXPECT_NEAR(angles[2], 315, 1e-3f);
}

TEST_F(RotateDiscreetTest, TurnsAboutItsOwnZAxisUnderATiltedParent) {
    GameObject* parent = GameObject::Create("Tilted");
    parent->transform()->SetEulerAngles({0, 40, 0});
    RotateDiscreet* spinner = Spinner(30, 1);
    spinner->transform()->SetParent(parent->transform(), false);
    spinner->transform()->SetLocalEulerAngles({0, 0, 10});
    world.Step(0.1f);
    engine::Vector3 local = spinner->transform()->localEulerAngles();
    EXPECT_NEAR(local.x, 0, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    // 10 + 30 = 40 about the local axis; the parent's 40 degrees about y must not leak into x or
    // y.
    EXPECT_NEAR(local.z, 40, 1e-3f);
}
