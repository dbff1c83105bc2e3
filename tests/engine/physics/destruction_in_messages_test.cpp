// Scripts that destroy what they touch, or themselves, from inside a message. Run under the sanitizers these
// also check that nothing freed is touched afterwards.
#include "tests/engine/physics/physics_test_support.hpp"

using namespace engine;
using test::ContactLog;
using test::Make;

namespace {

using Lines = std::vector<std::string>;

// What a Destroyer removes. OtherBody takes just the Rigidbody2D and leaves its game object and
// collider in place.
enum class Target { Other, Self, OtherBody };

// Destroys its target as soon as it is touched, by a trigger or by a solid collider, so that the
// destruction happens while physics is still handing out the messages of that step.
class Destroyer : public Script {
public:
    Target target = Target::Other;
    bool immediate = true;

    void OnTriggerEnter2D(Collider2D& other) override { Hit(other); }
    void OnCollisionEnter2D(Collision2D& collision) override { Hit(*collision.collider); }

private:
    void Hit(Collider2D& other) {
        // The casts give all three choices one type, since a game object and a rigid body share
        // just the Object base.
        Object* victim = target == Target::Self    ? static_cast<Object*>(gameObject())
                         : target == Target::Other ? static_cast<Object*>(other.gameObject())
                                                   : static_cast<Object*>(other.attachedRigidbody());
        // With Self and immediate this call destroys the script that is running, so no member may
        // be used after it.
        immediate ? Object::DestroyImmediate(victim) : Object::Destroy(victim);
    }
};

class PhysicsDestructionTest : public test::PhysicsTest {
protected:
    // A script hears messages in the order of the object's scripts. The tests add the destroyer
    // before any log on the same object, so it acts before that log is reached.
    Destroyer* AddDestroyer(Collider2D* on, Target target, bool immediate) {
        auto* d = on->gameObject()->AddComponent<Destroyer>();
        d->target = target;
        d->immediate = immediate;
        return d;
    }
};

}  // namespace

TEST_F(PhysicsDestructionTest, DestroyingTheOtherAtOnceSkipsEveryMessageStillAboutIt) {
    auto* first = Make("first", {0, 0}, std::nullopt, true);
    AddDestroyer(first, Target::Other, true);
    auto* second = Make("second", {0, 0}, std::nullopt, true);
    auto* secondLog = second->gameObject()->AddComponent<ContactLog>();
    auto* mover = Make("mover", {0, 0}, RigidbodyType2D::Dynamic);
    Lines moverHeard;
    // The mover's own log disappears with the mover. The mirror copies each message into a local
    // list that can still be read afterwards.
    mover->gameObject()->AddComponent<ContactLog>()->mirror = &moverHeard;
    Ref<GameObject> moverRef(mover->gameObject());

    Steps(3);
    // A Ref compares equal to null once its object is destroyed, where a plain pointer would
    // dangle.
    EXPECT_TRUE(moverRef == nullptr);
    EXPECT_TRUE(moverHeard.empty()) << "gone before its half of the first pair";
    EXPECT_TRUE(secondLog->seen.empty()) << "its pair with the destroyed mover came later in the same step";
}

TEST_F(PhysicsDestructionTest, DestroyingItselfAtOnceStopsTheRestOfItsMessages) {
    auto* zone = Make("zone", {0, 0}, std::nullopt, true);
    AddDestroyer(zone, Target::Self, true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    Ref<ContactLog> zoneLogRef(zoneLog);
    auto* mover = Make("mover", {0, 0}, RigidbodyType2D::Dynamic);
    auto* moverLog = mover->gameObject()->AddComponent<ContactLog>();
    // This second trigger shows that the mover goes on receiving messages after the zone has gone.
    Make("other", {0, 0}, std::nullopt, true);

    Steps(3);
    EXPECT_TRUE(zoneLogRef == nullptr);
    // Three steps give one enter and two stays, all about the other trigger. The zone sends the
    // mover neither an enter nor an exit.
    EXPECT_EQ(moverLog->seen, (Lines{"TriggerEnter other", "TriggerStay other", "TriggerStay other"}))
        << "the zone was gone before the mover's half of its pair";
}

TEST_F(PhysicsDestructionTest, ADeferredDestroyLetsTheStepFinishAndSendsNoExit) {
    auto* zone = Make("zone", {0, 0}, std::nullopt, true);
    AddDestroyer(zone, Target::Other, false);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    auto* mover = Make("mover", {0, 0}, RigidbodyType2D::Dynamic);
    Lines moverHeard;
    mover->gameObject()->AddComponent<ContactLog>()->mirror = &moverHeard;
    Ref<GameObject> moverRef(mover->gameObject());

    Steps(1);
    EXPECT_TRUE(moverRef == nullptr);
    // Both halves of the pair are delivered in the step, because the destroy asked for by the zone
    // waits for the end of the frame.
    EXPECT_EQ(moverHeard, Lines{"TriggerEnter zone"}) << "still there until the end of the frame";
    Steps(2);
    // Two more steps bring the zone no exit for the object that vanished inside it.
    EXPECT_EQ(zoneLog->seen, Lines{"TriggerEnter mover"});
}

TEST_F(PhysicsDestructionTest, ABulletDestroyingItselfOnImpact) {
    auto* wall = Make("wall", {0, 0});
    auto* wallLog = wall->gameObject()->AddComponent<ContactLog>();
    auto* bullet = Make<CircleCollider2D>("bullet", {-3, 0}, RigidbodyType2D::Dynamic);
    AddDestroyer(bullet, Target::Self, true);
    test::BodyOf(bullet)->SetVelocity({20, 0});
    Ref<GameObject> bulletRef(bullet->gameObject());

    // At 20 m/s the bullet covers 0.4 m in a step of 0.02 s, so 20 steps are ample for the gap of
    // less than 3 m. The steps left over would reveal a late stay or exit.
    Steps(20);
    EXPECT_TRUE(bulletRef == nullptr);
    EXPECT_EQ(wallLog->seen, Lines{"CollisionEnter bullet"}) << "the wall, made first, hears it first";
}

TEST_F(PhysicsDestructionTest, DestroyingTheOthersBodyLeavesItsColliderStatic) {
    auto* zone = Make("zone", {0, 0}, std::nullopt, true);
    AddDestroyer(zone, Target::OtherBody, true);
    auto* mover = Make("mover", {0, 0}, RigidbodyType2D::Dynamic);
    test::BodyOf(mover)->SetGravityScale(1);
    Ref<Collider2D> moverCollider(mover);

    Steps(1);
    // The mover is used through its plain pointer below, so the test has to stop here if the
    // collider went along with its body.
    ASSERT_TRUE(moverCollider);
    EXPECT_EQ(mover->attachedRigidbody(), nullptr);
    float y = mover->transform()->position().y;
    Steps(10);
    // Exact equality is meant: a static collider must not move at all, even by a rounding error.
    EXPECT_EQ(mover->transform()->position().y, y) << "a static collider no longer falls";
    // The point lies inside both boxes, as the mover fell just a few millimetres in its single
    // step with a body. The mask selects layer 0.
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f}, 1 << 0), zone) << "both still in the simulation, zone first";
}
