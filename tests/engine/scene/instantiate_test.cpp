/*
 * Copying of object trees and prefabs is tested on a small tree whose components point at each
 * other and at an object outside it. A copy must have its inner references turned to the new
 * objects, wake during the call, and start in the next world step. The order in which callbacks
 * ran is read from a shared trace, which the tests clear just before the part they look at.
 * Prefabs are loaded from files, cached by path and kept out of the running world; what enters the
 * world is their copies.
 */
#include <gtest/gtest.h>

#include "engine/scene/instantiate.hpp"
#include "engine/scene/prefab.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/engine/core/temp_folder.hpp"
#include "tests/engine/scene/scene_test_types.hpp"

using namespace engine;
using namespace scene_test;

namespace {

// The three pointers are null until MakeTree is called, and they then name the originals, never a
// copy. A test can therefore change the tree after making it, and before copying.
class InstantiateTest : public FixtureDataTest {
protected:

    // root (probe: target -> child, peer -> child's probe, targets [root, outside]) with one child (probe:
    // target -> root, anchor -> root's transform, waypoint.target -> outside).
    GameObject* MakeTree() {
        // Has no parent, so it is not part of what Instantiate copies.
        outside = GameObject::Create("Outside");
        root = GameObject::Create("Root");
        child = GameObject::Create("Child");
        child->transform()->SetParent(root->transform());
        // One unit to the side, so that scale and rotation of the root show in the child's world
        // position.
        child->transform()->SetLocalPosition(Vector3(1, 0, 0));
        auto* rootProbe = root->AddComponent<SceneTestProbe>();
        auto* childProbe = child->AddComponent<SceneTestProbe>();
        // Root and child point at each other. Whichever is copied first refers to an object whose
        // copy does not exist yet, so references can be settled only when all copies are there.
        rootProbe->target = child;
        rootProbe->peer = childProbe;
        rootProbe->targets = {root, outside};
        rootProbe->count = 4;
        // References inside structs inside an array, one inward and one outward, to check that the
        // search for references goes down to that depth.
        rootProbe->route = {{1, child}, {2, outside}};
        childProbe->target = root;
        childProbe->anchor = root->transform();
        childProbe->waypoint.target = outside;
        return root;
    }

    GameObject* outside = nullptr;
    GameObject* root = nullptr;
    GameObject* child = nullptr;
};

}  // namespace

TEST_F(InstantiateTest, ReferencesInsideTheCopiedTreeReachTheCopiesAndOutsideOnesStay) {
    GameObject* copy = Instantiate(MakeTree());
    ASSERT_NE(copy, nullptr);
    // Makes sure there is a child before it is fetched.
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* copyChild = copy->transform()->GetChild(0)->gameObject();
    auto* rootProbe = copy->GetComponent<SceneTestProbe>();
    auto* childProbe = copyChild->GetComponent<SceneTestProbe>();
    EXPECT_EQ(rootProbe->target, copyChild);
    EXPECT_EQ(rootProbe->peer, childProbe);
    // One array holds both kinds: the entry for root becomes the copy, the entry for outside stays
    // as it was.
    EXPECT_EQ(rootProbe->targets, (std::vector<Ref<GameObject>>{copy, outside}));
    EXPECT_EQ(rootProbe->route[0].target, copyChild) << "inside nested structs in arrays too";
    EXPECT_EQ(rootProbe->route[1].target, outside);
    EXPECT_EQ(rootProbe->count, 4);
    EXPECT_EQ(childProbe->target, copy);
    EXPECT_EQ(childProbe->anchor, copy->transform());
    EXPECT_EQ(childProbe->waypoint.target, outside);
    EXPECT_EQ(root->GetComponent<SceneTestProbe>()->target, child) << "the original is untouched";
    // The suffix goes to the root of the copy; the child keeps its plain name.
    EXPECT_EQ(copy->name, "Root(Clone)");
    EXPECT_EQ(copyChild->name, "Child");
}

TEST_F(InstantiateTest, CopyWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    MakeTree();
    // Lets the originals start now. Otherwise their Start lines would appear in the later step,
    // mixed with those of the copy.
    world.Step(0.02f);
    test::Trace().clear();
    GameObject* copy = Instantiate(root);
    // An object gets Awake and OnEnable together before its child gets either, and all of it
    // happens inside the Instantiate call, with no step in between.
    std::vector<std::string> woken = {"Root(Clone).Awake linked", "Root(Clone).OnEnable", "Child.Awake linked", "Child.OnEnable"};
    EXPECT_EQ(test::Trace(), woken);
    copy->AddComponent<SceneTestMover>()->speed = 50;
    world.Step(0.02f);
    EXPECT_EQ(TraceOf("Start"), (std::vector<std::string>{"Root(Clone).Start", "Child.Start"}));
    // Speed 50 for a step of 0.02 moves it by 1. A position of 0 would mean that the first update
    // came a frame later.
    EXPECT_NEAR(copy->transform()->position().x, 1.0f, 1e-4f) << "updated in the frame it started";
}

TEST_F(InstantiateTest, PlacementOfTheCopy) {
    MakeTree();
    Transform* holder = GameObject::Create("Holder")->transform();
    holder->SetPosition(Vector3(10, 0, 0));
    root->transform()->SetParent(holder, false);
    // The holder is at x = 10, so the root is at (12, 3) in the world and (2, 3) locally. The two
    // differ so that the checks can tell which one a copy kept.
    root->transform()->SetLocalPosition(Vector3(2, 3, 0));
    root->transform()->SetLocalScale(Vector3(2, 2, 2));
    Quaternion turn = Quaternion::Euler(0, 0, 30);

    GameObject* same = Instantiate(root);
    EXPECT_EQ(same->transform()->parent(), nullptr);
    EXPECT_EQ(same->transform()->position(), Vector3(12, 3, 0)) << "a root copy keeps the original's world position";
    EXPECT_EQ(same->transform()->localScale(), Vector3(2, 2, 2));

    GameObject* under = Instantiate(root, holder);
    EXPECT_EQ(under->transform()->parent(), holder);
    EXPECT_EQ(under->transform()->localPosition(), Vector3(2, 3, 0)) << "under a parent it keeps the local pose";

    GameObject* posed = Instantiate(root, Vector3(-4, 1, 0), turn);
    EXPECT_EQ(posed->transform()->position(), Vector3(-4, 1, 0));
    EXPECT_EQ(posed->transform()->rotation(), turn);
    // The child's local (1, 0, 0) is doubled by the root's scale to (2, 0, 0) and then turned by
    // 30 degrees around the new position.
    EXPECT_EQ(posed->transform()->GetChild(0)->position(), Vector3(-4, 1, 0) + turn * Vector3(2, 0, 0));

    GameObject* posedUnder = Instantiate(root, Vector3(-4, 1, 0), turn, holder);
    EXPECT_EQ(posedUnder->transform()->parent(), holder);
    // The position passed in is a world position even when a parent is given; read as a local one
    // it would end at x = 6.
    EXPECT_EQ(posedUnder->transform()->position(), Vector3(-4, 1, 0));
}

TEST_F(InstantiateTest, CopyKeepsActiveFlagsTagsLayersAndSwitchedOffComponents) {
    MakeTree();
    root->tag = "Hero";
    root->layer = 9;
    child->SetActive(false);
    root->AddComponent<SceneTestMover>()->SetEnabled(false);
    root->AddComponent<SceneTestNeedy>();
    // The original child and its copy are both called "Child", so a line left from the setup could
    // not be told from one caused by the copy.
    test::Trace().clear();
    GameObject* copy = Instantiate(root);
    EXPECT_EQ(copy->tag, "Hero");
    EXPECT_EQ(copy->layer, 9);
    EXPECT_FALSE(copy->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(TraceOf("Child.Awake").size(), 0u) << "an inactive copy does not wake";
    // The needy component brings a mover when it is added. The copy already gets one from the
    // original, and a second would also make the enabled check below unclear.
    ASSERT_EQ(copy->GetComponents<SceneTestMover>().size(), 1u) << "the needy copy does not bring a second mover";
    EXPECT_FALSE(copy->GetComponent<SceneTestMover>()->enabled());
}

TEST_F(InstantiateTest, SpecialisedTransformIsCopiedWithItsFields) {
    auto* panel = GameObject::Create("Panel")->AddComponent<RectTransform>();
    panel->SetAnchorMin(Vector2(0, 0));
    panel->SetAnchorMax(Vector2(1, 0.5f));
    panel->SetSizeDelta(Vector2(-20, 40));
    auto* button = GameObject::Create("Button")->AddComponent<RectTransform>();
    button->SetParent(panel, false);
    button->SetAnchoredPosition(Vector2(5, 6));
    GameObject* copy = Instantiate(panel->gameObject());
    // The cast gives null if the copy has a plain transform, which would have lost the anchors and
    // the size.
    auto* copiedPanel = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(copiedPanel, nullptr);
    EXPECT_EQ(copy->components().size(), 1u) << "it takes the place of the plain transform";
    EXPECT_EQ(copiedPanel->anchorMax(), Vector2(1, 0.5f));
    EXPECT_EQ(copiedPanel->sizeDelta(), Vector2(-20, 40));
    // The child has to keep the special transform as well, not just the root of the copy.
    auto* copiedButton = dynamic_cast<RectTransform*>(copiedPanel->GetChild(0));
    ASSERT_NE(copiedButton, nullptr);
    EXPECT_EQ(copiedButton->anchoredPosition(), Vector2(5, 6));
}

TEST_F(InstantiateTest, NullOriginalIsAnErrorAndGivesNull) {
    // The cast gives the null a type, so that the overload for game objects is chosen.
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    MakeTree();
    Object::DestroyImmediate(root);
    EXPECT_EQ(Instantiate(root), nullptr);
    // One error for each of the two refused calls.
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

TEST_F(InstantiateTest, PrefabIsLoadedOnceAndItsCopiesWake) {
    Prefab* bullet = Prefab::Load(fixtures, "prefabs/bullet.json");
    ASSERT_NE(bullet, nullptr);
    // The same pointer comes back, so callers may load a prefab by path as often as they like.
    EXPECT_EQ(Prefab::Load(fixtures, "prefabs/bullet.json"), bullet);
    // This path would end at the very same file, but any step through .. is refused rather than
    // worked out.
    EXPECT_EQ(Prefab::Load(fixtures, "prefabs/../prefabs/bullet.json"), nullptr) << "no path leaves through ..";
    EXPECT_EQ(Prefab::Of(bullet->root()), bullet);
    // These checks have to come before the first copy is made: a copy writes to the trace and can
    // be found in the world.
    EXPECT_TRUE(test::Trace().empty()) << "the prefab's own objects never wake";
    EXPECT_EQ(GameObject::Find("Bullet"), nullptr) << "nor are they found";
    EXPECT_EQ(world.FindObjectOfType<SceneTestMover>(), nullptr);

    // The given rotation replaces the prefab's own. The copy made without a pose, at the end of
    // this test, keeps the prefab's 45 degrees.
    GameObject* shot = Instantiate(*bullet, Vector3(3, 4, 0), Quaternion::identity);
    EXPECT_EQ(shot->name, "Bullet(Clone)");
    EXPECT_EQ(shot->tag, "Hazard");
    EXPECT_EQ(shot->transform()->position(), Vector3(3, 4, 0));
    GameObject* trail = shot->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(shot->GetComponent<SceneTestProbe>()->target, trail);
    EXPECT_EQ(trail->GetComponent<SceneTestProbe>()->target, shot);
    EXPECT_EQ(trail->GetComponent<SceneTestProbe>()->prefab, shot)
        << "the prefab's root is inside the copied tree, so a reference to it reaches the copy";
    // One for the bullet and one for its trail; a third would mean that an object of the prefab
    // itself had woken.
    EXPECT_EQ(TraceOf("Awake").size(), 2u);

    GameObject* asIs = Instantiate(*bullet);
    EXPECT_EQ(asIs->transform()->rotation(), Quaternion::Euler(0, 0, 45)) << "the prefab's own rotation";
}

TEST_F(InstantiateTest, PrefabFileIsReadOnceAndCachedByPath) {
    engine_test::TempFolder temp;
    std::filesystem::create_directories(temp / "prefabs");
    DataFolder folder(temp.path());
    temp.Write("prefabs/a.json", R"({"format": 1, "objects": [{"id": 1, "name": "First"}]})");
    Prefab* first = Prefab::Load(folder, "prefabs/a.json");
    // The new text makes a second read visible: if the file were opened again, the root would be
    // called "Second".
    temp.Write("prefabs/a.json", R"({"format": 1, "objects": [{"id": 1, "name": "Second"}]})");
    EXPECT_EQ(Prefab::Load(folder, "prefabs/a.json")->root()->name, "First");
    EXPECT_EQ(first->root()->name, "First");
}

TEST_F(InstantiateTest, PrefabWithoutExactlyOneRootIsRefused) {
    engine_test::TempFolder temp;
    DataFolder folder(temp.path());
    // Neither object names a parent, so both are roots, and a prefab has room for one.
    temp.Write("two.json", R"({"format": 1, "objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B"}]})");
    temp.Write("none.json", R"({"format": 1, "objects": []})");
    EXPECT_EQ(Prefab::Load(folder, "two.json"), nullptr);
    EXPECT_EQ(Prefab::Load(folder, "none.json"), nullptr);
    // A missing file also ends in null and a logged error, not in an exception that the caller has
    // to catch.
    EXPECT_EQ(Prefab::Load(folder, "missing.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "two.json: holds 2 root objects"));
    EXPECT_TRUE(log.Contains(LogType::Error, "missing.json: cannot be read"));
    // Load returned null, so the caller has no pointer with which to remove leftovers; the loader
    // has to clear them itself.
    for (GameObject* go : world.AllObjects()) EXPECT_NE(go->name, "A") << "a refused prefab leaves nothing behind";
}
