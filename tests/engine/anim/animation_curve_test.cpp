/*
 * Checks the arithmetic beneath the animator without a world or data files: curve values, blend
 * weights and the events that a stretch of playback passes. Inputs are built by hand and compared
 * with figures worked out in advance.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animation_curve.hpp"
#include "engine/anim/animator_controller.hpp"

using namespace engine;

TEST(AnimationCurveTest, ValuesBetweenAndBeyondTheKeys) {
    AnimationCurve curve;
    // Two keys at time 1 make a jump, and at exactly 1 the later one wins, giving 20. At 2, linear
    // is halfway from 20 to 0, so 10, while constant holds 20 until the key at 3.
    curve.keys = {{0, 0}, {1, 10}, {1, 20}, {3, 0}};
    struct Case { float time; float linear; float constant; };
    const Case cases[] = {{-1, 0, 0}, {0, 0, 0}, {0.5f, 5, 0}, {1, 20, 20}, {2, 10, 20}, {3, 0, 0}, {9, 0, 0}};
    for (const Case& c : cases) {
        curve.interpolation = CurveInterpolation::Linear;
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.linear) << c.time;
        curve.interpolation = CurveInterpolation::Constant;
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.constant) << c.time;
    }
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
}

TEST(AnimationCurveTest, BlendWeightsShareBetweenNeighbours) {
    std::vector<BlendMotion> motions = {{nullptr, 0}, {nullptr, 0.5f}, {nullptr, 1}};
    struct Case { float value; std::vector<float> weights; };
    // 0.875 lies three quarters of the way from 0.5 to 1, hence 0.25 and 0.75. Values beyond the
    // end thresholds give the end motion full weight.
    const Case cases[] = {{-2, {1, 0, 0}}, {0, {1, 0, 0}}, {0.25f, {0.5f, 0.5f, 0}}, {0.5f, {0, 1, 0}},
                          {0.875f, {0, 0.25f, 0.75f}}, {1, {0, 0, 1}}, {7, {0, 0, 1}}};
    for (const Case& c : cases) EXPECT_EQ(BlendWeights(motions, c.value), c.weights) << c.value;
}

TEST(AnimationCurveTest, EventWindowsOfAClip) {
    AnimationClip clip;
    clip.length = 2;
    clip.events = {{0, "start", {}}, {1, "middle", {}}, {2, "end", {}}};
    auto names = [&](double from, double to, bool loops, bool entered) {
        std::string out;
        for (auto [e, at] : clip.EventsBetween(from, to, loops, entered)) out += e->functionName + " ";
        return out;
    };
    // A window leaves out its start and includes its end, so adjoining windows do not raise an
    // event twice; entered = true adds the events at the start.
    EXPECT_EQ(names(0, 0.5, false, true), "start middle ");
    EXPECT_EQ(names(0, 0.5, false, false), "middle ");
    EXPECT_EQ(names(0.5, 7, false, false), "end ") << "a clip that does not loop passes once";
    // The bounds count clip lengths, not seconds: 0.75 to 2.25 of this 2 s clip is 1.5 s to 4.5 s.
    // That passes end and start at 2 s, middle at 3 s, then end and start at 4 s.
    EXPECT_EQ(names(0.75, 2.25, true, false), "end start middle end start ");
    EXPECT_EQ(names(1, 1, true, false), "");
}
