/*
 * Checks the scalar helpers, vectors, quaternions, matrices, colours and boxes of the engine's
 * math library, mostly through tables of inputs and results worked by hand. Other tests compare
 * two routes to one result, such as a matrix against its quaternion or the Euler angles against a
 * slower general formula. The tests share no state, only three helpers that compare within a
 * tolerance and print both sides or the difference on failure. Together they fix the conventions
 * callers rely on: angles in degrees, Euler turns in the order Z, X, Y, and matrices stored by
 * column.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>
#include <stdexcept>

#include "engine/core/math.hpp"

using namespace engine;

namespace {

// Measures the straight distance between the points, not each component by itself. A NaN component
// makes the comparison false and so fails.
testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    if (Vector3::Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Compares by the angle between the two, so a quaternion and its negation, which turn vectors
// alike, count as the same.
testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float toleranceDegrees = 1e-3f) {
    float angle = Quaternion::Angle(actual, expected);
    if (angle <= toleranceDegrees) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// Walks the rows and stops at the first element out of tolerance, so a failure names one element
// even if several differ.
testing::AssertionResult NearMatrix(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-5f) {
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if (std::fabs(actual(row, col) - expected(row, col)) > tolerance)
                return testing::AssertionFailure() << "element (" << row << ", " << col << ") is " << actual(row, col)
                                                   << ", expected " << expected(row, col);
    return testing::AssertionSuccess();
}

}  // namespace

// ---- Mathf ----

TEST(MathfTest, RoundSendsHalvesToTheEvenNeighbour) {
    // A half goes to the even side: 0.5 gives 0, 1.5 and 2.5 both give 2. For -0.5 a result of
    // -0.0 passes too, as it compares equal to 0.
    struct Case { float in, out; };
    const Case cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
                          {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {-2.4f, -2}, {7.0f, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
    // Floor goes down and not towards zero: a plain cast of -0.5 to int would give 0, not -1.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
}

TEST(MathfTest, ApproximatelyScalesWithMagnitudeAndHasAFloorNearZero) {
    // The allowed gap grows with the values: at 1e6 a difference of 0.5 passes and 2 fails, while
    // at 1 a difference of 0.00001 already fails. Next to zero a purely relative gap would shrink
    // to nothing, so a small fixed one takes over: 1e-44 passes and 1e-40 does not.
    struct Case { float a, b; bool same; };
    const Case cases[] = {
        {1.0f, 1.0f, true},          {1.0f, 1.0000001f, true},  {1.0f, 1.00001f, false},
        {1e6f, 1e6f + 0.5f, true},   {1e6f, 1e6f + 2.0f, false}, {-1.0f, -1.0000001f, true},
        {0.0f, 0.0f, true},          {0.0f, 1e-44f, true},      {0.0f, 1e-40f, false},
        {0.1f + 0.2f, 0.3f, true},   {1.0f, -1.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

TEST(MathfTest, AngleHelpersWrapAcross360) {
    // The blend follows the short way and does not wrap its result. From 350 to 10 the way is +20,
    // so half of it gives 360 and not 0; from 720 to 30 it is +30, which gives 750. The fraction
    // is clamped, so 2 stops at the target.
    struct Case { float a, b, t, expected; };
    const Case lerps[] = {{350, 10, 0.5f, 360}, {10, 350, 0.5f, 0},   {0, 270, 0.5f, -45},
                          {0, 90, 2.0f, 90},    {-170, 170, 0.5f, -180}, {720, 30, 1.0f, 750}};
    for (const Case& c : lerps) EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.t), c.expected, 1e-4f) << c.a << "->" << c.b;

    // Differences lie above -180 and up to 180 inclusive, so both half turns report +180. From 0
    // to 190 the short way is -170.
    struct Delta { float current, target, expected; };
    const Delta deltas[] = {{0, 190, -170}, {10, 350, -20}, {350, 10, 20},  {0, 180, 180},
                            {0, -180, 180}, {1080, 90, 90}, {-720, -1, -1}, {45, 45, 0}};
    for (const Delta& d : deltas)
        EXPECT_NEAR(Mathf::DeltaAngle(d.current, d.target), d.expected, 1e-4f) << d.current << "->" << d.target;

    // A step smaller than the gap keeps the unwrapped scale, 350 + 5 = 355. A step of 50 exceeds
    // the gap of 20 and yields the target as it was passed, 10 and not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5, 1e-4f);
}

TEST(MathfTest, RepeatAndPingPongTables) {
    struct Case { float t, length, expected; };
    // Results stay from 0 up to but not including the length, for negative input too: -10 in 360
    // gives 350, where fmod would give -10.
    const Case repeats[] = {{370, 360, 10}, {-10, 360, 350}, {720, 360, 0}, {3.5f, 1, 0.5f}, {-0.25f, 1, 0.75f},
                            {0, 5, 0}};
    for (const Case& c : repeats) EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.expected, 1e-4f) << c.t;
    // The value climbs to the length and comes back, with a period of twice the length. For length
    // 2, 3 is one past the top and gives 1; -1 falls at 3 in the period and also gives 1.
    const Case pingPongs[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {5, 2, 1}, {-1, 2, 1},
                              {0.5f, 1, 0.5f}, {1.5f, 1, 0.5f}};
    for (const Case& c : pingPongs) EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.expected, 1e-4f) << c.t;
}

TEST(MathfTest, InterpolationClampsWhereItShould) {
    EXPECT_EQ(Mathf::Lerp(10, 20, 1.5f), 20);
    EXPECT_EQ(Mathf::Lerp(10, 20, -1), 10);
    EXPECT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    // An empty range would divide 0 by 0; it yields 0 instead.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
    EXPECT_LT(Mathf::SmoothStep(0, 10, 0.1f), 1.0f);  // eases in, so it lags a straight lerp
    // The step is given without a sign and takes its direction from the target. One that is too
    // long lands on the target exactly.
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 30), 10);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.5f, -1.0f, 1.0f), -1.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
}

TEST(MathfTest, SignMinMaxAndPowersOfTwo) {
    // Zero counts as positive, so the result is never 0 here.
    EXPECT_EQ(Mathf::Sign(0), 1);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1);
    EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 7.5f, 2.0f}), 7.5f);
    EXPECT_EQ(Mathf::Min({3, -1, 7, 2}), -1);
    // An empty list has no largest element and yields 0.
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);

    // A tie goes to the larger power: 3 lies midway between 2 and 4 and gives 4, 6 gives 8. Zero
    // and negative values give 1. The largest int gives 1 << 30, since the next power does not fit
    // in an int.
    struct Case { int value; bool power; int closest; };
    const Case cases[] = {{0, false, 1},   {1, true, 1},    {2, true, 2},    {3, false, 4},          {5, false, 4},
                          {6, false, 8},   {7, false, 8},   {19, false, 16}, {64, true, 64},         {-8, false, 1},
                          {1 << 30, true, 1 << 30},         {0x7FFFFFFF, false, 1 << 30}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.power) << c.value;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    }
}

TEST(MathfTest, SmoothDampSettlesWithoutOvershootAndIgnoresAZeroStep) {
    // The velocity is passed by reference and carries the motion from one call to the next, so
    // each moving value needs its own.
    float position = 0.0f, velocity = 0.0f;
    float highest = 0.0f;
    // 600 frames of 1/60 s make ten seconds, long against the smoothing time of 0.3 s, so the
    // value must have settled.
    for (int frame = 0; frame < 600; ++frame) {
        position = Mathf::SmoothDamp(position, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        highest = Mathf::Max(highest, position);
    }
    EXPECT_NEAR(position, 10.0f, 1e-3f);
    EXPECT_LE(highest, 10.0f);

    float capped = 0.0f, cappedVelocity = 0.0f;
    // At a top speed of 5 a step of 0.1 s may cover at most 0.5, however far away the target is.
    capped = Mathf::SmoothDamp(capped, 1000.0f, cappedVelocity, 0.1f, 5.0f, 0.1f);
    EXPECT_LE(capped, 5.0f * 0.1f + 1e-4f);

    float still = 3.0f, stillVelocity = 0.0f;
    // With a step of zero length, a velocity worked out as distance over time would be 0 / 0.
    EXPECT_EQ(Mathf::SmoothDamp(still, 3.0f, stillVelocity, 0.3f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_FALSE(std::isnan(stillVelocity));
}

// ---- Vectors ----

TEST(VectorTest, TinyVectorsNormaliseToZeroNotNaN) {
    // Very short vectors become zero because dividing by their length would blow up rounding
    // noise. The limit lies between the lengths 1e-4, which still gives a unit vector, and about
    // 1.7e-6, which does not.
    struct Case { Vector3 in, out; };
    const Case cases[] = {{{0, 0, 0}, {0, 0, 0}},          {{1e-6f, 0, 0}, {0, 0, 0}}, {{1e-6f, -1e-6f, 1e-6f}, {0, 0, 0}},
                          {{3, 4, 0}, {0.6f, 0.8f, 0}},    {{0, 0, -7}, {0, 0, -1}},   {{1e-4f, 0, 0}, {1, 0, 0}}};
    for (const Case& c : cases) {
        Vector3 n = c.in.normalized();
        EXPECT_FALSE(std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z));
        EXPECT_TRUE(Near(n, c.out));
        Vector3 inPlace = c.in;
        inPlace.Normalize();
        EXPECT_TRUE(Near(inPlace, c.out));
        // Dropping z turns (0, 0, -7) into a zero vector, so only the absence of NaN is checked
        // here, not the value.
        Vector2 n2 = Vector2(c.in.x, c.in.y).normalized();
        EXPECT_FALSE(std::isnan(n2.x) || std::isnan(n2.y));
        Vector4 n4 = Vector4(c.in).normalized();
        EXPECT_FALSE(std::isnan(n4.x) || std::isnan(n4.w));
    }
    EXPECT_EQ(Vector2(1e-7f, 1e-7f).normalized(), Vector2::zero);
    EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).normalized(), Vector4::zero);
}

TEST(VectorTest, EqualityToleratesRoundingButNotRealDifferences) {
    // The limit lies between offsets of 5e-6 and 2e-5. Since the operators forgive small errors,
    // tests that need an exact component compare the floats themselves.
    struct Case { float offset; bool equal; };
    const Case cases[] = {{0.0f, true}, {1e-6f, true}, {5e-6f, true}, {2e-5f, false}, {1e-3f, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Vector3(1, 2, 3) == Vector3(1 + c.offset, 2, 3), c.equal) << c.offset;
        EXPECT_EQ(Vector3(1, 2, 3) != Vector3(1, 2, 3 - c.offset), !c.equal) << c.offset;
        EXPECT_EQ(Vector2(1, 2) == Vector2(1, 2 + c.offset), c.equal) << c.offset;
        EXPECT_EQ(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4 + c.offset), c.equal) << c.offset;
    }
}

TEST(VectorTest, AnglesAreUnsignedDegrees) {
    // Length has no influence, so right against five times right is 0 degrees. A zero vector has
    // no direction and reports 0 rather than NaN.
    struct Case { Vector3 from, to; float degrees; };
    const Case cases[] = {{Vector3::right, Vector3::up, 90},       {Vector3::right, Vector3::left, 180},
                          {Vector3::right, Vector3::right * 5, 0}, {Vector3::zero, Vector3::up, 0},
                          {{1, 1, 0}, Vector3::right, 45},         {Vector3::up, {0, -1, 1}, 135}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, 1e-3f);
        EXPECT_NEAR(Vector3::Angle(c.to, c.from), c.degrees, 1e-3f);
    }
    // The second vector lies clockwise from the first, yet the result is +90.
    EXPECT_NEAR(Vector2::Angle(Vector2(1, 0), Vector2(0, -1)), 90, 1e-3f);
}

TEST(VectorTest, ProductsProjectionsAndReflection) {
    // The axes follow x cross y = z, and swapping the factors flips the sign.
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up, Vector3::right), Vector3::back));
    EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12);
    // Takes away twice the part along the normal: the dot product is -1, so (1, -1, 0) gains 2 in
    // y and becomes (1, 1, 0).
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0}));
    // The vector projected onto need not have unit length: dot 2 over squared length 4 gives 0.5,
    // and 0.5 times (2, 0, 0) is (1, 0, 0). A zero vector would divide by zero and gives zero
    // instead.
    EXPECT_TRUE(Near(Vector3::Project({1, 1, 0}, {2, 0, 0}), {1, 0, 0}));
    EXPECT_TRUE(Near(Vector3::Project({1, 1, 0}, Vector3::zero), Vector3::zero));
    EXPECT_TRUE(Near(Vector3::Scale({1, 2, 3}, {2, 3, 4}), {2, 6, 12}));
    EXPECT_TRUE(Near(Vector3::Min({1, 5, -2}, {3, 0, -1}), {1, 0, -2}));
    EXPECT_TRUE(Near(Vector3::Max({1, 5, -2}, {3, 0, -1}), {3, 5, -1}));
    EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5);
    EXPECT_TRUE(Vector2::Reflect({1, -1}, Vector2::up) == Vector2(1, 1));
}

TEST(VectorTest, LerpMoveTowardsAndClampMagnitude) {
    EXPECT_TRUE(Near(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2), {10, 0, 0}));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 2), {20, 0, 0}));
    EXPECT_TRUE(Vector2::Lerp({0, 0}, {4, 8}, 0.25f) == Vector2(1, 2));
    EXPECT_TRUE(Vector2::Lerp({0, 0}, {4, 8}, -1) == Vector2(0, 0));

    // The distance is 5, so a step of 1 covers a fifth of (3, 4, 0). A step of 10 reaches past the
    // target and stops on it.
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 1), {0.6f, 0.8f, 0}));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 10), {3, 4, 0}));
    EXPECT_TRUE(Vector2::MoveTowards({0, 0}, {0, 2}, 0.5f) == Vector2(0, 0.5f));
    // Length 5 is cut to 2.5 by halving each component, which keeps the direction. The next vector
    // has length 0.5 and stays as it is.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0.3f, 0.4f, 0}, 2.5f), {0.3f, 0.4f, 0}));
}

TEST(VectorTest, ConversionsDropOrZeroTheMissingComponents) {
    // These conversions are implicit: going up fills z or w with 0, and going down drops the extra
    // components without notice.
    Vector3 fromTwo = Vector2(1, 2);
    EXPECT_EQ(fromTwo.z, 0.0f);
    Vector2 fromThree = Vector3(1, 2, 3);
    EXPECT_TRUE(fromThree == Vector2(1, 2));
    Vector4 fromThreeToFour = Vector3(1, 2, 3);
    EXPECT_EQ(fromThreeToFour.w, 0.0f);
    Vector3 fromFour = Vector4(1, 2, 3, 4);
    EXPECT_TRUE(Near(fromFour, {1, 2, 3}));
    Vector2 twoFromFour = Vector4(5, 6, 7, 8);
    EXPECT_TRUE(twoFromFour == Vector2(5, 6));
}

TEST(VectorTest, TextShowsOneDecimalPerComponent) {
    // Each component is rounded, not cut: -2.46 prints as -2.5 and 0.26 as 0.3. Digits before the
    // point are not grouped.
    EXPECT_EQ(Vector3(1, -2.46f, 0).ToString(), "(1.0, -2.5, 0.0)");
    EXPECT_EQ(Vector3(12345.67f, 0.04f, 0.26f).ToString(), "(12345.7, 0.0, 0.3)");
}

// ---- Quaternion ----

TEST(QuaternionTest, EulerRoundTripsAndStaysInRange) {
    // The x values crowd around 90 and -90, where y and z turn about the same axis and the angles
    // need another formula. Both sides of that switch must give back the same rotation.
    const float xs[] = {0, 30, -45, 89, 89.9f, 89.99f, 89.9999f, 90, -90, 90.01f, 135, 180, 270, -89.99f, 360, -720};
    const float ys[] = {0, 90, 180, 270, -30, 359.9f};
    const float zs[] = {0, 45, 180, -120, 90};
    for (float x : xs)
        for (float y : ys)
            for (float z : zs) {
                Quaternion q = Quaternion::Euler(x, y, z);
                Vector3 e = q.eulerAngles();
                for (float component : {e.x, e.y, e.z}) {
                    // The upper bound is strict: a tiny negative angle plus 360 can round to 360
                    // as a float and has to be reported as 0.
                    EXPECT_GE(component, 0.0f);
                    EXPECT_LT(component, 360.0f);
                }
                // Compares rotations and not angles, because several triples name one turn: (180,
                // 0, 0) comes back as (0, 180, 180).
                EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q)) << x << ", " << y << ", " << z;
            }
}

TEST(QuaternionTest, EulerAnglesReportTheInputAwayFromTheGimbal) {
    // Each angle is brought into 0 to 360, so -10 reads 350 and 400 reads 40. An x beyond 90
    // cannot be reported as such and is expressed through y and z, as in the last case.
    struct Case { Vector3 in, out; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{10, 20, 30}, {10, 20, 30}},      {{-10, -20, -30}, {350, 340, 330}},
        {{0, 270, 0}, {0, 270, 0}},     {{45, 180, 90}, {45, 180, 90}},    {{0, -90, 0}, {0, 270, 0}},
        {{89, 10, 20}, {89, 10, 20}},   {{-60, 400, -400}, {300, 40, 320}}, {{0, 0, 180}, {0, 0, 180}},
        {{180, 0, 0}, {0, 180, 180}},
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        // The wrapped difference treats 359.999 and 0 as neighbours; a plain subtraction would
        // fail there.
        EXPECT_NEAR(Mathf::DeltaAngle(e.x, c.out.x), 0, 2e-3f) << c.in.x << ", " << c.in.y << ", " << c.in.z;
        EXPECT_NEAR(Mathf::DeltaAngle(e.y, c.out.y), 0, 2e-3f) << c.in.x << ", " << c.in.y << ", " << c.in.z;
        EXPECT_NEAR(Mathf::DeltaAngle(e.z, c.out.z), 0, 2e-3f) << c.in.x << ", " << c.in.y << ", " << c.in.z;
    }
}

// Turns about z alone take a shorter way to their angles, and every angle skips the wrap when it is under a
// full turn; they must come out bit for bit as the general formula gives them, signed zeros included.
TEST(QuaternionTest, AnglesComeOutExactlyAsTheGeneralFormulaGivesThem) {
    // Reads the angles from elements of the rotation matrix, in double. With turns in the order Z,
    // X, Y, m12 is -sin x, m02 and m22 are sin y and cos y times cos x, and m10 and m11 are sin z
    // and cos z times cos x. As cos x cancels within each atan2, this holds only while it is not
    // near zero.
    auto general = [](Quaternion q) {
        // The random quaternions below are not of unit length, so they are scaled here first.
        double n = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
        double qx = q.x / n, qy = q.y / n, qz = q.z / n, qw = q.w / n;
        double m02 = 2.0 * (qx * qz + qw * qy), m12 = 2.0 * (qy * qz - qw * qx), m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
        double m10 = 2.0 * (qx * qy + qw * qz), m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
        auto degrees = [](double radians) {
            // Wraps while still in double and narrows afterwards. Narrowing can round up to 360,
            // which the next line turns into 0.
            double d = std::fmod(radians * (180.0 / 3.14159265358979323846), 360.0);
            float f = float(d < 0.0 ? d + 360.0 : d);
            return f >= 360.0f ? 0.0f : f;
        };
        return Vector3(degrees(std::atan2(-m12, std::hypot(m02, m22))), degrees(std::atan2(m02, m22)),
                       degrees(std::atan2(m10, m11)));
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> part(-1, 1);
    // atan2 distinguishes 0.0 from -0.0, and with a negative second argument the sign decides
    // between 180 and -180 degrees. These turns about z put such zeros in different places.
    std::vector<Quaternion> cases = {{0, 0, 0, 1}, {-0.0f, -0.0f, 0, 1}, {0, -0.0f, 1, 0}, {-0.0f, 0, -1, 0},
                                     {0, 0, -0.0f, -1}, {-0.0f, -0.0f, 0.7071068f, -0.7071068f}};
    // The remainders by 2 and 3 run x and y through all four pairs of signed zeros, while z and w
    // are random.
    for (int i = 0; i < 20000; ++i)
        cases.push_back({i % 2 ? -0.0f : 0.0f, i % 3 ? 0.0f : -0.0f, part(random), part(random)});
    // General turns too, away from the gimbal, where another formula holds: every angle goes through the wrap.
    for (int i = 0; i < 20000; ++i) {
        Quaternion q(part(random), part(random), part(random), part(random));
        double n2 = double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w;
        double m12 = 2.0 * (double(q.y) * q.z - double(q.w) * q.x) / n2;
        // m12 is the negated sine of x, so this leaves out turns with x beyond about 87.4 degrees
        // either way, and also quaternions too short to scale well.
        if (n2 > 1e-6 && std::fabs(m12) < 0.999) cases.push_back(q);
    }
    for (const Quaternion& q : cases) {
        // A zero quaternion has no length to divide by, so the general formula gives no reference
        // value.
        if (q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0) continue;
        Vector3 fast = q.eulerAngles(), slow = general(q);
        // Compares the bytes, since == would accept 0.0 for -0.0. The assertion ends the test at
        // the first mismatch instead of printing thousands.
        ASSERT_EQ(std::memcmp(&fast, &slow, sizeof fast), 0)
            << q.x << " " << q.y << " " << q.z << " " << q.w << ": " << fast.ToString() << " vs " << slow.ToString();
    }
}

TEST(QuaternionTest, GimbalPutsTheWholeTurnIntoY) {
    struct Case { Vector3 in; float x, y; };
    // At x = 90 only y - z matters; at x = -90 only y + z.
    const Case cases[] = {{{90, 30, 40}, 90, 350}, {{-90, 30, 40}, 270, 70}, {{90, 0, 0}, 90, 0}, {{270, 100, -20}, 270, 80}};
    for (const Case& c : cases) {
        // For (90, 30, 40), y becomes 30 - 40 = -10, read as 350. An x of 270 is the same as -90,
        // so (270, 100, -20) gives 100 - 20 = 80. In both, z is set to exactly 0.
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_NEAR(e.x, c.x, 1e-3f);
        EXPECT_NEAR(Mathf::DeltaAngle(e.y, c.y), 0, 1e-3f);
        EXPECT_EQ(e.z, 0.0f);
    }
}

TEST(QuaternionTest, RotatesVectorsAsWorkedByHand) {
    struct Case { Quaternion q; Vector3 in, out; };
    // A third of a turn about (1, 1, 1) moves each axis onto the next, so right becomes up. That
    // axis and (0, 0, 5) are not of unit length and must be scaled first; a zero axis gives no
    // turn at all.
    const Case cases[] = {
        {Quaternion::Euler(0, 90, 0), Vector3::forward, Vector3::right},
        {Quaternion::Euler(90, 0, 0), Vector3::forward, Vector3::down},
        {Quaternion::Euler(0, 0, 90), Vector3::right, Vector3::up},
        // Z turns first, then X: right -> up -> forward.
        {Quaternion::Euler(90, 0, 90), Vector3::right, Vector3::forward},
        // Z turns before Y: up -> left -> forward.
        {Quaternion::Euler(0, 90, 90), Vector3::up, Vector3::forward},
        {Quaternion::AngleAxis(90, Vector3::up), Vector3::forward, Vector3::right},
        {Quaternion::AngleAxis(180, Vector3::forward), {1, 2, 3}, {-1, -2, 3}},
        {Quaternion::AngleAxis(120, {1, 1, 1}), Vector3::right, Vector3::up},
        {Quaternion::AngleAxis(-90, {0, 0, 5}), Vector3::up, Vector3::right},
        {Quaternion::AngleAxis(45, Vector3::zero), {1, 2, 3}, {1, 2, 3}},
        {Quaternion::identity, {4, 5, 6}, {4, 5, 6}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(c.q * c.in, c.out));
}

TEST(QuaternionTest, CompositionAppliesTheRightFactorFirst) {
    // The x turn on the right acts before the y turn on the left, the order Euler itself uses, so
    // the product equals Euler(90, 90, 0).
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0), Quaternion::Euler(90, 90, 0)));
    Quaternion a = Quaternion::Euler(20, 40, 60), b = Quaternion::Euler(-35, 10, 170);
    Vector3 v(1, -2, 0.5f);
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::identity));
    EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
}

TEST(QuaternionTest, AngleAxisRoundTrips) {
    // The reported angle is not negative: -70 about up returns as 70 about down. 300 is kept and
    // not shortened to 60 about the opposite axis. No turn has no axis of its own, so right is
    // reported.
    struct Case { float degrees; Vector3 axis; float outDegrees; Vector3 outAxis; };
    const Case cases[] = {{70, Vector3::forward, 70, Vector3::forward}, {-70, Vector3::up, 70, Vector3::down},
                          {0, Vector3::up, 0, Vector3::right},          {180, {0, 3, 0}, 180, Vector3::up},
                          {300, Vector3::right, 300, Vector3::right}};
    for (const Case& c : cases) {
        // No case expects -1, so an output that was never written shows up.
        float degrees = -1;
        Vector3 axis;
        Quaternion::AngleAxis(c.degrees, c.axis).ToAngleAxis(degrees, axis);
        EXPECT_NEAR(degrees, c.outDegrees, 1e-3f) << c.degrees;
        EXPECT_TRUE(Near(axis, c.outAxis)) << c.degrees;
    }
}

TEST(QuaternionTest, AngleBetweenRotations) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 30, 0)), 30, 1e-3f);
    // Such a small turn is hard to measure: the dot product is about 1 - 1e-7, close to the finest
    // step of a float below 1, so a plain arc cosine in float would be too coarse.
    EXPECT_NEAR(Quaternion::Angle(q, q * Quaternion::AngleAxis(0.05f, Vector3::up)), 0.05f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0, 1e-3f);
    // The shorter way counts, so a turn of 270 degrees is only 90 away from none.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 270, 0)), 90, 1e-3f);
}

TEST(QuaternionTest, EqualityUsesTheDotThreshold) {
    EXPECT_TRUE(Quaternion::Euler(0, 0, 0) == Quaternion::identity);
    // A turn of 0.01 degrees leaves the dot product within about 4e-9 of 1 and counts as equal;
    // one degree lowers it by about 4e-5 and does not.
    EXPECT_TRUE(Quaternion::Euler(0, 0.01f, 0) == Quaternion::identity);
    EXPECT_TRUE(Quaternion::Euler(0, 1, 0) != Quaternion::identity);
    // The dot product here is -1. Unlike Angle, equality keeps the sign, so the negated quaternion
    // differs although it turns vectors the same way.
    EXPECT_TRUE(Quaternion(0, 0, 0, -1) != Quaternion::identity);
}

TEST(QuaternionTest, InterpolationTakesTheShortWay) {
    Quaternion quarter = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, quarter, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, quarter, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, quarter, 2), quarter));
    // From 10 to 350 degrees the short way passes through 0; the long way would have its middle at
    // 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f),
                             Quaternion::identity));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f),
                             Quaternion::identity));
    Quaternion blended = Quaternion::Lerp(Quaternion::identity, Quaternion::Euler(30, 60, 90), 0.3f);
    // Blending the components alone would give a quaternion shorter than 1, so this shows that
    // Lerp scales its result back to unit length.
    EXPECT_NEAR(Quaternion::Dot(blended, blended), 1, 1e-5f);
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity, quarter, -1), Quaternion::identity));
}

TEST(QuaternionTest, RotateTowardsStepsByAtMostTheGivenAngle) {
    Quaternion target = Quaternion::Euler(0, 90, 0);
    // 30 of the 90 degrees are covered. A limit of 200 is more than the gap and ends on the
    // target, and with no gap at all the target comes back unchanged.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity, target, 30), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity, target, 200), target));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(target, target, 5), target));
}

TEST(QuaternionTest, LookRotationAndFromToRotation) {
    struct Look { Vector3 forward, up; };
    // In the fifth case forward is parallel to up, so up cannot settle the roll; only the
    // direction of forward is fixed there.
    const Look looks[] = {{Vector3::forward, Vector3::up}, {Vector3::right, Vector3::up}, {Vector3::up, Vector3::back},
                          {{1, 1, 1}, Vector3::up},        {{0, -2, 0}, Vector3::up},   {{-3, 0, -3}, {0, 1, 0.5f}}};
    for (const Look& l : looks) {
        Quaternion q = Quaternion::LookRotation(l.forward, l.up);
        EXPECT_TRUE(Near(q * Vector3::forward, l.forward.normalized()));
        // The rotated up stays in the plane of forward and the wanted up, on its side.
        Vector3 up = q * Vector3::up;
        // The cross product is perpendicular to the plane of both vectors, so a dot product of 0
        // places the rotated up inside that plane.
        EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(l.forward, l.up)), 0, 1e-5f);
        if (Vector3::Cross(l.forward, l.up) != Vector3::zero) {
            EXPECT_GT(Vector3::Dot(up, l.up), 0);
        }
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero) == Quaternion::identity);

    struct FromTo { Vector3 from, to; };
    // For opposite vectors many half turns would do, so the test checks where the vector lands and
    // not which rotation was chosen. Lengths play no part, as (5, 0, 0) shows.
    const FromTo pairs[] = {{Vector3::right, Vector3::up},  {Vector3::forward, Vector3::back}, {Vector3::right, Vector3::left},
                            {Vector3::up, Vector3::down},   {Vector3::right, {5, 0, 0}},      {{1, 2, 3}, {-3, 1, 2}}};
    for (const FromTo& p : pairs)
        EXPECT_TRUE(Near(Quaternion::FromToRotation(p.from, p.to) * p.from.normalized(), p.to.normalized()));
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::zero, Vector3::up) == Quaternion::identity);
}

// ---- Matrix4x4 ----

TEST(Matrix4x4Test, TrsTimesInverseIsIdentity) {
    struct Case { Vector3 position; Vector3 euler; Vector3 scale; };
    // The cases include a mirrored axis, which makes the determinant negative, and strongly uneven
    // scales, where the inverse has large elements.
    const Case cases[] = {{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},       {{1, 2, 3}, {0, 90, 0}, {2, 2, 2}},
                          {{-5, 0.5f, 9}, {30, -60, 170}, {0.5f, 3, 1}}, {{100, -200, 0}, {90, 0, 45}, {-1, 1, 1}},
                          {{0, 0, -10}, {10, 20, 30}, {0.01f, 0.02f, 4}}};
    for (const Case& c : cases) {
        Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        EXPECT_TRUE(NearMatrix(m * m.inverse(), Matrix4x4::identity, 1e-4f));
        EXPECT_TRUE(NearMatrix(m.inverse() * m, Matrix4x4::identity, 1e-4f));
        // Reads from right to left: a point is scaled, then rotated, then moved.
        EXPECT_TRUE(NearMatrix(m, Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(Quaternion::Euler(c.euler)) *
                                      Matrix4x4::Scale(c.scale), 1e-4f));
    }
    // The last row of a projection is not (0, 0, 0, 1), so a shortcut that inverts only rotation,
    // scale and offset would fail here.
    Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
    EXPECT_TRUE(NearMatrix(projection * projection.inverse(), Matrix4x4::identity, 1e-4f));
}

TEST(Matrix4x4Test, TransformsPointsAndVectorsAsWorkedByHand) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Scaling gives (2, 0, 0), the quarter turn about y takes that to (0, 0, -2), and the offset
    // (1, 2, 3) makes it (1, 2, 1). MultiplyVector stops before the offset.
    EXPECT_TRUE(Near(m.MultiplyPoint({1, 0, 0}), {1, 2, 1}));
    EXPECT_TRUE(Near(m.MultiplyPoint3x4({1, 0, 0}), {1, 2, 1}));
    EXPECT_TRUE(Near(m.MultiplyVector({1, 0, 0}), {0, 0, -2}));
    EXPECT_TRUE(Near(m.MultiplyPoint({0, 0, 1}), {3, 2, 3}));
    EXPECT_TRUE(Near(m.inverse().MultiplyPoint({1, 2, 1}), {1, 0, 0}));

    Quaternion q = Quaternion::Euler(15, -70, 110);
    for (Vector3 v : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0.3f, -2, 5)})
        EXPECT_TRUE(Near(Matrix4x4::Rotate(q).MultiplyVector(v), q * v));
}

TEST(Matrix4x4Test, PerspectiveDividesByW) {
    // A field of view of 90 degrees and an aspect of 2 see 1 up and 2 sideways at distance 1,
    // looking down -z. Depth runs from -1 at the near plane to 1 at the far one. For z = -2 the
    // clip depth is 22/9 - 20/9 = 2/9, and dividing by w = 2 gives 1/9.
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 10);
    struct Case { Vector3 in, out; };
    const Case cases[] = {{{0, 0, -1}, {0, 0, -1}}, {{0, 0, -10}, {0, 0, 1}}, {{2, 1, -1}, {1, 1, -1}},
                          {{4, -2, -2}, {1, -1, 1.0f / 9.0f}}};
    for (const Case& c : cases) EXPECT_TRUE(Near(p.MultiplyPoint(c.in), c.out, 1e-4f));
    // Without the divide the far point keeps its clip-space scale.
    EXPECT_TRUE(Near(p.MultiplyPoint3x4({0, 0, -10}), {0, 0, 10 * 11.0f / 9.0f - 20.0f / 9.0f}, 1e-4f));
    Vector4 clip = p * Vector4(0, 0, -10, 1);
    // w holds the distance in front of the camera; the depth of 10 above divided by it gives the 1
    // of the far plane.
    EXPECT_FLOAT_EQ(clip.w, 10);
}

TEST(Matrix4x4Test, OrthoMapsTheBoxOntoClipSpace) {
    Matrix4x4 o = Matrix4x4::Ortho(0, 800, 0, 600, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, -1}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({800, 600, -11}), {1, 1, 1}));
    // x is in the middle and gives 0, y is a quarter up and gives -0.5, and depth 6 lies midway
    // between 1 and 11.
    EXPECT_TRUE(Near(o.MultiplyPoint({400, 150, -6}), {0, -0.5f, 0}));
}

TEST(Matrix4x4Test, ElementsRowsAndColumns) {
    Matrix4x4 m = Matrix4x4::zero;
    // Each element holds its own index, which is column * 4 + row: row 2, column 3 gives 14.
    for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(i);
    EXPECT_EQ(m.m10, 1);  // index runs down the columns
    EXPECT_EQ(m.m01, 4);
    EXPECT_EQ(m(2, 3), 14);
    EXPECT_TRUE(m.GetColumn(1) == Vector4(4, 5, 6, 7));
    EXPECT_TRUE(m.GetRow(1) == Vector4(1, 5, 9, 13));
    Matrix4x4 t = m.transpose();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) EXPECT_EQ(t(row, col), m(col, row));
    m.SetColumn(2, Vector4(-1, -2, -3, -4));
    EXPECT_EQ(m.m32, -4);
    // The new row also overwrites the top of column 2 but leaves its other elements, so m22 keeps
    // the -3 set before.
    m.SetRow(0, Vector4(9, 9, 9, 9));
    EXPECT_EQ(m.m03, 9);
    EXPECT_EQ(m.m22, -3);
    // A bad index throws instead of reaching memory outside the sixteen elements, below the range
    // as well as above.
    EXPECT_THROW(m[16], std::out_of_range);
    EXPECT_THROW(m(0, -1), std::out_of_range);
    EXPECT_THROW(m.GetColumn(4), std::out_of_range);
}

TEST(Matrix4x4Test, DeterminantAndSingularInverse) {
    EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).determinant(), 24);
    EXPECT_FLOAT_EQ(Matrix4x4::Rotate(Quaternion::Euler(10, 20, 30)).determinant(), 1);
    // A scale of 0 flattens y, so the determinant is 0 and no inverse exists. The zero matrix is
    // returned in its place, which callers can test for.
    EXPECT_TRUE(Matrix4x4::Scale({1, 0, 1}).inverse() == Matrix4x4::zero);
    EXPECT_TRUE(Matrix4x4::identity.inverse() == Matrix4x4::identity);
}

// ---- Color, Rect, Bounds ----

TEST(ColorTest, LerpOperatorsAndBytes) {
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3), Color::white);
    // Addition does not clamp and includes alpha, so two opaque colours sum to an alpha of 2.
    EXPECT_EQ(Color::red + Color::green, Color(1, 1, 0, 2));
    EXPECT_EQ(Color::white * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color(0.5f, 1, 1, 1) * Color(0.5f, 0.5f, 0, 1), Color(0.25f, 0.5f, 0, 1));
    EXPECT_EQ(Color::grey, Color::gray);
    EXPECT_NE(Color::clear, Color::black);

    struct Case { float channel; std::uint8_t byte; };
    // Channels are clamped to 0..1 and then rounded to the nearest byte: 0.5 * 255 = 127.5 gives
    // 128, and 0.999 gives 254.7 and so 255.
    const Case cases[] = {{0, 0}, {1, 255}, {2, 255}, {-1, 0}, {0.5f, 128}, {0.2f, 51}, {0.999f, 255}};
    for (const Case& c : cases) EXPECT_EQ(Color32(Color(c.channel, 0, 0, 1)).r, c.byte) << c.channel;
    Color32 bytes(10, 128, 255, 0);
    // Going from bytes to floats and back must not shift a value, which rounding ensures and
    // cutting off might not.
    EXPECT_EQ(Color32(Color(bytes)), bytes);
    EXPECT_FLOAT_EQ(Color(bytes).b, 1.0f);
}

TEST(RectTest, ContainsIncludesMinEdgesOnly) {
    // The arguments are position and size, so x runs from 10 to 40 and y from 20 to 60. Leaving
    // out the far edges means that a point on the border of two adjoining rectangles belongs to
    // just one.
    Rect r(10, 20, 30, 40);
    struct Case { Vector2 point; bool inside; };
    const Case cases[] = {{{10, 20}, true},  {{39.99f, 59.99f}, true}, {{40, 30}, false}, {{20, 60}, false},
                          {{9.99f, 30}, false}, {{25, 40}, true}};
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
    EXPECT_TRUE(r.center() == Vector2(25, 40));
    EXPECT_EQ(r.xMax(), 40);
    EXPECT_EQ(r.yMax(), 60);
    // Takes two corners and not a size: from (1, 2) to (4, 8) is 3 wide and 6 high.
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), Rect(1, 2, 3, 6));
}

TEST(RectTest, OverlapsNeedsSharedArea) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Overlaps(Rect(5, 5, 10, 10)));
    // A rectangle wholly inside the other overlaps too, although no edges cross.
    EXPECT_TRUE(r.Overlaps(Rect(2, 2, 1, 1)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // touching edge
    EXPECT_FALSE(r.Overlaps(Rect(0, -6, 10, 5)));
}

TEST(BoundsTest, ContainsEncapsulatesAndIntersects) {
    // The arguments are the centre and the full size; extents hold half of it.
    Bounds b({0, 0, 0}, {2, 4, 6});
    EXPECT_TRUE(Near(b.extents, {1, 2, 3}));
    EXPECT_TRUE(Near(b.min(), {-1, -2, -3}));
    // The far corner counts as inside, unlike in a Rect.
    EXPECT_TRUE(b.Contains({1, 2, 3}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));

    // Only the side towards the point moves, so x now spans -1 to 5 and the centre shifts to 2.
    b.Encapsulate(Vector3(5, 0, 0));
    EXPECT_TRUE(Near(b.min(), {-1, -2, -3}));
    EXPECT_TRUE(Near(b.max(), {5, 2, 3}));
    // The added box is centred at y = 10 with size 1 and so reaches up to 10.5.
    b.Encapsulate(Bounds({0, 10, 0}, {1, 1, 1}));
    EXPECT_TRUE(Near(b.max(), {5, 10.5f, 3}));

    Bounds unit({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(unit.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching faces
    EXPECT_FALSE(unit.Intersects(Bounds({2.5f, 0, 0}, {2, 2, 2})));
    // The amount is added to the full size, half on each side: the faces move from 1 to 1.5 and
    // now touch the box that begins at 1.5.
    unit.Expand(1);
    EXPECT_TRUE(Near(unit.size(), {3, 3, 3}));
    EXPECT_TRUE(unit.Intersects(Bounds({2.5f, 0, 0}, {2, 2, 2})));
}
