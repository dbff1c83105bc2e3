/*
 * Checks BezierComplex, a path of cubic segments kept as three parallel arrays: points, incoming
 * handles and outgoing handles. A segment runs from one point to the next through the first one's
 * outgoing and the second one's incoming handle, and t from 0 to 1 is shared evenly among the
 * segments. Reading a point or tangent outside that range gives zero, whereas GetSegment and the
 * editing methods throw. Most tests start from the three-point path of ThreePoints, whose numbers
 * are simple enough to work out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/debug.hpp"
#include "game/level_objects/bezier_complex.hpp"

using engine::LogCapture;
using engine::LogType;
using engine::Vector3;
using game::BezierComplex;

namespace {

// For values that must come through untouched, such as stored points, where even a rounding error
// in the last bit is a failure.
void ExpectExact(Vector3 actual, Vector3 expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

// For computed values: EXPECT_FLOAT_EQ accepts a difference of up to 4 units in the last place.
void ExpectClose(Vector3 actual, Vector3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// Segment 0: (0,0,1) (1,2,0) (3,2,0) (4,0,1); segment 1: (4,0,1) (6,-4,1) (8,-2,2) (8,4,0).
BezierComplex ThreePoints() {
    BezierComplex path;
    path.points = {{0, 0, 1}, {4, 0, 1}, {8, 4, 0}};
    // The first incoming and the last outgoing handle belong to no segment. Their values of -9 and
    // 9 lie far off the path, so using one by mistake would show at once.
    path.inHandles = {{-9, -9, -9}, {3, 2, 0}, {8, -2, 2}};
    path.outHandles = {{1, 2, 0}, {6, -4, 1}, {9, 9, 9}};
    return path;
}

}  // namespace

TEST(BezierComplexTest, PointsAtEndsAndInsideSegmentsMatchTheCubic) {
    BezierComplex path = ThreePoints();
    struct Case {
        float t;
        Vector3 expected;
    };
    // Midpoints: (p0 + 3 c0 + 3 c1 + p1) / 8; quarter: (27 p0 + 27 c0 + 9 c1 + p1) / 64.
    const Case cases[] = {
        {0.0f, {0, 0, 1}},          {0.125f, {0.90625f, 1.125f, 0.4375f}}, {0.25f, {2, 1.5f, 0.25f}},
        {0.5f, {4, 0, 1}},          {0.75f, {6.75f, -1.75f, 1.25f}},       {1.0f, {8, 4, 0}},
    };
    // With two segments, t = 0.125 is a quarter of segment 0, so x is (27 x 0 + 27 x 1 + 9 x 3 +
    // 4) / 64 = 58 / 64 = 0.90625. At t = 0.75 the middle of segment 1 gives x = (4 + 18 + 24 + 8)
    // / 8 = 6.75.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectClose(path.GetPoint(c.t), c.expected);
    }
}

TEST(BezierComplexTest, EveryPointIsHitExactlyWhereTheSegmentFractionIsZero) {
    BezierComplex path;
    const int n = 23;
    for (int i = 0; i < n; ++i) {
        // Most of these coordinates have no exact binary form and the handles lie far away, so a
        // result blended from several terms would be unlikely to equal the stored point bit for
        // bit.
        path.points.push_back({0.1f * i + 0.37f, std::sin(0.7f * i) * 3.3f, 1.0f / (i + 3)});
        path.inHandles.push_back({-5.5f * i, 17.1f, -3.3f});
        path.outHandles.push_back({7.7f, -13.9f * i, 2.2f});
    }
    int checked = 0;
    for (int i = 0; i < n; ++i) {
        // The quotient and the product with the reciprocal can differ in the last bit, and callers
        // may compute t either way.
        for (float t : {static_cast<float>(i) / (n - 1), static_cast<float>(i) * (1.0f / (n - 1))}) {
            // Skips a t that does not scale back to exactly i: it lies slightly inside a segment,
            // where the cubic is evaluated and equality can't be asked for.
            if (static_cast<float>(n - 1) * t != static_cast<float>(i)) continue;
            SCOPED_TRACE(i);
            ExpectExact(path.GetPoint(t), path.points[i]);
            ++checked;
        }
    }
    EXPECT_GE(checked, n) << "every point reached by at least one spelling of its t";
}

TEST(BezierComplexTest, OutsideTheRangeOrTooShortGivesZero) {
    BezierComplex path = ThreePoints();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN makes every ordered comparison false, so a range check written as t < 0 or t > 1 would
    // let it through.
    for (float t : {1.0001f, -0.0001f, nan, inf, -inf}) {
        SCOPED_TRACE(t);
        ExpectExact(path.GetPoint(t), Vector3::zero);
        ExpectExact(path.GetTangent(t), Vector3::zero);
    }

    // A single point makes no segment, so even t = 0 gives zero and not that point.
    BezierComplex one;
    one.InsertPoint(0, {1, 2, 3}, {0, 0, 0}, {5, 5, 5});
    for (const BezierComplex& shortPath : {one, BezierComplex()}) {
        for (float t : {0.0f, 0.5f, 1.0f}) {
            ExpectExact(shortPath.GetPoint(t), Vector3::zero);
            ExpectExact(shortPath.GetTangent(t), Vector3::zero);
        }
        EXPECT_EQ(shortPath.SegmentCount(), 0);
        EXPECT_FALSE(shortPath.GetControlPoints().has_value());
    }
}

TEST(BezierComplexTest, StraightSegmentWhenControlPointsEqualTheEnds) {
    BezierComplex path;
    path.points = {{1, 1, 0}, {5, 9, 0}};
    // Handles on the ends keep the curve on the line y - 1 = 2 (x - 1) but not at an even pace: at
    // t = 0.1 the share of the way is 3t² - 2t³ = 0.028, so x is 1.112 and not 1.4. Hence the test
    // compares y with x and not with t.
    path.inHandles = path.points;
    path.outHandles = path.points;
    for (float t : {0.1f, 0.3f, 0.5f, 0.9f}) {
        Vector3 p = path.GetPoint(t);
        EXPECT_NEAR(p.y - 1.0f, 2.0f * (p.x - 1.0f), 1e-5f) << t;
        EXPECT_GT(p.x, 1.0f);
        EXPECT_LT(p.x, 5.0f);
    }
}

// The two kinds of tangent differ in length. At a point it is the plain handle difference, a third
// of the derivative there: {1, 2} against {3, 6} at the start of segment 0. Code that needs a
// steady speed must not mix them.
TEST(BezierComplexTest, TangentsAtPointsAreHandleDifferencesAndInsideAreDerivatives) {
    BezierComplex path = ThreePoints();
    ExpectExact(path.GetTangent(0.0f), {1, 2, -1});  // outHandles[0] - points[0]
    // An inner point answers with its outgoing handle; the incoming side would give {1, -2, 1}.
    ExpectExact(path.GetTangent(0.5f), {2, -4, 0});  // outHandles[1] - points[1]
    // The last point starts no segment, so its incoming handle is used.
    ExpectExact(path.GetTangent(1.0f), {0, 6, -2});  // points[2] - inHandles[2]
    // 3/4 (c0 - p0) + 3/2 (c1 - c0) + 3/4 (p1 - c1) at u = 0.5 of segment 0.
    ExpectClose(path.GetTangent(0.25f), {4.5f, 0, 0});
    ExpectClose(BezierComplex::CubicDerivative(0.0f, {0, 0}, {1, 2}, {3, 2}, {4, 0}), {3, 6, 0});
    ExpectClose(BezierComplex::CubicDerivative(1.0f, {0, 0}, {1, 2}, {3, 2}, {4, 0}), {3, -6, 0});
}

TEST(BezierComplexTest, SegmentOfTAndItsFraction) {
    BezierComplex path = ThreePoints();
    struct Case {
        float t;
        int segment;
        float within;
    };
    // GetSegment takes t by reference and leaves the fraction within the segment in it: 0.75 x 2 =
    // 1.5 becomes segment 1 and 0.5. An inner point counts as the start of the next segment, but t
    // = 1 stays in the last one with fraction 1, as there is no segment 2.
    const Case cases[] = {{0.0f, 0, 0.0f}, {0.25f, 0, 0.5f}, {0.5f, 1, 0.0f}, {0.75f, 1, 0.5f}, {1.0f, 1, 1.0f}};
    for (const Case& c : cases) {
        float t = c.t;
        EXPECT_EQ(path.GetSegment(t), c.segment) << c.t;
        EXPECT_EQ(t, c.within) << c.t;
    }
    for (float t : {-0.5f, 1.5f, std::numeric_limits<float>::quiet_NaN()}) {
        // The call may write to its argument, so a copy keeps t intact for the failure message.
        float bad = t;
        EXPECT_THROW(path.GetSegment(bad), std::out_of_range) << t;
    }
    float t = 0.0f;
    // An empty path has no segment to name, so even t = 0 throws.
    EXPECT_THROW(BezierComplex().GetSegment(t), std::out_of_range);
}

TEST(BezierComplexTest, ControlPointsRowsAreEndsThenHandles) {
    BezierComplex path = ThreePoints();
    auto rows = path.GetControlPoints();
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(path.SegmentCount(), 2);
    // The columns are start, end, outgoing handle of the start and incoming handle of the end,
    // which is not the order in which the curve meets them.
    const Vector3 expected[2][4] = {{{0, 0, 1}, {4, 0, 1}, {1, 2, 0}, {3, 2, 0}},
                                    {{4, 0, 1}, {8, 4, 0}, {6, -4, 1}, {8, -2, 2}}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column) ExpectExact((*rows)[row][column], expected[row][column]);
}

TEST(BezierComplexTest, BadIndicesLogTheirMessageThrowAndLeaveThePath) {
    // One bad call with its exact message. The calls are plain function pointers, which lambdas
    // without captures convert to.
    struct Case {
        const char* name;
        bool emptyPath;
        void (*call)(BezierComplex&);
        const char* message;
    };
    // Inserting accepts one index more than the other calls, since an index equal to the size
    // appends: 0 to 3 for three points against 0 to 2. On an empty path the upper bound becomes
    // -1, so no index fits.
    const Case cases[] = {
        {"insert past end", false, [](BezierComplex& p) { p.InsertPoint(4, {}, {}, {}); },
         "InsertPoint: the index must be from 0 to 3, but it is 4"},
        {"insert negative", false, [](BezierComplex& p) { p.InsertPoint(-1, {}, {}, {}); },
         "InsertPoint: the index must be from 0 to 3, but it is -1"},
        {"remove from empty", true, [](BezierComplex& p) { p.RemovePoint(0); },
         "RemovePoint: the index must be from 0 to -1, but it is 0"},
        {"remove past end", false, [](BezierComplex& p) { p.RemovePoint(3); },
         "RemovePoint: the index must be from 0 to 2, but it is 3"},
        {"move past end", false, [](BezierComplex& p) { p.MovePoint(3, {1, 1, 1}); },
         "MovePoint: the index must be from 0 to 2, but it is 3"},
        {"handle negative", false, [](BezierComplex& p) { p.SetHandle(-1, true, {1, 1, 1}); },
         "SetHandle: the index must be from 0 to 2, but it is -1"},
    };
    // The errors are expected, so they are kept off the console and read from the capture instead;
    // output is switched on again after the loop.
    engine::Debug::SetStderrEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BezierComplex path = c.emptyPath ? BezierComplex() : ThreePoints();
        const BezierComplex before = path;
        // A new capture for each case lets the count of exactly one error refer to that case
        // alone.
        LogCapture log;
        EXPECT_THROW(c.call(path), std::out_of_range);
        EXPECT_TRUE(log.Contains(LogType::Error, c.message));
        EXPECT_EQ(log.Count(LogType::Error), 1);
        EXPECT_EQ(path.points, before.points);
        EXPECT_EQ(path.inHandles, before.inHandles);
        EXPECT_EQ(path.outHandles, before.outHandles);
    }
    engine::Debug::SetStderrEnabled(true);
}

TEST(BezierComplexTest, InsertAppendsPrependsAndShiftsAllThreeArrays) {
    BezierComplex path;
    // The y values mark the array: 0 for points, 1 for incoming and 2 for outgoing handles. A
    // value put in the wrong array would show in the checks below.
    path.InsertPoint(0, {2, 0, 0}, {2, 1, 0}, {2, 2, 0});
    path.InsertPoint(1, {4, 0, 0}, {4, 1, 0}, {4, 2, 0});  // index n appends
    path.InsertPoint(0, {0, 0, 0}, {0, 1, 0}, {0, 2, 0});  // index 0 prepends
    // The x values have gone from 2 to 2, 4 and then 0, 2, 4; this insert moves 4 up and makes 0,
    // 2, 3, 4.
    path.InsertPoint(2, {3, 0, 0}, {3, 1, 0}, {3, 2, 0});
    const float xs[] = {0, 2, 3, 4};
    ASSERT_EQ(path.points.size(), 4u);
    ASSERT_TRUE(path.IsConsistent());
    for (int i = 0; i < 4; ++i) {
        ExpectExact(path.points[i], {xs[i], 0, 0});
        ExpectExact(path.inHandles[i], {xs[i], 1, 0});
        ExpectExact(path.outHandles[i], {xs[i], 2, 0});
    }
    // Takes out x = 2, so 3 moves down to index 1 in all three arrays.
    path.RemovePoint(1);
    ASSERT_EQ(path.points.size(), 3u);
    ASSERT_TRUE(path.IsConsistent());
    ExpectExact(path.points[1], {3, 0, 0});
    ExpectExact(path.inHandles[1], {3, 1, 0});
    ExpectExact(path.outHandles[1], {3, 2, 0});
    path.Clear();
    EXPECT_TRUE(path.points.empty() && path.inHandles.empty() && path.outHandles.empty());
}

TEST(BezierComplexTest, MovedPointKeepsHandleOffsetsAndSetHandleTouchesOnlyOne) {
    BezierComplex path = ThreePoints();
    // Point 1 moves from (4, 0, 1) by (1, 1, 1), and both its handles move by the same amount: (3,
    // 2, 0) becomes (4, 3, 1).
    path.MovePoint(1, {5, 1, 2});
    ExpectExact(path.GetPoint(0.5f), {5, 1, 2});
    ExpectExact(path.inHandles[1], {4, 3, 1});
    ExpectExact(path.outHandles[1], {7, -3, 2});

    // The flag picks the handle: true for the incoming one, false for the outgoing one.
    path.SetHandle(2, true, {0, 0, 0});
    path.SetHandle(0, false, {1, 1, 1});
    ExpectExact(path.inHandles[2], {0, 0, 0});
    ExpectExact(path.outHandles[2], {9, 9, 9});
    ExpectExact(path.outHandles[0], {1, 1, 1});
    ExpectExact(path.inHandles[0], {-9, -9, -9});
    ExpectExact(path.points[2], {8, 4, 0});
}

TEST(BezierComplexTest, UnequalArraysCountAsAnEmptyPath) {
    BezierComplex path = ThreePoints();
    // Leaves three points and three incoming handles but two outgoing ones.
    path.outHandles.pop_back();
    EXPECT_FALSE(path.IsConsistent());
    EXPECT_EQ(path.SegmentCount(), 0);
    ExpectExact(path.GetPoint(1.0f), Vector3::zero);
    ExpectExact(path.GetTangent(0.75f), Vector3::zero);
    EXPECT_FALSE(path.GetControlPoints().has_value());
    engine::Debug::SetStderrEnabled(false);
    // Index 2 still exists among the points, but the arrays disagree, so the path counts as empty
    // and no index is valid.
    EXPECT_THROW(path.MovePoint(2, {}), std::out_of_range);
    engine::Debug::SetStderrEnabled(true);
}
