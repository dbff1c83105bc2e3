/*
 * Checks how a world drives its physics: the order of callbacks, messages and coroutine waits
 * inside a fixed step, the gravity setting, the bounds of a turned and scaled collider, and the
 * separation of two worlds. For the order, StepWatcher appends lines to one function-static list,
 * which outlives a single test and so is cleared before use.
 */
#include "tests/engine/physics/physics_test_support.hpp"

using namespace engine;
using test::Make;

namespace {

using Lines = std::vector<std::string>;

Lines& Order() {
    static Lines order;
    return order;
}

class StepWatcher : public Script {
public:
    void Start() override { StartCoroutine(AfterEachFixedStep()); }
    void FixedUpdate() override { Order().push_back("FixedUpdate"); }
    void OnTriggerEnter2D(Collider2D&) override { Order().push_back("Enter"); }
    void OnTriggerStay2D(Collider2D&) override { Order().push_back("Stay"); }

private:
    Coroutine AfterEachFixedStep() {
        while (true) {
            co_await WaitForFixedUpdate{};
            Order().push_back("WaitForFixedUpdate");
        }
    }
};

class PhysicsWorldTest : public test::PhysicsTest {};

}  // namespace

TEST_F(PhysicsWorldTest, EachFixedStepRunsFixedUpdateThenPhysicsAndMessagesThenFixedStepWaits) {
    Order().clear();
    auto* zone = Make("zone", {0, 0}, std::nullopt, true);
    zone->gameObject()->AddComponent<StepWatcher>();
    Make("mover", {0, 0}, RigidbodyType2D::Dynamic);
    world.Step(0.04f);  // two fixed steps
    EXPECT_EQ(Order(), (Lines{"FixedUpdate", "Enter", "WaitForFixedUpdate", "FixedUpdate", "Stay",
                              "WaitForFixedUpdate"}));
}

TEST_F(PhysicsWorldTest, GravityComesFromTheSettings) {
    auto* box = Make("box", {0, 0}, RigidbodyType2D::Dynamic);
    // Make sets the gravity scale to 0, so it is raised here. 50 steps of 0.02 s are one second,
    // and gravity 3 times scale 2 gives 6 along x.
    test::BodyOf(box)->SetGravityScale(2);
    physics().settings.gravity = {3, 0};
    Steps(50);
    EXPECT_NEAR(test::BodyOf(box)->velocity().x, 6.0f, 1e-3f);
    EXPECT_EQ(test::BodyOf(box)->velocity().y, 0.0f);
}

TEST_F(PhysicsWorldTest, BoundsAreTheShapeInTheWorld) {
    auto* box = Make("box", {1, 2});
    box->SetSize({2, 1});
    box->SetOffset({0.5f, 0});
    box->transform()->SetEulerAngles({0, 0, 90});
    box->transform()->SetLocalScale({2, 1, 1});
    // Scaling makes the box 4 by 1 and its offset 1; the quarter turn makes it 1 wide and 4 high
    // and points the offset along +y, from (1, 2) to (1, 3).
    Bounds bounds = box->bounds();
    EXPECT_NEAR(bounds.size().x, 1.0f, 1e-4f);
    EXPECT_NEAR(bounds.size().y, 4.0f, 1e-4f);
    EXPECT_NEAR(bounds.center.x, 1.0f, 1e-4f);
    EXPECT_NEAR(bounds.center.y, 3.0f, 1e-4f) << "the offset is scaled and turned with the object";
    box->SetEnabled(false);
    EXPECT_EQ(box->bounds().size(), Vector3::zero);
}

TEST(PhysicsWorlds, EveryWorldHasPhysicsOfItsOwn) {
    Debug::SetStderrEnabled(false);
    {
        // The inner scope destroys this world before the second is made, so its box must not be
        // found there.
        World first;
        Make("box", {0, 0}, RigidbodyType2D::Dynamic);
        first.Run(3, 0.02f);
        EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
    }
    World second;
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    Make("box", {5, 0});
    EXPECT_NE(Physics2D::OverlapPoint({5, 0}), nullptr);
    Debug::SetStderrEnabled(true);
}
