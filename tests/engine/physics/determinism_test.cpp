/*
 * Runs the same scene twice and demands the same result down to the last bit. RunScene builds a
 * world of its own, steps it 300 times and returns the raw bits of the bodies' poses and
 * velocities, followed by the number of messages. The scene mixes stacking, rolling, a hinge, a
 * trigger and a scripted push, so that many parts of the physics take part.
 */
#include <bit>
#include <cstdint>

#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

using namespace engine;
using test::Make;

namespace {

// Adds to a counter shared by the whole scene. The pointer has to be set before the first step, as
// the handlers do not check it.
class Counter : public Script {
public:
    int* messages = nullptr;
    void OnTriggerEnter2D(Collider2D&) override { ++*messages; }
    void OnTriggerExit2D(Collider2D&) override { ++*messages; }
    void OnCollisionEnter2D(Collision2D&) override { ++*messages; }
    void OnCollisionStay2D(Collision2D&) override { ++*messages; }
};

class Pusher : public Script {
public:
    // Asks for 0.05 m to the right in each fixed step, 15 m over the 300 steps. From x = 4 that
    // ends at 19, still on the ground, which reaches to x = 20.
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody2D>();
        body->MovePosition(body->position() + Vector2(0.05f, 0));
    }
};

// Runs a small busy scene in a world of its own and returns the bits of every body's pose and velocity at
// the end, and the number of messages sent.
std::vector<std::uint32_t> RunScene() {
    World world;
    int messages = 0;
    auto count = [&messages](Component* c) { c->gameObject()->AddComponent<Counter>()->messages = &messages; };
    std::vector<Rigidbody2D*> bodies;
    // Bodies are recorded in the order they are made, so the values of two runs line up one to
    // one.
    auto dynamic = [&](Collider2D* c) {
        auto* body = test::BodyOf(c);
        body->SetGravityScale(1);
        bodies.push_back(body);
        count(c);
        return c;
    };

    Make("ground", {0, -0.5f})->SetSize({40, 1});
    auto* ramp = GameObject::Create("ramp")->AddComponent<PolygonCollider2D>();
    ramp->SetPoints({{-12, 0}, {-4, 0}, {-12, 4}});
    // A pyramid of 1 + 2 + 3 + 4 crates, each row centred on x = 0. The lowest row has its centre
    // at 3.6 - 3 = 0.6, which leaves a drop of 0.1 m.
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i <= row; ++i) dynamic(Make("crate", {i - row * 0.5f, 3.6f - row * 1.0f}, RigidbodyType2D::Dynamic));
    for (int i = 0; i < 5; ++i)
        dynamic(Make<CircleCollider2D>("ball", {-10.0f + i * 0.3f, 5.0f + i}, RigidbodyType2D::Dynamic));
    auto* bob = dynamic(Make("bob", {8, 4}, RigidbodyType2D::Dynamic));
    // The anchor is relative to the body at (8, 4), so the bob swings about the world point (6,
    // 4).
    bob->gameObject()->AddComponent<HingeJoint2D>()->SetAnchor({-2, 0});
    auto* sweeper = Make("sweeper", {-15, 1}, RigidbodyType2D::Kinematic, true);
    // At 3 m/s for 6 s the trigger travels from x = -15 to 3, passing over the ramp and through
    // the crates.
    test::BodyOf(sweeper)->SetVelocity({3, 0});
    bodies.push_back(test::BodyOf(sweeper));
    count(sweeper);
    auto* pushed = dynamic(Make("pushed", {4, 0.5f}, RigidbodyType2D::Dynamic));
    pushed->gameObject()->AddComponent<Pusher>();

    world.Run(300, 0.02f);
    std::vector<std::uint32_t> bits;
    // Comparing bits is stricter than comparing floats, for which 0 and -0 are equal and a NaN
    // differs from itself.
    for (Rigidbody2D* body : bodies)
        for (float value : {body->position().x, body->position().y, body->rotation(), body->velocity().x,
                            body->velocity().y, body->angularVelocity()})
            bits.push_back(std::bit_cast<std::uint32_t>(value));
    bits.push_back(std::uint32_t(messages));
    return bits;
}

}  // namespace

TEST(PhysicsDeterminism, TheSameSceneSteppedTwiceGivesBitIdenticalPoses) {
    Debug::SetStderrEnabled(false);
    // The fixed step equals the frame time passed to Run, so each frame holds one physics step.
    Time::fixedDeltaTime = 0.02f;
    std::vector<std::uint32_t> first = RunScene();
    std::vector<std::uint32_t> second = RunScene();
    Debug::SetStderrEnabled(true);
    EXPECT_EQ(first, second);
    // The message count is the last value. This check keeps the comparison from passing on a scene
    // in which nothing happens.
    EXPECT_GT(first.back(), 100u) << "the scene is busy: contacts and trigger passes";
}
