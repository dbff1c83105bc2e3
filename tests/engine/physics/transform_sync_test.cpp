// What a script does to colliders and bodies between steps reaches the simulation at the next step, while
// everything a step itself moves is left alone.
#include <functional>

#include "engine/ui/rect_transform.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

using namespace engine;
using test::ContactLog;
using test::Make;

namespace {

using Lines = std::vector<std::string>;

class PhysicsSyncTest : public test::PhysicsTest {};

// An object with a kinematic body that carries no collider of its own.
GameObject* MakeCarrier(Vector2 at, Vector2 velocity) {
    auto* go = GameObject::Create("carrier");
    go->transform()->SetPosition(Vector3(at.x, at.y, 0));
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    body->SetVelocity(velocity);
    return go;
}

}  // namespace

// A kinematic trigger zone (a unit box at the origin) meets static and kinematic colliders too. Each case makes
// a collider named "thing", steps twice, changes something, and steps five more times.
TEST_F(PhysicsSyncTest, ChangesMadeBetweenStepsAreSeenAtTheNextStep) {
    const struct {
        const char* name;
        std::function<Collider2D*()> make;
        std::function<void(Collider2D&)> change;
        Lines heard;
    } cases[] = {
        {"AStaticColliderMovedIn", [] { return Make("thing", {5, 0}); },
         [](Collider2D& c) { c.transform()->SetPosition({0.2f, 0, 0}); },
         {"TriggerEnter thing", "TriggerStay thing..."}},
        {"AStaticColliderMovedOut", [] { return Make("thing", {0.2f, 0}); },
         [](Collider2D& c) { c.transform()->SetPosition({5, 0, 0}); },
         {"TriggerEnter thing", "TriggerStay thing", "TriggerExit thing"}},
        {"TheChildColliderOfABodyMovedOnIt",
         [] {
             auto* part = Make("thing", {5, 0});
             part->transform()->SetParent(MakeCarrier({5, 0}, {0, 0})->transform());
             return part;
         },
         [](Collider2D& c) { c.transform()->SetLocalPosition({-5, 0, 0}); },
         {"TriggerEnter thing", "TriggerStay thing..."}},
        {"ADynamicBodyTeleportedIn", [] { return Make("thing", {5, 0}, RigidbodyType2D::Dynamic); },
         [](Collider2D& c) { c.transform()->SetPosition({0.2f, 0, 0}); },
         {"TriggerEnter thing", "TriggerStay thing..."}},
        {"AColliderReenabledElsewhere", [] { return Make("thing", {0.2f, 0}); },
         [](Collider2D& c) {
             c.SetEnabled(false);
             c.transform()->SetPosition({5, 0, 0});
             c.SetEnabled(true);
         },
         {"TriggerEnter thing", "TriggerStay thing"}},
        {"AColliderReenabledInPlace", [] { return Make("thing", {0.2f, 0}); },
         [](Collider2D& c) {
             c.SetEnabled(false);
             c.SetEnabled(true);
         },
         {"TriggerEnter thing", "TriggerStay thing", "TriggerEnter thing", "TriggerStay thing..."}},
        // Carried at 0.1 m a step from 1.25 m, it reaches the zone at the third step after the change.
        {"AStaticColliderPutUnderAMovingBody", [] { return Make("thing", {1.25f, 0}); },
         [](Collider2D& c) { c.transform()->SetParent(MakeCarrier({3, 0}, {-5, 0})->transform()); },
         {"TriggerEnter thing", "TriggerStay thing..."}},
        {"AColliderTakenFromUnderAMovingBody",
         [] {
             auto* part = Make("thing", {1.25f, 0});
             part->transform()->SetParent(MakeCarrier({3, 0}, {-5, 0})->transform());
             return part;
         },
         [](Collider2D& c) { c.transform()->SetParent(nullptr); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* zone = Make("zone", {0, 0}, RigidbodyType2D::Kinematic, true);
        auto* log = zone->gameObject()->AddComponent<ContactLog>();
        Collider2D* thing = c.make();
        Steps(2);
        c.change(*thing);
        Steps(5);
        EXPECT_EQ(log->Folded(), c.heard);
        Object::DestroyImmediate(zone->gameObject());
        Object::DestroyImmediate(thing->transform()->root()->gameObject());
        Steps(1);
    }
}

// The step's own moves of a body and of the colliders below it are no script's doing: nothing is rebuilt or
// teleported for them, so the body keeps its speed and a collider on a child keeps its place on the body.
TEST_F(PhysicsSyncTest, WhatAStepMovesStaysTheStepsOwn) {
    auto* carrier = MakeCarrier({0, 0}, {5, 0});
    auto* part = Make("part", {0, 1});
    part->transform()->SetParent(carrier->transform());
    Steps(10);
    EXPECT_NEAR(carrier->transform()->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(part->transform()->position().x, 1.0f, 1e-4f);
    EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 1.4f}), part);
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 1.4f}), nullptr);

    // A script's move of the child after that is still seen.
    part->transform()->SetLocalPosition({0, 3, 0});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({1.1f, 3.4f}), part);
    EXPECT_EQ(Physics2D::OverlapPoint({1.1f, 1.0f}), nullptr);
}

// Each change of the hierarchy, made one after the other, and the body the collider belongs to after the step.
TEST_F(PhysicsSyncTest, AColliderBelongsToTheNearestBodyAfterEachChangeOfHierarchy) {
    auto* outer = MakeCarrier({0, 0}, {0, 0});
    auto* inner = MakeCarrier({0, 0}, {0, 0});
    inner->transform()->SetParent(outer->transform());
    auto* mid = GameObject::Create("mid");
    mid->transform()->SetParent(inner->transform());
    auto* part = Make("part", {0, 0});
    part->transform()->SetParent(mid->transform());
    Rigidbody2D* outerBody = outer->GetComponent<Rigidbody2D>();
    Rigidbody2D* innerBody = inner->GetComponent<Rigidbody2D>();

    const struct {
        const char* name;
        std::function<void()> change;
        std::function<Rigidbody2D*()> belongsTo;
    } steps[] = {
        {"UnderTheInnerBody", [] {}, [&] { return innerBody; }},
        {"MovedUnderTheOuterOne", [&] { part->transform()->SetParent(outer->transform()); }, [&] { return outerBody; }},
        {"BackUnderTheInnerOne", [&] { part->transform()->SetParent(mid->transform()); }, [&] { return innerBody; }},
        {"ItsParentMovedUnderTheOuterOne", [&] { mid->transform()->SetParent(outer->transform()); },
         [&] { return outerBody; }},
        {"ItsParentTakenOutOfBoth", [&] { mid->transform()->SetParent(nullptr); }, [] { return nullptr; }},
        {"ItsParentPutBack", [&] { mid->transform()->SetParent(inner->transform()); }, [&] { return innerBody; }},
        {"TheInnerBodyDestroyed", [&] { Object::DestroyImmediate(innerBody); }, [&] { return outerBody; }},
        {"AnotherInnerBodyAdded", [&] { innerBody = inner->AddComponent<Rigidbody2D>(); }, [&] { return innerBody; }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        Steps(1);
        EXPECT_EQ(part->attachedRigidbody(), s.belongsTo());
    }
}

namespace {

// Moves its object to x = 4 when it first hears a trigger, from inside the step's messages.
class MoveAwayOnEnter : public Script {
public:
    void OnTriggerEnter2D(Collider2D&) override { transform()->SetPosition({4, 0, 0}); }
};

}  // namespace

// Each way a collider can come to disagree with its transform between two steps; after the change and one step,
// a query at the thing's new place finds it and one at its old place does not. A world where nothing changed
// skips this work, so each case checks that its change is not taken for no change.
TEST_F(PhysicsSyncTest, EveryWayAColliderIsMovedIsFollowedByItsShape) {
    const struct {
        const char* name;
        std::function<Collider2D*()> make;  // the thing, at x = 0
        std::function<void(Collider2D&)> change;
        Vector2 now;
    } cases[] = {
        {"ItsObjectMoved", [] { return Make("thing", {0, 0}); },
         [](Collider2D& c) { c.transform()->SetPosition({2, 0, 0}); }, {2, 0}},
        {"AnAncestorWithoutCollidersMoved",
         [] {
             auto* thing = Make("thing", {0, 0});
             auto* mid = GameObject::Create("mid");
             mid->transform()->SetParent(GameObject::Create("top")->transform());
             thing->transform()->SetParent(mid->transform());
             return thing;
         },
         [](Collider2D& c) { c.transform()->root()->SetPosition({0, 2, 0}); }, {0, 2}},
        {"AnAncestorTurned",
         [] {
             auto* thing = Make("thing", {2, 0});
             thing->transform()->SetParent(GameObject::Create("top")->transform());
             return thing;
         },
         [](Collider2D& c) { c.transform()->root()->Rotate({0, 0, 90}); }, {0, 2}},
        {"ItsObjectMovedOnABody",
         [] {
             auto* thing = Make("thing", {0, 0});
             thing->transform()->SetParent(MakeCarrier({0, 0}, {0, 0})->transform());
             return thing;
         },
         [](Collider2D& c) { c.transform()->SetLocalPosition({0, -2, 0}); }, {0, -2}},
        {"ItsBodyMovedByItsTransform", [] { return Make("thing", {0, 0}, RigidbodyType2D::Dynamic); },
         [](Collider2D& c) { c.transform()->SetPosition({-2, 0, 0}); }, {-2, 0}},
        {"PutUnderABodyThatThenMoves", [] { return Make("thing", {0, 0}); },
         [](Collider2D& c) { c.transform()->SetParent(MakeCarrier({0, 0}, {50, 0})->transform()); }, {1, 0}},
        // Its object's first body goes: that body's leaving finds itself still first and bodiless, so the collider
        // is left static below the second one, and the step's write-back moves it. The step's own bookkeeping must
        // not pass over that.
        {"LeftStaticBelowAMovingBody",
         [] {
             auto* thing = Make("thing", {0, 0});
             auto* top = GameObject::Create("top");
             top->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
             top->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
             thing->transform()->SetParent(top->transform());
             return thing;
         },
         [](Collider2D& c) {
             std::vector<Rigidbody2D*> bodies = c.transform()->root()->gameObject()->GetComponents<Rigidbody2D>();
             Object::DestroyImmediate(bodies[0]);
             bodies[1]->SetVelocity({0, 100});
         },
         {0, 2}},
        {"ItsTransformReplaced",
         [] {
             auto* thing = Make("thing", {0, 0});
             thing->gameObject()->AddComponent<RectTransform>();
             return thing;
         },
         [](Collider2D& c) { c.transform()->SetPosition({2, 2, 0}); }, {2, 2}},
        // The new transform's count of changes reaches the one the collider last synced with, just as it moves.
        {"ItsTransformReplacedThenMovedAsOftenAsTheOld",
         [] { return Make("thing", {0, 0}); },
         [](Collider2D& c) {
             unsigned long synced = c.transform()->version();
             c.gameObject()->AddComponent<RectTransform>();
             for (int i = 1; c.transform()->version() + 1 < synced; ++i) c.transform()->SetPosition({0, float(i), 0});
             c.transform()->SetPosition({2, 2, 0});
         },
         {2, 2}},
        {"ItsBodyRemovedThenMoved",
         [] { return Make("thing", {0, 0}, RigidbodyType2D::Kinematic); },
         [](Collider2D& c) {
             Object::DestroyImmediate(test::BodyOf(&c));
             c.transform()->SetPosition({0, -2, 0});
         },
         {0, -2}},
        {"MovedByAScriptHearingTheStep",
         [] {
             auto* thing = Make("thing", {0, 0}, RigidbodyType2D::Kinematic, true);
             thing->gameObject()->AddComponent<MoveAwayOnEnter>();
             return thing;
         },
         [](Collider2D&) { Make("visitor", {0, 0}); }, {4, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Collider2D* thing = c.make();
        Steps(2);
        c.change(*thing);
        Steps(1);
        EXPECT_EQ(Physics2D::OverlapPoint(c.now), thing);
        EXPECT_NE(Physics2D::OverlapPoint({0, 0}), thing);
        for (GameObject* go : world.AllObjects())
            if (!go->transform()->parent()) Object::DestroyImmediate(go);
        Steps(1);
    }
}

// A layer change alone, with the layer matrix as it was, refilters the collider's contacts at the next step.
TEST_F(PhysicsSyncTest, ALayerChangeAloneIsSeenAtTheNextStep) {
    physics().settings.IgnoreLayerCollision(8, 10);
    auto* zone = Make("zone", {0, 0}, std::nullopt, true);
    zone->gameObject()->layer = 8;
    auto* log = zone->gameObject()->AddComponent<ContactLog>();
    auto* mover = Make("mover", {0, 0}, RigidbodyType2D::Dynamic);
    mover->gameObject()->layer = 9;
    Steps(2);
    mover->gameObject()->layer = 10;
    Steps(2);
    EXPECT_EQ(log->seen, (Lines{"TriggerEnter mover", "TriggerStay mover", "TriggerExit mover"}));
}
