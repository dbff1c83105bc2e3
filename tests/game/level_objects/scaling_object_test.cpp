/*
 * Checks that ScalingObject swings the x and y scale between 0 and 2 and leaves z alone. One test
 * body runs for several settings that advance the pulse equally per frame, so the same expected
 * values serve them all.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "game/level_objects/scaling_object.hpp"

using engine::GameObject;
using engine::Vector3;
using game::ScalingObject;

namespace {

// Each case makes a quarter of a pulse per frame, by its frequency, frame time and time scale together.
struct PulseCase {
    const char* name;
    float frequency, frameTime, timeScale;
};

// googletest calls this for its messages; otherwise it would print the raw bytes of the struct.
void PrintTo(const PulseCase& c, std::ostream* os) { *os << c.name; }

class ScalingObjectPulses : public ::testing::TestWithParam<PulseCase> {
protected:
    engine::World world;
};

// The product is 0.25 in each row, for example 2 * 0.25 * 0.5 in the last.
const PulseCase kPulses[] = {
    {"OnePerSecond", 1, 0.25f, 1},
    {"TwicePerSecond", 2, 0.125f, 1},
    {"HalvedByTheTimeScale", 2, 0.25f, 0.5f},
};

INSTANTIATE_TEST_SUITE_P(Pulses, ScalingObjectPulses, ::testing::ValuesIn(kPulses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(ScalingObjectPulses, TheScaleRunsThroughTwoOneAndZeroKeepingDepth) {
    GameObject* go = GameObject::Create("Pulse");
    // A depth of 3 lies outside the 0 to 2 swing, so writing the pulse to z would show.
    go->transform()->SetLocalScale({1, 1, 3});
    go->AddComponent<ScalingObject>()->frequency = GetParam().frequency;
    engine::Time::timeScale = GetParam().timeScale;
    // The first frame already completes a quarter, so the list starts at the peak, not at the
    // resting scale of 1.
    const float quarters[] = {2, 1, 0, 1, 2};
    for (float expected : quarters) {
        world.Step(GetParam().frameTime);
        Vector3 scale = go->transform()->localScale();
        EXPECT_NEAR(scale.x, expected, 1e-5f);
        EXPECT_NEAR(scale.y, expected, 1e-5f);
        EXPECT_EQ(scale.z, 3);
    }
}
