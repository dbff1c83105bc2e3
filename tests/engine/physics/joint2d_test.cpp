/*
 * Tests hinge and spring joints by how the joined bodies move. Most tests hang a small box, the
 * bob, from the world origin with Pendulum, adjust the joint, step the physics and measure
 * position, angle or speed. Tolerances are kept because the solver pulls a joint together over
 * time instead of holding it exactly.
 */
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/spring_joint2d.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

using namespace engine;
using test::Make;

namespace {

class Joint2DTest : public test::PhysicsTest {
protected:
    // A 0.5 m box at (2, 0) that falls under gravity, with a joint of type J anchored at the world origin.
    template <class J>
    J* Pendulum(Vector2 at = {2, 0}) {
        bob = Make("bob", at, RigidbodyType2D::Dynamic);
        bob->SetSize({0.5f, 0.5f});
        test::BodyOf(bob)->SetGravityScale(1);
        auto* joint = bob->gameObject()->AddComponent<J>();
        // An anchor is given in the body's own space. For an unrotated body at (2, 0), the anchor
        // (-2, 0) is the world origin.
        joint->SetAnchor({-at.x, -at.y});
        return joint;
    }
    Vector2 BobAt() const { return test::BodyOf(bob)->position(); }

    BoxCollider2D* bob = nullptr;
};

}  // namespace

TEST_F(Joint2DTest, AHingeHoldsItsBodyAtTheAnchorWhileItSwings) {
    auto* hinge = Pendulum<HingeJoint2D>();
    float lowest = 0;
    for (int i = 0; i < 100; ++i) {
        // Stepping one at a time checks the length throughout the swing, where a check at the end
        // would miss a joint that stretches and recovers.
        Steps(1);
        lowest = std::min(lowest, BobAt().y);
        EXPECT_NEAR(BobAt().magnitude(), 2.0f, 0.02f) << "step " << i;
        Vector3 anchor = bob->transform()->TransformPoint(Vector3(hinge->anchor().x, hinge->anchor().y, 0));
        EXPECT_NEAR(Vector2(anchor.x, anchor.y).magnitude(), 0.0f, 0.02f) << "step " << i;
    }
    EXPECT_LT(lowest, -1.9f) << "it swung down through the bottom";
    // Without a connected body the connected anchor is a world point.
    EXPECT_EQ(hinge->connectedAnchor(), Vector2::zero) << "configured where the anchor was";
}

TEST_F(Joint2DTest, APositiveMotorSpeedTurnsTheBodyClockwise) {
    // The anchor is the body's own centre and gravity is switched off below, so the motor alone
    // turns the box on the spot.
    auto* hinge = Pendulum<HingeJoint2D>({0, 0});
    test::BodyOf(bob)->SetGravityScale(0);
    hinge->SetUseMotor(true);
    hinge->SetMotor({90, 1000});
    Steps(50);
    // 50 steps of 0.02 s are one second, so 90 degrees per second give a quarter turn. Body
    // rotation counts anticlockwise and the joint angle clockwise, hence the opposite signs.
    EXPECT_NEAR(test::BodyOf(bob)->rotation(), -90.0f, 2.0f);
    EXPECT_NEAR(hinge->jointSpeed(), 90.0f, 0.5f);
    EXPECT_NEAR(hinge->jointAngle(), 90.0f, 2.0f);
}

TEST_F(Joint2DTest, HingeLimitsBoundTheJointAngle) {
    auto* hinge = Pendulum<HingeJoint2D>({1, 0});
    // The rod is 2 m long with its centre at x = 1, so its left end lies on the hinge at the
    // origin.
    bob->SetSize({2, 0.2f});  // a rod hinged at its end
    hinge->SetUseLimits(true);
    // Gravity turns the rod clockwise, which is the positive direction of the joint angle, so it
    // falls from 0 towards the limit at 30.
    hinge->SetLimits({0, 30});
    float highest = 0;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        EXPECT_GE(hinge->jointAngle(), -0.5f);
        highest = std::max(highest, hinge->jointAngle());
    }
    EXPECT_LT(highest, 33.0f) << "the solver lets a swing overshoot a little";
    EXPECT_NEAR(hinge->jointAngle(), 30.0f, 0.5f) << "hanging against the upper limit";
}

TEST_F(Joint2DTest, ASpringOfFrequencyZeroIsARod) {
    auto* spring = Pendulum<SpringJoint2D>();
    spring->SetAnchor({0, 0});
    spring->SetConnectedAnchor({0, 1});
    // The body starts sqrt(2 * 2 + 1 * 1), about 2.24 m, from the connected point. The joint must
    // therefore pull it in to 1.5 m as well as hold it there.
    spring->SetDistance(1.5f);
    spring->SetFrequency(0);
    Steps(100);
    EXPECT_NEAR(Vector2::Distance(BobAt(), {0, 1}), 1.5f, 0.02f);
    EXPECT_LT(BobAt().y, 0.0f);
}

TEST_F(Joint2DTest, ASpringHoldsItsBodyNearItsDistance) {
    auto* spring = Pendulum<SpringJoint2D>({0, -1});
    spring->SetAnchor({0, 0});
    spring->SetConnectedAnchor({0, 0});
    spring->SetDistance(1);
    spring->SetFrequency(4);
    spring->SetDampingRatio(1);
    Steps(150);
    // Omega is 2 * pi * 4, about 25.1, so the sag is 9.81 / 632, about 0.016 m. That is more than
    // the tolerance below, so a rigid rod resting at -1 would fail.
    float sag = 9.81f / ((2 * Mathf::PI * 4) * (2 * Mathf::PI * 4));  // g / omega^2
    EXPECT_NEAR(BobAt().y, -1.0f - sag, 0.01f);
    EXPECT_NEAR(test::BodyOf(bob)->velocity().y, 0.0f, 0.01f) << "critically damped, it has settled";
}

TEST_F(Joint2DTest, ADisabledJointHoldsNothingAndHoldsItsAnchorAgainOnceEnabled) {
    auto* hinge = Pendulum<HingeJoint2D>({0, 0});
    hinge->SetEnabled(false);
    Steps(10);
    EXPECT_LT(BobAt().y, -0.1f);
    hinge->SetEnabled(true);
    Steps(10);
    // The joint keeps its first world anchor while disabled. Had it taken a new one on enabling,
    // the body would have stayed where it had fallen to.
    EXPECT_NEAR(BobAt().magnitude(), 0.0f, 0.02f) << "back at the world point it was anchored to";
}

TEST_F(Joint2DTest, TwoBodiesJoinedFallTogetherKeepingTheirAnchorsTogether) {
    auto* hinge = Pendulum<HingeJoint2D>({0, 0});
    auto* partner = Make("partner", {1, 0}, RigidbodyType2D::Dynamic);
    test::BodyOf(partner)->SetGravityScale(1);
    hinge->SetAnchor({0.5f, 0});
    hinge->SetConnectedBody(test::BodyOf(partner));
    // The anchor (0.5, 0) on the bob is the world point (0.5, 0), which lies at -0.5 as seen from
    // the partner at x = 1.
    EXPECT_EQ(hinge->connectedAnchor(), Vector2(-0.5f, 0));
    Steps(30);
    EXPECT_LT(BobAt().y, -1.0f) << "nothing holds the pair up";
    // Each end is turned into world space from its own body, so the gap between them shows how
    // well the joint holds, however the pair has moved or turned.
    Vector3 a = bob->transform()->TransformPoint({0.5f, 0, 0});
    Vector3 b = partner->transform()->TransformPoint({-0.5f, 0, 0});
    EXPECT_NEAR((a - b).magnitude(), 0.0f, 0.02f);
}
