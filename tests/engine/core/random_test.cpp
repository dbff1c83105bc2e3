/*
 * Pins down the random generator: repeatable sequences, the bounds of both Range overloads and the
 * shape helpers. The generator is static state shared by the whole program, so each test seeds it
 * before drawing and does not depend on which test ran earlier.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/random.hpp"

using namespace engine;

namespace {

// Seeds again on each call, so two calls can be compared whatever was drawn before.
std::vector<float> Draws(int seed, int count) {
    Random::InitState(seed);
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::value());
    return values;
}

}  // namespace

TEST(RandomTest, SameSeedSameSequence) {
    EXPECT_EQ(Draws(42, 50), Draws(42, 50));
    EXPECT_NE(Draws(42, 50), Draws(43, 50));
    EXPECT_NE(Draws(0, 50), Draws(-1, 50));
}

TEST(RandomTest, SequenceIsFixedAcrossBuilds) {
    // Saved games and replays depend on this exact sequence; a change here breaks them.
    Random::InitState(1234);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(Random::Range(0, 1000));
    // Fixes the mapping to integers along with the generator, since the draws pass through Range.
    EXPECT_EQ(draws, (std::vector<int>{838, 776, 669, 611, 310, 344, 90, 403}));
}

TEST(RandomTest, IntegerRangeExcludesTheUpperBound) {
    Random::InitState(7);
    struct Case { int a, b; std::set<int> allowed; };
    // The first bound is included and the second is not, also when they are reversed: 5 to 2 gives
    // 5, 4 and 3. Equal bounds give that value.
    const Case cases[] = {{0, 3, {0, 1, 2}}, {-2, 1, {-2, -1, 0}}, {5, 2, {3, 4, 5}}, {4, 4, {4}}, {9, 10, {9}}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) seen.insert(Random::Range(c.a, c.b));
        EXPECT_EQ(seen, c.allowed) << c.a << ".." << c.b;
    }
    for (int i = 0; i < 100; ++i) {
        // The width of this range does not fit in an int.
        int wide = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
    }
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
    Random::InitState(99);
    struct Case { float a, b; };
    // Near 1e6 neighbouring floats are 1/16 apart, so the one percent margin of 0.01 rounds away
    // and both ends must themselves be drawn.
    const Case cases[] = {{0.1f, 0.7f}, {-5, 5}, {3, -3}, {2.5f, 2.5f}, {1e6f, 1e6f + 1}};
    for (const Case& c : cases) {
        float lo = c.a < c.b ? c.a : c.b, hi = c.a < c.b ? c.b : c.a;
        // Each starts at the opposite end, so the draws have to pull it across the range.
        float smallest = hi, largest = lo;
        for (int i = 0; i < 2000; ++i) {
            float v = Random::Range(c.a, c.b);
            EXPECT_GE(v, lo);
            EXPECT_LE(v, hi);
            smallest = v < smallest ? v : smallest;
            largest = v > largest ? v : largest;
        }
        // Spread over the range, not stuck at one end.
        EXPECT_LE(smallest, lo + (hi - lo) * 0.01f);
        EXPECT_GE(largest, hi - (hi - lo) * 0.01f);
    }
}

TEST(RandomTest, ValueAndShapes) {
    Random::InitState(5);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    // The mean of 10000 even draws strays by about 0.003, so 0.02 leaves ample room.
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
    for (int i = 0; i < 500; ++i) {
        EXPECT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-6f);
        EXPECT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
    }
}
