/*
 * Exercises the object model from outside: component lookup, parenting, transform maths,
 * destruction and activity. Objects come from GameObject::Create, which takes no world, while the
 * fixture keeps one World alive around each test. Small script types serve as probes: some differ
 * just in ancestry, so that lookups by base type can be told apart, and one records callbacks that
 * disagree with its own state. The longest test changes one hierarchy step by step and compares
 * the model's answers with a walk up the parents.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

using namespace engine;

namespace {

// Neither class adds anything; the inheritance is the point. A lookup for Base has to match a
// Derived as well, while a lookup for Derived must pass over a plain Base.
class Base : public Script {};
class Derived : public Base {};
// Asks for both Base and Derived. One Derived on the object meets both demands, because it is a
// Base too.
class Needy : public Script {
public:
    using RequiredComponents = Requires<Base, Derived>;
};
// Derives from Component directly and not from Script, so a test can put one on the stack with no
// game object behind it.
class Record : public Component {};
AMBRIX_COMPONENT(Derived);

// Compares each axis on its own with an absolute tolerance, which suits the small coordinates used
// here and would be too strict for very large ones.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class ObjectModelTest : public ::testing::Test {
protected:
    // The switch is static and so outlives the fixture; TearDown has to turn it on again or later
    // tests in the same process would run without that output.
    void SetUp() override { Debug::SetStderrEnabled(false); }
    void TearDown() override { Debug::SetStderrEnabled(true); }
    World world;
};

}  // namespace

TEST_F(ObjectModelTest, GetComponentMatchesDerivedTypesInOrder) {
    auto* go = GameObject::Create("g");
    // The Derived goes on first, so a lookup for Base must return it ahead of the exact match
    // added after it.
    auto* d = go->AddComponent<Derived>();
    auto* b = go->AddComponent<Base>();
    EXPECT_EQ(go->GetComponent<Base>(), d);
    EXPECT_EQ(go->GetComponents<Base>(), (std::vector<Base*>{d, b}));
    EXPECT_EQ(go->GetComponent<Needy>(), nullptr);
    EXPECT_EQ(d->ToString(), "g (Derived)");
}

TEST_F(ObjectModelTest, RequiredComponentsAreAddedFirstWhenMissing) {
    auto* go = GameObject::Create("g");
    auto* existing = go->AddComponent<Derived>();
    go->AddComponent<Needy>();
    EXPECT_EQ(go->GetComponent<Derived>(), existing) << "present ones are not added twice";
    // Base is satisfied by the Derived already there.
    EXPECT_EQ(go->GetComponents<Base>().size(), 1u);
    // The three are the object's own transform, the Derived and the Needy.
    ASSERT_EQ(go->components().size(), 3u);
}

TEST_F(ObjectModelTest, InChildrenSearchesDepthFirstAndSkipsInactiveUnlessAsked) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a");
    auto* a1 = GameObject::Create("a1");
    auto* b = GameObject::Create("b");
    // Builds root with children a and b, and a1 below a. The Base on a1 is deeper than the one on
    // b but comes first depth first, so the result tells the search apart from one that goes level
    // by level.
    a->transform()->SetParent(root->transform());
    a1->transform()->SetParent(a->transform());
    b->transform()->SetParent(root->transform());
    auto* inA1 = a1->AddComponent<Base>();
    auto* inB = b->AddComponent<Base>();
    EXPECT_EQ(root->GetComponentInChildren<Base>(), inA1);
    // Switching a off hides a1 with it, though a1's own switch stays on. The search then falls
    // through to b, and passing true brings a1 back in its old place.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Base>(), inB);
    EXPECT_EQ(root->GetComponentsInChildren<Base>(true), (std::vector<Base*>{inA1, inB}));
    // The upward search begins at the object itself, and it answers here although a1 is inactive
    // through its parent.
    EXPECT_EQ(a1->GetComponentInParent<Base>(), inA1);
    EXPECT_EQ(root->transform()->Find("a/a1"), a1->transform()) << "Find includes inactive children";
    EXPECT_EQ(root->transform()->Find("a1"), nullptr) << "only direct children by name";
}

TEST_F(ObjectModelTest, DetachedComponentNeverCountsAsDestroyed) {
    // Lives on the stack and belongs to no game object. Destroy followed by a frame must leave it
    // alone, since its lifetime ends with this scope.
    Record record;
    Ref<Record> ref(&record);
    world.Run(2, 0.02f);
    EXPECT_TRUE(ref);
    Object::Destroy(&record);
    world.Step(0.02f);
    EXPECT_TRUE(ref);
    EXPECT_EQ(record.gameObject(), nullptr);
}

TEST_F(ObjectModelTest, RefGoesNullWhenAComponentAloneIsDestroyed) {
    auto* go = GameObject::Create("g");
    Ref<Base> ref(go->AddComponent<Base>());
    // Destroys the component and not its object: the Ref turns null at once, with no frame in
    // between, and go stays usable for the lookups below.
    Object::DestroyImmediate(ref.Get());
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(go->GetComponent<Base>(), nullptr);
    // The request has no effect, because a game object cannot be without its transform; the next
    // line reads it again through go.
    Object::DestroyImmediate(go->transform());
    EXPECT_TRUE(Ref<Transform>(go->transform())) << "a transform cannot be destroyed on its own";
}

TEST_F(ObjectModelTest, FindObjectOfTypeSeesActiveObjectsInCreationOrder) {
    auto* first = GameObject::Create("1")->AddComponent<Base>();
    auto* second = GameObject::Create("2")->AddComponent<Derived>();
    auto* hidden = GameObject::Create("3")->AddComponent<Base>();
    // Switched off after it was created, so it is the activity at the time of the search that
    // counts. The Derived on the second object still matches a search for Base.
    hidden->gameObject()->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Base>(), first);
    EXPECT_EQ(FindObjectsOfType<Base>(), (std::vector<Base*>{first, second}));
    EXPECT_EQ(FindObjectOfType<Derived>(), second);
}

TEST_F(ObjectModelTest, TransformHierarchyKeepsOrDropsTheWorldPose) {
    auto* parent = GameObject::Create("p")->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 0, 90));
    parent->SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("c")->transform();
    child->SetPosition({10, 2, 0});
    // By default SetParent keeps the world pose and works out new local values. The child is (0,
    // 2, 0) away from the parent; undoing the 90 degree turn gives (2, 0, 0), and halving for the
    // scale gives (1, 0, 0). The local scale becomes 1 / 2 for the same reason.
    child->SetParent(parent);
    ExpectNear(child->position(), {10, 2, 0});
    ExpectNear(child->localPosition(), {1, 0, 0});  // one unit along the parent's rotated, doubled x axis
    ExpectNear(child->localScale(), {0.5f, 0.5f, 0.5f});
    ExpectNear(parent->TransformPoint({1, 0, 0}), {10, 2, 0});
    ExpectNear(parent->InverseTransformPoint({10, 2, 0}), {1, 0, 0});

    auto* other = GameObject::Create("o")->transform();
    other->SetLocalPosition({1, 0, 0});
    // With false the local values stay and the world pose changes instead: local (1, 0, 0) is
    // doubled, turned to (0, 2, 0) and moved by the parent's position to (10, 2, 0).
    other->SetParent(parent, false);
    ExpectNear(other->position(), {10, 2, 0});

    parent->SetPosition({0, 0, 0});
    ExpectNear(child->position(), {0, 2, 0});  // children follow their parent
}

TEST_F(ObjectModelTest, RotateAroundAndVersionBumps) {
    auto* t = GameObject::Create("t")->transform();
    auto* child = GameObject::Create("c")->transform();
    child->SetParent(t);
    t->SetPosition({1, 0, 0});
    // Read after the parenting and the first move, so that a higher number later can come just
    // from RotateAround on the parent.
    unsigned long before = child->version();
    // A quarter turn about the origin carries (1, 0, 0) to (0, 1, 0) and turns the object itself
    // by the same 90 degrees.
    t->RotateAround({0, 0, 0}, {0, 0, 1}, 90);
    ExpectNear(t->position(), {0, 1, 0});
    EXPECT_NEAR(t->eulerAngles().z, 90, 1e-3f);
    EXPECT_GT(child->version(), before) << "a parent's move counts as a change of its children";
}

TEST_F(ObjectModelTest, TurningAroundAChildPointKeepsItStillUnderAMirroredParent) {
    // The plain scale is the control. One negative axis mirrors, two together amount to a half
    // turn, and the last case mirrors and doubles at once. In each case x and y have the same
    // size, so a turn about z adds no skew.
    for (Vector3 scale : {Vector3(1, 1, 1), Vector3(-1, 1, 1), Vector3(1, -1, 1), Vector3(-1, -1, 1), Vector3(-2, 2, 1)}) {
        SCOPED_TRACE(testing::Message() << "parent scale " << scale.x << ", " << scale.y << ", " << scale.z);
        auto* mirror = GameObject::Create("mirror")->transform();
        mirror->SetLocalScale(scale);
        auto* bob = GameObject::Create("bob")->transform();
        // Passing false keeps bob's local scale at one, so the parent's mirroring really reaches
        // it. Keeping the world pose would cancel the parent's scale.
        bob->SetParent(mirror, false);
        bob->SetLocalPosition({1, -2, 0});
        auto* pivot = GameObject::Create("pivot")->transform();
        pivot->SetParent(bob, false);
        pivot->SetLocalPosition({0, 3, 0});
        Vector3 fixed = pivot->position();
        // The centre is read anew for each turn, so an error in one turn moves the centre of the
        // next and adds up instead of being corrected. 500 turns of 1.5 degrees make 750, two full
        // rounds and 30 degrees more.
        for (int frame = 0; frame < 500; ++frame) bob->RotateAround(pivot->position(), {0, 0, -1}, 1.5f);
        EXPECT_LT(Vector3::Distance(pivot->position(), fixed), 0.01f) << "only rounding may move it";
        Quaternion turned = Quaternion::Euler(0, 0, 40);
        bob->SetRotation(turned);
        EXPECT_TRUE(bob->rotation() == turned) << "a world rotation set is the one read back";
        // The parent's scale acts along bob's own x axis before the turn: with scale.x at -2, one
        // local unit ends two units away, against the direction in which the rotation points x.
        ExpectNear(bob->TransformPoint({1, 0, 0}) - bob->position(), bob->rotation() * Vector3(scale.x, 0, 0));
    }
}

TEST_F(ObjectModelTest, ReparentingUnderAnInactiveParentDeactivates) {
    auto* inactive = GameObject::Create("off");
    inactive->SetActive(false);
    auto* go = GameObject::Create("g");
    // The object's own switch is left on; just the combined state changes, and that is the one the
    // search by name goes by.
    go->transform()->SetParent(inactive->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(GameObject::Find("g"), nullptr);
}

namespace {
// Adds nothing to Transform; it stands for a transform type that needs to replace the one an
// object is created with.
class WideTransform : public Transform {};
}  // namespace

TEST_F(ObjectModelTest, ASpecialisedTransformTakesThePlaceOfThePlainOne) {
    auto* parent = GameObject::Create("p");
    auto* go = GameObject::Create("g");
    auto* child = GameObject::Create("c");
    go->transform()->SetParent(parent->transform());
    child->transform()->SetParent(go->transform());
    go->transform()->SetLocalPosition({3, 4, 0});
    Ref<Transform> old(go->transform());
    // Replaces the transform made by Create instead of adding a second one. The local position and
    // the links to parent and child must move over, and Refs to the old transform turn null. Plain
    // pointers to it must not be used afterwards.
    auto* wide = go->AddComponent<WideTransform>();
    EXPECT_TRUE(old == nullptr);
    EXPECT_EQ(go->transform(), wide);
    EXPECT_EQ(go->GetComponent<Transform>(), wide);
    EXPECT_EQ(go->components().size(), 1u);
    EXPECT_EQ(wide->localPosition(), Vector3(3, 4, 0));
    EXPECT_EQ(child->transform()->parent(), wide);
    EXPECT_EQ(parent->transform()->GetChild(0), wide);
    // Asking again for a type the object already has as its transform hands back the same one,
    // with no second replacement.
    EXPECT_EQ(go->AddComponent<WideTransform>(), wide);
}

namespace {

// What the object model answers, worked out from scratch by walking up the hierarchy.
bool WalkedActive(const GameObject* go) {
    // Starts at the object's own transform, so its own switch counts as well as those of its
    // ancestors. It reads activeSelf alone and so does not lean on activeInHierarchy, the answer
    // it is compared with.
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

class Witness : public Script {
public:
    // Shared by the witnesses on all objects and kept beyond a single test, so a test must clear
    // it before use.
    static inline std::vector<std::string> wrong;
    // The state must already be switched when a callback runs: a script asking about itself sees
    // on during OnEnable and off during OnDisable.
    void OnEnable() override {
        if (!isActiveAndEnabled()) wrong.push_back("OnEnable of " + GetName() + " saw itself off");
    }
    void OnDisable() override {
        if (isActiveAndEnabled()) wrong.push_back("OnDisable of " + GetName() + " saw itself on");
    }
};

}  // namespace

// Every change of activity, parent or switch is seen at once by the object, its whole subtree and each component.
TEST_F(ObjectModelTest, ActivityFollowsEveryChangeOfTheHierarchy) {
    Witness::wrong.clear();
    std::vector<GameObject*> all;
    auto make = [&](const char* name, GameObject* parent) {
        GameObject* go = GameObject::Create(name);
        // Parents the object before the Witness goes on, so the script is added to an object
        // already in its final place.
        if (parent) go->transform()->SetParent(parent->transform());
        go->AddComponent<Witness>();
        all.push_back(go);
        return go;
    };
    GameObject* root = make("root", nullptr);
    GameObject* a = make("a", root);
    GameObject* b = make("b", a);
    GameObject* c = make("c", b);
    GameObject* other = make("other", nullptr);

    // The steps run in order and each starts from the state the last one left. For example, a and
    // b are both switched off, so switching a on again must leave b and c off until b's own switch
    // is turned on.
    const struct {
        const char* change;
        std::function<void()> apply;
    } steps[] = {
        {"deactivate a middle object", [&] { a->SetActive(false); }},
        {"deactivate below an inactive one", [&] { b->SetActive(false); }},
        {"reactivate the middle, the lower stays off", [&] { a->SetActive(true); }},
        {"reactivate the lower", [&] { b->SetActive(true); }},
        {"deactivate the root", [&] { root->SetActive(false); }},
        {"move a subtree out from under an inactive root", [&] { b->transform()->SetParent(other->transform()); }},
        {"move it back under the inactive root", [&] { b->transform()->SetParent(a->transform(), false); }},
        {"detach to the top", [&] { c->transform()->SetParent(nullptr); }},
        {"switch a script off", [&] { c->GetComponent<Witness>()->SetEnabled(false); }},
        {"switch it on again", [&] { c->GetComponent<Witness>()->SetEnabled(true); }},
        {"switch off a script of an inactive object", [&] { b->GetComponent<Witness>()->SetEnabled(false); }},
        {"add a component to an inactive object", [&] { b->AddComponent<Record>(); }},
        {"reactivate the root", [&] { root->SetActive(true); }},
        {"deactivate an object whose transform is then replaced", [&] {
             // Switched off before the swap, so the new transform must take over an inactive
             // object and the next step must be able to wake it, along with b below it.
             a->SetActive(false);
             a->AddComponent<WideTransform>();
         }},
        {"reactivate it", [&] { a->SetActive(true); }},
        {"deactivate the root again", [&] { root->SetActive(false); }},
        {"destroy at once a subtree below the inactive root", [&] { Object::DestroyImmediate(a); }},
        {"reactivate the root once more", [&] { root->SetActive(true); }},
    };
    for (const auto& step : steps) {
        step.apply();
        for (GameObject* go : all) {
            EXPECT_EQ(go->activeInHierarchy(), WalkedActive(go)) << step.change << ": " << go->name;
            for (auto& component : go->components())
                EXPECT_EQ(component->isActiveAndEnabled(), component->IsEnabledSelf() && WalkedActive(go))
                    << step.change << ": " << component->ToString();
        }
    }
    // c was detached to the top before a was destroyed, and its script was switched off and on
    // again, so it must end up running.
    EXPECT_TRUE(c->GetComponent<Witness>()->isActiveAndEnabled());
    EXPECT_TRUE(Witness::wrong.empty()) << ::testing::PrintToString(Witness::wrong);
}

TEST_F(ObjectModelTest, ADetachedComponentIsNeverActive) {
    // There is no game object to ask, so the answer must be false even though nobody switched the
    // component off.
    Record detached;
    EXPECT_FALSE(detached.isActiveAndEnabled());
}
