/*
 * Checks what happens when scripts change the object tree from OnDisable or OnDestroy while that
 * tree is being destroyed. Dying runs whatever function a test stores in it, which puts the test's
 * action in the middle of the destruction. Afterwards the tests look at the surviving objects, at
 * references that should have turned null, and at the errors logged.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.hpp"

using namespace engine;

namespace {

// Its destruction handlers do what the test asks of them.
class Dying : public Script {
public:
    std::function<void(Dying*)> onDisable, onDestroy;
    void OnDisable() override {
        // Calling an empty std::function throws, so a handler that a test did not set is skipped.
        if (onDisable) onDisable(this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(this);
    }
};

class Woken : public Script {
public:
    // Shared by all instances, so a test has to set it to zero before counting.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

class DestructionTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetStderrEnabled(false); }
    void TearDown() override { Debug::SetStderrEnabled(true); }
    World world;
};

// Every live object hangs under live objects and holds only live ones.
void ExpectLiveTreesOnly(World& world, const std::string& what) {
    for (GameObject* go : world.AllObjects()) {
        Transform* parent = go->transform()->parent();
        // A root has no parent, so the null check comes first.
        EXPECT_FALSE(parent && parent->gameObject()->IsDestroyed()) << what << ": " << go->name << " under a dead parent";
        for (Transform* child : go->transform()->children())
            EXPECT_FALSE(child->gameObject()->IsDestroyed()) << what << ": " << go->name << " holds a dead child";
    }
}

}  // namespace

TEST_F(DestructionTest, NothingJoinsOrLeavesADyingTree) {
    struct Case {
        const char* what;
        bool onChild;  // the handlers sit on the dying root's child rather than on the root
        // Sets the handler before anything is destroyed; `outsider` is a live object outside the
        // dying tree.
        std::function<void(Dying*, Transform* outsider)> arm;
    };
    std::vector<Case> cases = {
        {"an object made in OnDestroy under the dying object", false,
         [](Dying* d, Transform*) {
             d->onDestroy = [](Dying* self) { GameObject::Create("made")->transform()->SetParent(self->transform()); };
         }},
        {"a live object moved under the dying object in OnDisable", false,
         [](Dying* d, Transform* outsider) {
             d->onDisable = [outsider](Dying* self) { outsider->SetParent(self->transform()); };
         }},
        {"a dying child moved out to a live object in OnDestroy", true,
         [](Dying* d, Transform* outsider) {
             // The reverse of the cases above: here a dying object tries to leave for a live
             // parent, which would otherwise end up holding a dead child.
             d->onDestroy = [outsider](Dying* self) { self->transform()->SetParent(outsider); };
         }},
    };
    for (auto& c : cases) {
        World w;
        LogCapture log;
        auto* root = GameObject::Create("root");
        auto* child = GameObject::Create("child");
        child->transform()->SetParent(root->transform());
        auto* outsider = GameObject::Create("outsider")->transform();
        c.arm((c.onChild ? child : root)->AddComponent<Dying>(), outsider);
        // Takes effect at once, so the tree can be checked on the next line without a step in
        // between.
        Object::DestroyImmediate(root);
        ExpectLiveTreesOnly(w, c.what);
        EXPECT_TRUE(log.Contains(LogType::Error, "is being destroyed")) << c.what;
        // Two more frames show that no refused move is carried out late.
        w.Run(2, 0.02f);
        EXPECT_EQ(outsider->childCount(), 0) << c.what;
    }
}

TEST_F(DestructionTest, AComponentAddedWhileItsObjectDiesGoesWithIt) {
    LogCapture log;
    Woken::awakes = 0;
    auto* go = GameObject::Create("dying");
    std::vector<Ref<Woken>> added;
    go->AddComponent<Dying>()->onDestroy = [&added](Dying* self) {
        // Eight additions change the object's components while they are being destroyed. The
        // references may be null from the start or become null later; the test accepts both.
        for (int i = 0; i < 8; ++i) added.emplace_back(self->gameObject()->AddComponent<Woken>());
    };
    // Shows that Awake does run in this world, so a count of 1 means that just the components
    // added to the dying object were held back.
    GameObject::Create("bystander")->AddComponent<Woken>();
    Object::Destroy(go);
    world.Run(3, 0.02f);
    EXPECT_EQ(Woken::awakes, 1) << "only the bystander wakes";
    for (auto& ref : added) EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Cannot add Woken to dying"));
}

TEST_F(DestructionTest, ObjectsMadeWhileASceneClosesCloseWithIt) {
    // References rather than plain pointers, because `late` is expected to be destroyed before it
    // is examined.
    Ref<GameObject> late, persistent;
    GameObject::Create("closing")->AddComponent<Dying>()->onDestroy = [&](Dying*) {
        late = GameObject::Create("late");
        persistent = GameObject::Create("kept");
        // Takes this object out of the scene's fate, though it was created while that scene was
        // already closing.
        Object::DontDestroyOnLoad(persistent.Get());
    };
    world.DestroyScene(world.activeScene());
    EXPECT_TRUE(late == nullptr);
    EXPECT_TRUE(persistent != nullptr);
}
