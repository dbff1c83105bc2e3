/*
 * Checks which collision and trigger messages two touching colliders receive, and what a collision
 * tells each side. The tests place colliders with Make, attach a ContactLog to those that should
 * listen, step the physics and read the logs. A log keeps the messages as text in seen and the
 * collision data in collisions, and Folded shortens a run of equal stays to one line ending in
 * dots.
 */
#include "engine/physics/polygon_collider2d.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

using namespace engine;
using test::ContactLog;
using test::Make;

namespace {

using Lines = std::vector<std::string>;

class PhysicsCollisionTest : public test::PhysicsTest {
protected:
    // A 1 m box dropped from 1 m above a wide static ground whose top is at y = 0.
    void DropOnGround() {
        // The centre at -0.5 and the height of 1 put the top at y = 0. The box centre at 1.5 puts
        // its underside at y = 1, so it falls 1 m and lands at sqrt(2 * 9.81 * 1), about 4.4 m/s.
        ground = Make("ground", {0, -0.5f});
        ground->SetSize({10, 1});
        box = Make("box", {0, 1.5f}, RigidbodyType2D::Dynamic);
        test::BodyOf(box)->SetGravityScale(1);
        groundLog = ground->gameObject()->AddComponent<ContactLog>();
        boxLog = box->gameObject()->AddComponent<ContactLog>();
    }

    BoxCollider2D* ground = nullptr;
    BoxCollider2D* box = nullptr;
    ContactLog* groundLog = nullptr;
    ContactLog* boxLog = nullptr;
};

}  // namespace

TEST_F(PhysicsCollisionTest, ALandingGivesEnterThenStaysWithContactsFacingEachSide) {
    DropOnGround();
    Steps(60);
    // An exit or a second enter would show as another line, so this also checks that the resting
    // contact does not flicker.
    EXPECT_EQ(boxLog->Folded(), (Lines{"CollisionEnter ground", "CollisionStay ground..."}));
    EXPECT_EQ(groundLog->Folded(), (Lines{"CollisionEnter box", "CollisionStay box..."}));
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f) << "the box rests on the ground";

    // The first entry belongs to the enter message. The plain fields describe the object that was
    // hit and the "other" fields the listener's own side.
    const Collision2D& landing = boxLog->collisions.front();
    EXPECT_EQ(landing.gameObject, ground->gameObject());
    EXPECT_EQ(landing.collider, ground);
    EXPECT_EQ(landing.otherCollider, box);
    EXPECT_EQ(landing.rigidbody, nullptr) << "the ground is static";
    EXPECT_EQ(landing.otherRigidbody, test::BodyOf(box));
    ASSERT_FALSE(landing.contacts.empty());
    EXPECT_NEAR(landing.contacts[0].normal.y, 1.0f, 1e-4f) << "from the ground towards the box";
    EXPECT_NEAR(landing.contacts[0].point.y, 0.0f, 0.05f);
    // The velocity is the other side's minus the listener's own: 0 - (-4.4) is positive for the
    // box, and the ground gets the opposite sign below.
    EXPECT_GT(landing.relativeVelocity.y, 3.0f) << "the ground comes up at the falling box at about 4.4 m/s";
    const Collision2D& felt = groundLog->collisions.front();
    EXPECT_NEAR(felt.contacts[0].normal.y, -1.0f, 1e-4f);
    EXPECT_LT(felt.relativeVelocity.y, -3.0f);
}

TEST_F(PhysicsCollisionTest, LiftingTheBodyAwayGivesOneExitWithoutContacts) {
    DropOnGround();
    Steps(60);
    // Setting the position moves the box straight out of contact, with no movement in between, and
    // the exit must still be noticed by the following steps.
    box->transform()->SetPosition({0, 5, 0});
    Steps(2);
    EXPECT_EQ(boxLog->Folded().back(), "CollisionExit ground");
    EXPECT_EQ(boxLog->Count("CollisionExit ground"), 1);
    // The exit adds an entry to collisions as well, so the last entry is the one for the exit.
    EXPECT_TRUE(boxLog->collisions.back().contacts.empty());
}

TEST_F(PhysicsCollisionTest, OnlySolidContactsOfADynamicBodyCollide) {
    // The two pairs lie 5 m apart and cannot touch each other: a static trigger with a dynamic
    // body at x = 0, and a solid static wall with a kinematic body at x = 5.
    auto* trigger = Make("trigger", {0, 0}, std::nullopt, true);
    auto* triggerLog = trigger->gameObject()->AddComponent<ContactLog>();
    auto* wall = Make("wall", {5, 0});
    auto* wallLog = wall->gameObject()->AddComponent<ContactLog>();
    auto* dynamic = Make("dynamic", {0, 0}, RigidbodyType2D::Dynamic);
    auto* dynamicLog = dynamic->gameObject()->AddComponent<ContactLog>();
    auto* kinematic = Make("kinematic", {5, 0}, RigidbodyType2D::Kinematic);
    auto* kinematicLog = kinematic->gameObject()->AddComponent<ContactLog>();
    Steps(3);
    EXPECT_EQ(triggerLog->Folded(), (Lines{"TriggerEnter dynamic", "TriggerStay dynamic..."}));
    EXPECT_TRUE(wallLog->seen.empty()) << "a kinematic body and a static wall do not collide";
    EXPECT_TRUE(kinematicLog->seen.empty());
    EXPECT_EQ(dynamicLog->Folded(), (Lines{"TriggerEnter trigger", "TriggerStay trigger..."}));
}

TEST_F(PhysicsCollisionTest, AColliderOfSeveralShapesTouchesAsOne) {
    ground = Make("ground", {0, -0.5f});
    ground->SetSize({10, 1});
    auto* table = GameObject::Create("table");  // a slab on two feet: cut into several triangles
    table->transform()->SetPosition({0, 0.2f, 0});
    table->AddComponent<Rigidbody2D>();
    // The feet reach from x = -2 to -1 and from 1 to 2, with the slab on top between y = 0.5 and
    // 1. The outline is concave, so it cannot be a single convex shape, and both feet land at
    // once.
    table->AddComponent<PolygonCollider2D>()->SetPoints(
        {{-2, 0}, {-1, 0}, {-1, 0.5f}, {1, 0.5f}, {1, 0}, {2, 0}, {2, 1}, {-2, 1}});
    auto* log = table->AddComponent<ContactLog>();
    Steps(60);
    EXPECT_EQ(log->Folded(), (Lines{"CollisionEnter ground", "CollisionStay ground..."}));
    // Folded would hide stays sent twice in one step, so the raw count is checked too: 60 steps
    // allow at most 60 messages.
    EXPECT_LE(log->seen.size(), 60u) << "one message a step, however many of its parts touch";
    const auto& contacts = log->collisions.back().contacts;
    // Each foot rests on a flat edge with two contact points, and the single message has to gather
    // those of both feet.
    ASSERT_GE(contacts.size(), 4u) << "points under both feet";
    for (const ContactPoint2D& c : contacts) {
        EXPECT_NEAR(c.point.y, 0.0f, 0.02f);
        EXPECT_NEAR(c.normal.y, 1.0f, 1e-4f);
    }
}
