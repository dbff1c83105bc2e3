/*
 * Checks how a Rigidbody2D moves, how its pose and the transform's follow each other, and which
 * colliders belong to it. MovePosition and writes to the transform reach the body in the next
 * step, so the tests make the request, call Steps and then compare; velocity changes, impulses and
 * ownership are read back at once. Bodies made through Make start with a gravity scale of 0, so
 * tests that need a fall raise it, while bodies added by hand fall by default.
 */
#include <cmath>

#include "engine/physics/edge_collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

using namespace engine;
using test::Make;

namespace {

class Rigidbody2DTest : public test::PhysicsTest {};

// Drives its body like the hero: a fixed distance along +x every fixed step, through MovePosition.
class Flyer : public Script {
public:
    float speed = 4;
    std::vector<float> moved;  // distance covered in each step, measured at the next
    Vector2 last;
    bool started = false;

    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody2D>();
        Vector2 p = body->position();
        // The first call has no earlier position to compare with, so n calls give n - 1 distances.
        if (started) moved.push_back(Vector2::Distance(p, last));
        started = true;
        last = p;
        // The target starts from where the body really is, so a blocked body asks for one step's
        // distance again and the requests do not pile up.
        body->MovePosition(p + Vector2(speed * Time::fixedDeltaTime, 0));
    }
};

}  // namespace

TEST_F(Rigidbody2DTest, MovePositionIntoAWallStopsTheBodyWithoutTunnelling) {
    auto* wall = Make("wall", {3, 0});
    // The near face is at x = 2.9 and the hero measures half a unit from centre to front, so its
    // centre should stop near 2.4.
    wall->SetSize({0.2f, 4});
    auto* hero = Make("hero", {0, 0}, RigidbodyType2D::Dynamic);
    auto* flyer = hero->gameObject()->AddComponent<Flyer>();

    Steps(80);  // 6.4 m of intended travel, the wall at 2.4 m
    const float full = flyer->speed * Time::fixedDeltaTime;
    // ASSERT rather than EXPECT, because the next lines index the list and would read outside it
    // if too few steps were recorded.
    ASSERT_GT(flyer->moved.size(), 60u);
    EXPECT_NEAR(flyer->moved[5], full, 1e-4f) << "free flight covers the whole step";
    EXPECT_LT(flyer->moved.back(), full * 0.02f) << "against the wall less than 2 % of a step";
    EXPECT_LT(hero->transform()->position().x, 2.41f) << "still on the near side of the wall";
    EXPECT_NEAR(test::BodyOf(hero)->velocity().x, 0.0f, 1e-4f) << "the move leaves no velocity behind";
}

TEST_F(Rigidbody2DTest, MovePositionOfAKinematicBodyArrivesAndKeepsItsVelocity) {
    auto* mover = Make("mover", {0, 0}, RigidbodyType2D::Kinematic);
    auto* body = test::BodyOf(mover);
    body->SetVelocity({1, 0});
    // The target replaces the velocity for this one step: x ends at 1.0, not 1.02. The second
    // step, without a target, adds 1 m/s times 0.02 s.
    body->MovePosition({1, 0.5f});
    body->MoveRotation(30);
    Steps(1);
    EXPECT_NEAR(body->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body->position().y, 0.5f, 1e-5f);
    EXPECT_NEAR(body->rotation(), 30.0f, 1e-3f);
    EXPECT_EQ(body->velocity(), Vector2(1, 0));
    Steps(1);
    EXPECT_NEAR(body->position().x, 1.02f, 1e-5f) << "then its own velocity moves it again";
}

TEST_F(Rigidbody2DTest, WritingTheTransformTeleportsTheBodyAtTheNextStep) {
    auto* box = Make("box", {0, 0}, RigidbodyType2D::Dynamic);
    auto* body = test::BodyOf(box);
    body->SetVelocity({1, 0});
    Steps(5);
    box->transform()->SetPosition({10, 20, 3});
    Steps(1);
    EXPECT_NEAR(body->position().x, 10.02f, 1e-4f) << "moved there, then one step at its kept velocity";
    EXPECT_NEAR(body->position().y, 20.0f, 1e-4f);
    EXPECT_EQ(body->velocity(), Vector2(1, 0));
    EXPECT_EQ(box->transform()->position().z, 3.0f) << "depth is the transform's own";
}

TEST_F(Rigidbody2DTest, TheBodyWritesItsPoseBackKeepingAMirroredTransformMirrored) {
    auto* box = Make("box", {0, 0}, RigidbodyType2D::Dynamic);
    box->SetOffset({1, 0});
    box->transform()->SetEulerAngles({0, 180, 0});  // facing left
    auto* body = test::BodyOf(box);
    body->SetAngularVelocity(90);
    // One step at 90 degrees a second turns the box by at most 1.8 degrees, which shifts the
    // centre's x by about 0.0005, well within the tolerance.
    Steps(1);
    EXPECT_NEAR(box->bounds().center.x, -1.0f, 0.01f) << "the offset is mirrored with the object";
    Steps(49);
    EXPECT_EQ(box->transform()->position().x, body->position().x);
    EXPECT_EQ(box->transform()->position().y, body->position().y);
    Vector3 right = box->transform()->right();
    float angle = body->rotation() * Mathf::Deg2Rad;
    EXPECT_NEAR(right.x, std::cos(angle), 1e-4f) << "the transform turned as the body did";
    EXPECT_NEAR(right.y, std::sin(angle), 1e-4f);
    // A half turn about z would also point the right axis at -x, so only the forward axis shows
    // that the turn about y was kept.
    EXPECT_NEAR(box->transform()->forward().z, -1.0f, 1e-4f) << "and is still mirrored";
}

TEST_F(Rigidbody2DTest, SwitchingKinematicStopsTheBodyAndSwitchingBackKeepsItsVelocity) {
    auto* box = Make("box", {0, 0}, RigidbodyType2D::Dynamic);
    auto* body = test::BodyOf(box);
    body->SetGravityScale(1);
    Steps(10);
    ASSERT_LT(body->velocity().y, -1.0f);

    body->SetIsKinematic(true);
    EXPECT_EQ(body->velocity(), Vector2::zero);
    float y = body->position().y;
    Steps(10);
    EXPECT_EQ(body->position().y, y) << "a kinematic body does not fall";

    body->SetVelocity({2, 0});
    Steps(10);
    // Ten steps of 0.02 s at 2 m/s give 0.4 m.
    EXPECT_NEAR(body->position().x, 0.4f, 1e-4f) << "but moves by a velocity given to it";
    EXPECT_EQ(body->position().y, y);

    body->SetIsKinematic(false);
    EXPECT_EQ(body->velocity(), Vector2(2, 0));
    Steps(10);
    EXPECT_LT(body->velocity().y, -1.0f) << "dynamic again, it falls";
    EXPECT_NEAR(body->velocity().x, 2.0f, 1e-4f);
}

TEST_F(Rigidbody2DTest, MassIsTheBodysOwnWhateverTheColliderSize) {
    for (float size : {0.5f, 4.0f}) {
        auto* box = Make("box", {size * 10, 0}, RigidbodyType2D::Dynamic);
        box->SetSize({size, size});
        auto* body = test::BodyOf(box);
        body->SetMass(2);
        // An impulse of 6 on mass 2 gives 3 at once, with no step. Were mass taken from the area,
        // 0.25 against 16, the two speeds would differ.
        body->AddForce({6, 0}, ForceMode2D::Impulse);
        EXPECT_NEAR(body->velocity().x, 3.0f, 1e-5f) << "size " << size;
    }
}

TEST_F(Rigidbody2DTest, FreezeRotationKeepsABodyUprightWhenItLandsOnAnEdge) {
    for (bool freeze : {false, true}) {
        Make("ledge", {freeze ? 20.0f : 0.0f, 0});
        // The ledge ends at x = 0.5 and the box's centre is at 0.6, past the edge, so an unfrozen
        // box tips clockwise, which is a negative rotation. The second pair stands 20 units away
        // to keep clear of the first.
        auto* box = Make("box", {(freeze ? 20.0f : 0.0f) + 0.6f, 1.2f}, RigidbodyType2D::Dynamic);
        auto* body = test::BodyOf(box);
        body->SetGravityScale(1);
        body->SetFreezeRotation(freeze);
        Steps(40);
        if (freeze)
            EXPECT_EQ(body->rotation(), 0.0f);
        else
            EXPECT_LT(body->rotation(), -5.0f) << "it tips off the ledge";
    }
}

TEST_F(Rigidbody2DTest, CollidersBelongToTheNearestBodyUpTheirHierarchy) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    auto* collider = child->AddComponent<CircleCollider2D>();
    EXPECT_EQ(collider->attachedRigidbody(), nullptr) << "static until a body comes";

    auto* body = parent->AddComponent<Rigidbody2D>();
    EXPECT_EQ(collider->attachedRigidbody(), body);
    Steps(10);
    EXPECT_LT(child->transform()->position().y, -0.05f) << "falls with its body";
    EXPECT_NEAR(collider->bounds().center.x, 1.0f, 1e-4f);

    Object::DestroyImmediate(body);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    float y = child->transform()->position().y;
    Steps(5);
    EXPECT_EQ(child->transform()->position().y, y);
}

// Each shape collapses in its own way: a zero scale, collinear points, coincident ends, a zero
// radius and a zero size. The query circle of radius 3 would reach them all, even the line's far
// end about 2.83 away.
TEST_F(Rigidbody2DTest, DegenerateShapesAreLeftOutWithoutHarm) {
    auto* flat = GameObject::Create("flat");
    flat->transform()->SetLocalScale({0, 1, 1});
    flat->AddComponent<BoxCollider2D>();
    auto* line = GameObject::Create("line")->AddComponent<PolygonCollider2D>();
    line->SetPoints({{0, 0}, {1, 1}, {2, 2}});
    auto* dot = GameObject::Create("dot")->AddComponent<EdgeCollider2D>();
    dot->SetPoints({{0, 0}, {0, 0}});
    auto* point = GameObject::Create("point")->AddComponent<CircleCollider2D>();
    point->SetRadius(0);
    auto* body = GameObject::Create("body");
    body->AddComponent<Rigidbody2D>();
    body->AddComponent<BoxCollider2D>()->SetSize({0, 0});
    Steps(5);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 3), nullptr);
    EXPECT_EQ(line->bounds().size(), Vector3::zero);
    EXPECT_LT(body->transform()->position().y, -0.01f) << "a body without a usable shape still falls";
}

TEST_F(Rigidbody2DTest, AConcaveOutlineIsSolidOnlyWhereItIsFilled) {
    auto* cup = GameObject::Create("cup")->AddComponent<PolygonCollider2D>();
    // The arms are 1 wide and the floor 1 high, around a notch 2 wide. A convex hull of these
    // points would fill the notch and make the first query hit.
    cup->SetPoints({{-2, 0}, {2, 0}, {2, 3}, {1, 3}, {1, 1}, {-1, 1}, {-1, 3}, {-2, 3}});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 2}), nullptr) << "inside the notch";
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0.5f}), cup);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 2.5f}), cup);
    EXPECT_EQ(Physics2D::OverlapPoint({-1.5f, 2.5f}), cup);

    auto* ball = Make<CircleCollider2D>("ball", {0, 2.5f}, RigidbodyType2D::Dynamic);
    ball->SetRadius(0.4f);
    test::BodyOf(ball)->SetGravityScale(1);
    Steps(60);
    // The floor is at y = 1 and the radius is 0.4, so the centre rests at 1.4.
    EXPECT_NEAR(ball->transform()->position().y, 1.4f, 0.03f) << "rests on the floor of the notch";
}
