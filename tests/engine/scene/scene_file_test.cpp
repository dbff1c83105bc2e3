/*
 * Loads scenes from JSON and checks the objects that result, then saves objects and checks the
 * JSON. Most tests load through the fixture's helper, which reads a file of the fixtures folder
 * and hands the parsed JSON to a scene reader; some build from JSON in memory. The round-trip and
 * copy tests compare whole documents rather than single fields, so loading, copying and saving
 * check one another.
 */
#include <gtest/gtest.h>

#include "engine/scene/instantiate.hpp"
#include "engine/scene/prefab.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/scene/scene_writer.hpp"
#include "tests/engine/scene/scene_test_types.hpp"

using namespace engine;
using namespace scene_test;

namespace {

class SceneFileTest : public FixtureDataTest {
protected:
    // The result lists root objects only, which is the form SaveObjects takes to save whole trees.
    std::vector<GameObject*> Load(const std::string& file) {
        return SceneReader(fixtures, file).Build(fixtures.ReadJson(file, kSceneFormat));
    }
    // Finds active objects only and doesn't check for null, so the name must belong to an active
    // object.
    static SceneTestProbe* Probe(const char* name) { return GameObject::Find(name)->GetComponent<SceneTestProbe>(); }
};

// Renames objects of a saved file, so a copy can be compared with its original.
void RenameRoot(nlohmann::json& saved, const std::string& from, const std::string& to) {
    // Iterating by reference changes the saved document itself. Every object with a matching name
    // is renamed, not just a root.
    for (auto& object : saved["objects"])
        if (object["name"] == from) object["name"] = to;
}

}  // namespace

TEST_F(SceneFileTest, FieldsOfEveryKindAreReadFromTheFile) {
    Load("scenes/level1.json");
    ASSERT_EQ(log.Count(LogType::Error), 0) << (log.entries().empty() ? "" : log.entries()[0].message);
    SceneTestProbe* hero = Probe("Hero");
    EXPECT_TRUE(hero->flag);
    EXPECT_EQ(hero->count, 7);
    EXPECT_FLOAT_EQ(hero->speed, 1.5f);
    EXPECT_EQ(hero->label, "hero");
    EXPECT_EQ(hero->sprite, "sprites/hero.png");
    EXPECT_EQ(hero->offset, Vector2(0.5f, -1));
    EXPECT_EQ(hero->point, Vector3(1, 2, 3));
    EXPECT_EQ(hero->rect, Vector4(0, 0, 4, 2));
    EXPECT_EQ(hero->turn, Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(hero->tint, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(hero->mode, Mode::Fly);
    EXPECT_EQ(hero->weights, (std::vector<float>{0.25f, 0.75f}));
    EXPECT_EQ(hero->grid, (std::vector<std::vector<int>>{{1, 2}, {3}}));
    EXPECT_FLOAT_EQ(hero->waypoint.delay, 2);
    ASSERT_EQ(hero->route.size(), 2u);
    EXPECT_FLOAT_EQ(hero->route[1].delay, 3);
    EXPECT_EQ(hero->route[1].target, nullptr);
}

TEST_F(SceneFileTest, ObjectsGetTheirHierarchyTransformTagAndLayer) {
    Load("scenes/level1.json");
    GameObject* level = GameObject::Find("Level");
    GameObject* hero = GameObject::Find("Hero");
    ASSERT_TRUE(level && hero);
    ASSERT_EQ(level->transform()->childCount(), 2);
    EXPECT_EQ(level->transform()->GetChild(0), hero->transform()) << "children keep the file's order";
    EXPECT_EQ(level->transform()->GetChild(1)->gameObject()->name, "Door");
    EXPECT_EQ(hero->transform()->localPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(hero->transform()->localRotation(), Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(hero->transform()->localScale(), Vector3(2, 2, 1));
    EXPECT_EQ(hero->tag, "Hero");
    EXPECT_EQ(hero->layer, 8) << "a layer by name";
    EXPECT_EQ(GameObject::Find("Door")->layer, 9) << "a layer by number";
    EXPECT_EQ(GameObject::Find("Goal"), nullptr) << "inactive in the file";
    // GameObject::Find passes over inactive objects, but a transform path such as "Door/Goal"
    // still reaches them.
    GameObject* goal = level->transform()->Find("Door/Goal")->gameObject();
    EXPECT_FALSE(goal->activeSelf());
    EXPECT_EQ(goal->GetComponents<SceneTestMover>().size(), 1u)
        << "the mover the needy component brought is the one the file lists, not a second";
    EXPECT_FALSE(goal->GetComponent<SceneTestMover>()->enabled());
}

TEST_F(SceneFileTest, AFlatScaleLeavesTheDepthAloneSoChildrenKeepTheirDepthAndCanBePlaced) {
    const auto scene = nlohmann::json::parse(R"({"format": 1, "objects": [
        {"id": 1, "name": "Scaled", "transform": {"position": [1, 1], "scale": [2, 3]}},
        {"id": 2, "name": "Child", "parent": 1, "transform": {"position": [1, 0, 5]}}]})");
    SceneReader(fixtures, "inline").Build(scene);
    Transform* scaled = GameObject::Find("Scaled")->transform();
    Transform* child = GameObject::Find("Child")->transform();
    EXPECT_EQ(scaled->localScale(), Vector3(2, 3, 1));
    // The child's local (1, 0, 5) is scaled by (2, 3, 1) to (2, 0, 5) and moved by the parent's
    // (1, 1, 0), which gives (3, 1, 5).
    EXPECT_EQ(child->position(), Vector3(3, 1, 5));
    // Going from world to local divides by the parent's scale: (-1 - 1) / 2, (4 - 1) / 3 and 2 / 1
    // give (-1, 1, 2). A depth scale of 0 would make that division impossible.
    child->SetPosition({-1, 4, 2});
    EXPECT_EQ(child->position(), Vector3(-1, 4, 2)) << "the parent's matrix can be inverted";
}

TEST_F(SceneFileTest, ReferencesReachObjectsComponentsAndPrefabsOfTheFile) {
    Load("scenes/level1.json");
    SceneTestProbe* hero = Probe("Hero");
    GameObject* door = GameObject::Find("Door");
    Transform* goal = door->transform()->Find("Goal");
    EXPECT_EQ(hero->target, door);
    EXPECT_EQ(hero->peer, Probe("Level"));
    EXPECT_EQ(hero->mover, hero->GetComponent<SceneTestMover>()) << "{\"ref\": id} takes the object's component of the field's type";
    EXPECT_EQ(Probe("Level")->anchor, goal) << "a transform is a component like any other";
    EXPECT_EQ(hero->targets, (std::vector<Ref<GameObject>>{door, nullptr, goal->gameObject()}));
    EXPECT_EQ(hero->waypoint.target, goal->gameObject());
    EXPECT_EQ(hero->route[0].target, GameObject::Find("Level"));
    // Loading the path again must give the very prefab that the scene's field refers to, since its
    // root is compared by identity.
    Prefab* bullet = Prefab::Load(fixtures, "prefabs/bullet.json");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(hero->prefab, bullet->root());
}

TEST_F(SceneFileTest, LinksAreSetBeforeAnyAwakeAndEveryAwakeComesBeforeAnyStart) {
    Load("scenes/level1.json");
    world.Step(0.02f);
    // Each object's OnEnable directly follows its own Awake, before the next object wakes. The
    // inactive Goal adds no entry.
    std::vector<std::string> expected = {"Level.Awake", "Level.OnEnable", "Hero.Awake linked", "Hero.OnEnable",
                                         "Door.Awake linked", "Door.OnEnable", "Level.Start", "Hero.Start", "Door.Start"};
    EXPECT_EQ(test::Trace(), expected);
}

TEST_F(SceneFileTest, SavedSceneLoadsBackToTheSameFile) {
    std::vector<GameObject*> roots = Load("scenes/level1.json");
    nlohmann::json saved = SaveObjects(roots);
    // The first scene is still alive, so each name now exists twice; the returned roots tell the
    // new objects from the old.
    std::vector<GameObject*> again = SceneReader(fixtures, "saved").Build(saved);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(SaveObjects(again), saved);
    EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Warning), 0);
    // Index 1 is Hero, and its component 1 is the probe. A prefab is saved as its path, a
    // component as the object's id plus the component type. The double braces make a JSON object,
    // because a list made up of pairs that start with a string is taken as members.
    EXPECT_EQ(saved["objects"][1]["components"][1]["prefab"], (nlohmann::json{{"prefab", "prefabs/bullet.json"}}));
    EXPECT_EQ(saved["objects"][1]["components"][1]["peer"], (nlohmann::json{{"ref", 1}, {"component", "SceneTestProbe"}}));
    EXPECT_EQ(saved["objects"][1]["components"][1]["mode"], "Fly");
}

TEST_F(SceneFileTest, CopyOfALoadedTreeSavesAsTheOriginalDoes) {
    std::vector<GameObject*> roots = Load("scenes/level1.json");
    GameObject* copy = Instantiate(roots[0]);
    nlohmann::json original = SaveObjects(roots);
    nlohmann::json copied = SaveObjects({copy});
    // The "(Clone)" added to the root's name is the one difference expected. References within the
    // tree must lead to the copy's own objects, or they would be saved as null.
    RenameRoot(copied, "Level(Clone)", "Level");
    EXPECT_EQ(copied, original);
}

TEST_F(SceneFileTest, ReferenceOutsideTheSavedTreesIsSavedAsNullWithAWarning) {
    Load("scenes/level1.json");
    GameObject* door = GameObject::Find("Door");
    // Only the tree under Door is saved, so Hero has no id in this document that the target could
    // name.
    nlohmann::json saved = SaveObjects({door});
    EXPECT_TRUE(saved["objects"][0]["components"][0]["target"].is_null());
    EXPECT_TRUE(log.Contains(LogType::Warning, "Door (SceneTestProbe).target refers to Hero (GameObject)"));
}

TEST_F(SceneFileTest, SavedSceneLeavesOutThePrefabHolder) {
    Prefab::Load(fixtures, "prefabs/bullet.json");
    GameObject* keeper = GameObject::Create("Keeper");
    Object::DontDestroyOnLoad(keeper);
    // Keeper is in the persistent scene because of DontDestroyOnLoad. The expected size of one
    // shows that the prefab loaded above adds nothing to the saved file.
    nlohmann::json saved = SaveScene(world, kPersistentScene);
    ASSERT_EQ(saved["objects"].size(), 1u);
    EXPECT_EQ(saved["objects"][0]["name"], "Keeper");
}
