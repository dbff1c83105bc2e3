/*
 * Builds small 2D scenes, steps the simulation a set number of times and compares the trigger
 * messages heard by scripts with exact lists. ContactLog scripts record the messages, so both the
 * order in which scripts are added and the number of steps before each change are part of what is
 * expected. The small scripts below change the scene or count from inside a message, to show what
 * delivery does when receivers alter it. The last test needs no scene and checks the layer matrix
 * of the settings alone.
 */
#include <stdexcept>
#include <typeinfo>

#include "tests/engine/physics/physics_test_support.hpp"

using namespace engine;
using test::ContactLog;
using test::Make;

namespace {

using Lines = std::vector<std::string>;

// An empty optional stands for a collider made without a body, which counts as static. That is a
// separate case from a body whose type is Static, so both appear in the list of pairs.
struct PairCase {
    const char* name;
    std::optional<RigidbodyType2D> mover;
    std::optional<RigidbodyType2D> zone;  // the trigger
};

class PhysicsTriggerPairs : public test::PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

class PhysicsTriggerTest : public test::PhysicsTest {};

// Switches its own object off while the message is still being handed out, so scripts added after
// it on the same object have not had their turn yet.
class DeactivateOnEnter : public Script {
public:
    void OnTriggerEnter2D(Collider2D&) override { gameObject()->SetActive(false); }
};

// On entering, gives the other object a log of its own, and this object a second one.
class AddLogsOnEnter : public Script {
public:
    // Both stay null until an Enter arrives, so a test has to check them before reading the logs.
    ContactLog* given = nullptr;
    ContactLog* own = nullptr;
    void OnTriggerEnter2D(Collider2D& other) override {
        given = other.gameObject()->AddComponent<ContactLog>();
        own = gameObject()->AddComponent<ContactLog>();
    }
};

class CountBoxEntries : public Script {
public:
    int boxes = 0;
    int others = 0;
    // typeid of a reference to a polymorphic object gives its real class, so a class derived from
    // BoxCollider2D would count under others. The conditional yields the counter itself, not a
    // copy, which is why it can be incremented.
    void OnTriggerEnter2D(Collider2D& other) override { ++(typeid(other) == typeid(BoxCollider2D) ? boxes : others); }
};

}  // namespace

TEST_P(PhysicsTriggerPairs, EnterStaysAndExitAsOnePassesThroughTheOther) {
    auto* zone = Make("zone", {0, 0}, GetParam().zone, true);
    auto* mover = Make("mover", {-3, 0}, GetParam().mover);
    // Both logs are in place before the first step, so neither side can miss its Enter.
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    auto* moverLog = mover->gameObject()->AddComponent<ContactLog>();
    test::BodyOf(mover)->SetVelocity({5, 0});  // 0.1 m a step: from x = -3 to x = 3 in 60 steps

    Steps(60);
    // Folded joins a run of equal lines into one ending in "...", which checks the order without
    // fixing how many Stay messages come between Enter and Exit.
    EXPECT_EQ(zoneLog->Folded(), (Lines{"TriggerEnter mover", "TriggerStay mover...", "TriggerExit mover"}));
    EXPECT_EQ(moverLog->Folded(), (Lines{"TriggerEnter zone", "TriggerStay zone...", "TriggerExit zone"}));
    // 2 m at 0.1 m a step is about 20 steps in contact; the bound of 15 leaves room for the Enter
    // step and for rounding at the edges.
    EXPECT_GE(zoneLog->Count("TriggerStay mover"), 15) << "about 2 m of overlap at 0.1 m a step";
    EXPECT_GT(mover->transform()->position().x, 2.5f) << "a trigger does not stop what passes through it";
}

// Each pair has a mover that is dynamic or kinematic. The lambda turns the name into the end of
// the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsTriggerPairs,
                         ::testing::Values(PairCase{"DynamicStatic", RigidbodyType2D::Dynamic, std::nullopt},
                                           PairCase{"KinematicStatic", RigidbodyType2D::Kinematic, std::nullopt},
                                           PairCase{"KinematicKinematic", RigidbodyType2D::Kinematic,
                                                    RigidbodyType2D::Kinematic},
                                           PairCase{"KinematicStaticBody", RigidbodyType2D::Kinematic,
                                                    RigidbodyType2D::Static},
                                           PairCase{"DynamicKinematic", RigidbodyType2D::Dynamic,
                                                    RigidbodyType2D::Kinematic}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTriggerTest, TwoStaticCollidersNeverMeet) {
    auto* a = Make("a", {0, 0}, std::nullopt, true);
    // The boxes overlap from the start, so distance cannot be the reason for the silence: neither
    // collider has a body, and such a pair sends nothing.
    Make("b", {0.2f, 0});
    auto* log = a->gameObject()->AddComponent<ContactLog>();
    Steps(5);
    EXPECT_TRUE(log->seen.empty());
}

TEST_F(PhysicsTriggerTest, BothObjectsTheBodysObjectAndDisabledScriptsHearIt) {
    auto* zone = Make("zone", {0, 0}, std::nullopt, true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    // Disabled before the first step and still expected to hear the Enter: the enabled state of a
    // script does not filter trigger messages.
    zoneLog->SetEnabled(false);
    auto* body = GameObject::Create("body");
    // Without gravity the body stays where it was created, so its child's box still overlaps the
    // zone when the step runs.
    body->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    auto* bodyLog = body->AddComponent<ContactLog>();
    auto* part = GameObject::Create("part");
    // The part has no body of its own; through its parent its collider belongs to the body above.
    // One contact is therefore heard by both objects, while the zone is told the name of the
    // collider's object, "part", and not "body".
    part->transform()->SetParent(body->transform());
    part->AddComponent<BoxCollider2D>();
    auto* partLog = part->AddComponent<ContactLog>();

    Steps(1);
    EXPECT_EQ(zoneLog->seen, Lines{"TriggerEnter part"});
    EXPECT_EQ(partLog->seen, Lines{"TriggerEnter zone"});
    EXPECT_EQ(bodyLog->seen, Lines{"TriggerEnter zone"}) << "the body's object hears its colliders' contacts";
}

TEST_F(PhysicsTriggerTest, AnObjectMadeInactiveByAMessageHearsNoMore) {
    auto* zone = Make("zone", {0, 0}, std::nullopt, true);
    // Must be added before lateLog: scripts are called in the order they were added, so the object
    // is already inactive when the turn of lateLog comes.
    zone->gameObject()->AddComponent<DeactivateOnEnter>();
    auto* lateLog = zone->gameObject()->AddComponent<ContactLog>();
    auto* mover = Make("mover", {0, 0}, RigidbodyType2D::Dynamic);
    auto* moverLog = mover->gameObject()->AddComponent<ContactLog>();

    // The mover still gets its Enter from the first step, although the zone went inactive during
    // it. The three further steps add neither Stay nor Exit.
    Steps(4);
    EXPECT_TRUE(lateLog->seen.empty());
    EXPECT_EQ(moverLog->seen, Lines{"TriggerEnter zone"}) << "no Exit for a collider whose object went inactive";
}

TEST_F(PhysicsTriggerTest, DisablingOrDeactivatingSendsNoExitAndComingBackEntersAgain) {
    auto* zone = Make("zone", {0, 0}, std::nullopt, true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    auto* mover = Make("mover", {0, 0}, RigidbodyType2D::Dynamic);

    Steps(3);
    zone->SetEnabled(false);
    Steps(3);
    zone->SetEnabled(true);
    Steps(2);
    mover->gameObject()->SetActive(false);
    Steps(2);
    mover->gameObject()->SetActive(true);
    Steps(1);
    // Step by step: 1 to 3 give Enter, Stay, Stay; 4 to 6 nothing, as the zone is disabled; 7 and
    // 8 Enter, Stay; 9 and 10 nothing, as the mover is inactive; 11 Enter. An Exit at either
    // switch would show up as an extra line.
    EXPECT_EQ(zoneLog->seen, (Lines{"TriggerEnter mover", "TriggerStay mover", "TriggerStay mover",
                                    "TriggerEnter mover", "TriggerStay mover", "TriggerEnter mover"}));
}

// A pause freezes a body by making it kinematic and restores it on resume: a body that stays where it was
// stays in the trigger, whatever type it changes to.
TEST_F(PhysicsTriggerTest, ABodyChangingTypeInsideATriggerStaysInIt) {
    const struct {
        const char* name;
        RigidbodyType2D from, to;
        std::optional<RigidbodyType2D> zone;
    } cases[] = {
        {"KinematicToDynamic", RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic, std::nullopt},
        {"DynamicToKinematic", RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic, std::nullopt},
        {"KinematicToDynamicInAKinematicZone", RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic,
         RigidbodyType2D::Kinematic},
        {"DynamicToKinematicInAKinematicZone", RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic,
         RigidbodyType2D::Kinematic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* zone = Make("zone", {0, 0}, c.zone, true);
        auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
        auto* mover = Make("mover", {0.2f, 0}, c.from);
        auto* moverLog = mover->gameObject()->AddComponent<ContactLog>();
        Steps(3);
        // The type changes in place, with the boxes still overlapping, and is changed back three
        // steps later, so each case covers both directions.
        test::BodyOf(mover)->SetBodyType(c.to);
        Steps(3);
        test::BodyOf(mover)->SetBodyType(c.from);
        Steps(3);
        EXPECT_EQ(zoneLog->Folded(), (Lines{"TriggerEnter mover", "TriggerStay mover..."}));
        EXPECT_EQ(moverLog->Folded(), (Lines{"TriggerEnter zone", "TriggerStay zone..."}));
        // Nine steps make one Enter and eight Stays. The exact count is needed because the folded
        // lists above would hide a step that went without a message at a type change.
        EXPECT_EQ(zoneLog->Count("TriggerStay mover"), 8);

        // Moved out while its type changes, it leaves: the carried pair is only one that still overlaps.
        test::BodyOf(mover)->SetBodyType(c.to);
        mover->transform()->SetPosition({5, 0, 0});
        Steps(2);
        EXPECT_EQ(zoneLog->seen.back(), "TriggerExit mover");
        // Removed at once and not at the end of a frame, so the next case, which builds its zone
        // at the same place, starts without leftovers.
        Object::DestroyImmediate(zone->gameObject());
        Object::DestroyImmediate(mover->gameObject());
    }
}

// Who hears a message is decided as it is sent: scripts added or removed since, and a collider handed to another
// body, are heeded at once.
TEST_F(PhysicsTriggerTest, TheScriptsThatHearAreThoseThereAsTheMessageIsSent) {
    auto* zone = Make("zone", {0, 0}, RigidbodyType2D::Kinematic, true);
    Make("mover", {0.2f, 0}, RigidbodyType2D::Kinematic);
    // The Enter and the first Stay go out while the zone has no log, yet the pair is tracked all
    // the same.
    Steps(2);
    auto* late = zone->gameObject()->AddComponent<ContactLog>();
    Steps(2);
    EXPECT_EQ(late->seen, (Lines{"TriggerStay mover", "TriggerStay mover"})) << "followed unheard, so no Enter";

    // One log leaves at the end of a frame and another comes in the next, so the object has as many components.
    Lines gone;
    // The lines are read from gone because late no longer exists once the frame is over; gone has
    // to outlive it.
    late->mirror = &gone;
    // Destroy waits for the end of the frame, so the step that follows still delivers one Stay to
    // this log.
    Object::Destroy(late);
    Steps(1);
    auto* next = zone->gameObject()->AddComponent<ContactLog>();
    Steps(2);
    EXPECT_EQ(gone, Lines{"TriggerStay mover"}) << "heard until the end of the frame it was destroyed in";
    EXPECT_EQ(next->seen, (Lines{"TriggerStay mover", "TriggerStay mover"}));

    // A collider moved under another body is heard by that body's object instead.
    auto carrier = [](const char* name) {
        auto* go = GameObject::Create(name);
        go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        return go->AddComponent<ContactLog>();
    };
    ContactLog* first = carrier("first");
    ContactLog* second = carrier("second");
    auto* part = Make("part", {0.2f, 0});
    part->transform()->SetParent(first->transform());
    Steps(2);
    // The contact belongs to the two colliders, so a change of body does not restart it. Over four
    // steps the first log gets Enter and Stay, the second gets Stay and Stay, with no Exit for one
    // or new Enter for the other.
    part->transform()->SetParent(second->transform());
    Steps(2);
    EXPECT_EQ(first->seen, (Lines{"TriggerEnter zone", "TriggerStay zone"}));
    EXPECT_EQ(second->seen, (Lines{"TriggerStay zone", "TriggerStay zone"}));
}

TEST_F(PhysicsTriggerTest, AScriptAddedByAReceiverHearsFromTheNextMessageOn) {
    auto* zone = Make("zone", {0, 0}, std::nullopt, true);
    auto* adder = zone->gameObject()->AddComponent<AddLogsOnEnter>();
    Make("mover", {0.2f, 0}, RigidbodyType2D::Dynamic);
    // In step 1 the zone's side is sent first and adds both logs. The mover's side follows, so
    // given hears that Enter; own joined a message already under way and misses it. Steps 2 and 3
    // bring one Stay to each.
    Steps(3);
    ASSERT_NE(adder->given, nullptr);
    EXPECT_EQ(adder->given->seen, (Lines{"TriggerEnter zone", "TriggerStay zone", "TriggerStay zone"}))
        << "the mover's side of the message is sent after the zone's";
    EXPECT_EQ(adder->own->seen, (Lines{"TriggerStay mover", "TriggerStay mover"}));
}

TEST_F(PhysicsTriggerTest, ScriptsCanTellTheExactColliderType) {
    auto* zone = Make("zone", {0, 0}, std::nullopt, true);
    auto* counter = zone->gameObject()->AddComponent<CountBoxEntries>();
    auto* hero = Make("hero", {0, 0}, RigidbodyType2D::Dynamic);
    // The hero now has a box and a circle. Each collider makes its own pair with the zone, so one
    // object causes two Enters, and the second step adds no more.
    hero->gameObject()->AddComponent<CircleCollider2D>();
    Steps(2);
    EXPECT_EQ(counter->boxes, 1);
    EXPECT_EQ(counter->others, 1);
}

TEST_F(PhysicsTriggerTest, TheLayerMatrixKeepsIgnoredLayersApart) {
    auto* zone = Make("zone", {0, 0}, std::nullopt, true);
    zone->gameObject()->layer = 8;
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    auto* mover = Make("mover", {0, 0}, RigidbodyType2D::Kinematic);
    mover->gameObject()->layer = 9;
    // The boxes overlap throughout, so from here on only the layers decide whether the pair
    // exists.
    physics().settings.IgnoreLayerCollision(8, 9);

    Steps(3);
    EXPECT_TRUE(zoneLog->seen.empty());
    physics().settings.IgnoreLayerCollision(8, 9, false);
    Steps(1);
    EXPECT_EQ(zoneLog->seen, Lines{"TriggerEnter mover"});
    mover->gameObject()->layer = 10;
    physics().settings.IgnoreLayerCollision(8, 10);
    Steps(2);
    // Unlike disabling a collider, coming under an ignored pair of layers ends the contact with an
    // Exit. It is sent once, although two steps have run.
    EXPECT_EQ(zoneLog->seen, (Lines{"TriggerEnter mover", "TriggerExit mover"})) << "a layer change is seen";
}

TEST(Physics2DSettings, LayerMatrixIsSymmetricAndChecksItsLayers) {
    Physics2DSettings settings;
    EXPECT_FALSE(settings.GetIgnoreLayerCollision(3, 7));
    settings.IgnoreLayerCollision(3, 7);
    EXPECT_TRUE(settings.GetIgnoreLayerCollision(7, 3));
    EXPECT_FALSE(settings.GetIgnoreLayerCollision(3, 3));
    // Layers run from 0 to 31, so 32 is the first value past the end and -1 the last one before
    // the start. Writing and reading both check the range.
    EXPECT_THROW(settings.IgnoreLayerCollision(3, 32), std::out_of_range);
    EXPECT_THROW(settings.GetIgnoreLayerCollision(-1, 0), std::out_of_range);
}
