/*
 * Exercises the static queries of Physics2D (points, circles, boxes, rays and lines) and the
 * mapping between layer names, numbers and masks. The fixture's wall and pickup sit on separate
 * named layers, one solid and one a trigger, so a mask or a setting can pick out either. None of
 * these tests steps the world: each query has to reflect the colliders, transforms and settings as
 * they stand at the call.
 */
#include "engine/physics/layer_mask.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

using namespace engine;
using test::Make;

namespace {

using Hits = std::vector<Collider2D*>;

// A wall box at the origin on layer 8 and a trigger circle at (3, 0) on layer 9.
class PhysicsQueryTest : public test::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        world.layers[8] = "Wall";
        world.layers[9] = "Pickup";
        // The wall has to be made before the pickup, since an overlap query with a single result
        // is expected to return the earlier made of two.
        wall = Make("wall", {0, 0});
        wall->gameObject()->layer = 8;
        pickup = Make<CircleCollider2D>("pickup", {3, 0}, std::nullopt, true);
        pickup->gameObject()->layer = 9;
    }

    BoxCollider2D* wall = nullptr;
    CircleCollider2D* pickup = nullptr;
};

}  // namespace

TEST_F(PhysicsQueryTest, PointAndCircleTestsHonourTheLayerMask) {
    const int walls = LayerMask::GetMask({"Wall"});
    const int pickups = LayerMask::GetMask({"Pickup"});
    EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0.4f}), wall);
    EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0.4f}, pickups), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0.6f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3.2f, 0}), pickup) << "triggers are hit";
    // The wall's edge at x = 0.5 is 1.0 from this centre, so a radius of 0.8 falls short and 1.2
    // reaches it.
    EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 0}, 0.8f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 0}, 1.2f), wall) << "the earliest made of the two";
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 1.2f), (Hits{wall, pickup}));
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 1.2f, walls | pickups), (Hits{wall, pickup}));
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 1.2f, pickups), Hits{pickup});
    EXPECT_EQ(Physics2D::OverlapBox({1.5f, 0}, {2.2f, 0.2f}, 0), wall);
    EXPECT_EQ(Physics2D::OverlapBox({1.5f, 2}, {2.2f, 0.2f}, 0), nullptr);
    // Turned by 90 degrees the box is 0.2 wide around x = 1.5 and misses the wall; the next one,
    // around x = 0, spans y from -0.1 to 4.1 and meets it.
    EXPECT_EQ(Physics2D::OverlapBox({1.5f, 2}, {2.2f, 0.2f}, 90), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({0, 2}, {4.2f, 0.2f}, 90), wall) << "stood upright it reaches down";

    physics().settings.queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::OverlapPoint({3.2f, 0}), nullptr);
}

TEST_F(PhysicsQueryTest, DisabledCollidersAndInactiveObjectsAreNotFound) {
    auto* hidden = Make("hidden", {0, 5});
    hidden->gameObject()->SetActive(false);
    auto* off = Make("off", {0, -5});
    off->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 5}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, -5}), nullptr);
    hidden->gameObject()->SetActive(true);
    off->SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 5}), hidden);
    EXPECT_EQ(Physics2D::OverlapPoint({0, -5}), off);
}

TEST_F(PhysicsQueryTest, AQuerySeesWhereAScriptJustMovedACollider) {
    wall->transform()->SetPosition({10, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), wall);
    // Scaled by 4 the unit box covers x from 8 to 12; with a size of 0.5 it covers only 9 to 11,
    // so 11.8 drops out.
    wall->transform()->SetLocalScale({4, 1, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({11.8f, 0}), wall);
    wall->SetSize({0.5f, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({11.8f, 0}), nullptr);
}

TEST_F(PhysicsQueryTest, RaysFindTheNearestHitInTheMask) {
    RaycastHit2D hit = Physics2D::Raycast({-5, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 10, LayerMask::GetMask({"Pickup"})).collider, pickup);
    // A ray of length 4 ends at x = -1, half a unit before the wall. A zero direction, like a line
    // whose ends coincide, is expected to give no hit.
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 4));
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {0, 0}));
    EXPECT_FALSE(Physics2D::Linecast({-5, 0}, {-1, 0}));
    EXPECT_EQ(Physics2D::Linecast({5, 0}, {-5, 0}).collider, pickup) << "from the other side the pickup is nearer";
    EXPECT_FALSE(Physics2D::Linecast({1, 1}, {1, 1}));
}

TEST_F(PhysicsQueryTest, LayerNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Wall"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not matched by an empty name";
    EXPECT_EQ(LayerMask::LayerToName(9), "Pickup");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::GetMask({"Wall", "Pickup", "Nowhere"}), (1 << 8) | (1 << 9));
    world.layers[31] = "Top";
    // Bit 31 is the sign bit of an int, so the value is shifted as unsigned and then converted;
    // the mask comes out negative.
    EXPECT_EQ(LayerMask::GetMask({"Top"}), int(1u << 31));
    LayerMask mask = LayerMask::GetMask({"Wall"});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, mask), wall) << "a LayerMask passes as its int bits";
}
