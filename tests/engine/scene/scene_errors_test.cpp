/*
 * Feeds faulty scenes to the scene reader and the level loader and checks both what is logged and
 * what still loads. Most faults are local: the reader logs a message naming file, object and
 * field, leaves out the faulty part and goes on building. Faults of the file as a whole, such as
 * bad JSON or a format that is too new, stop the load and leave the current level in place. The
 * reader tests parse JSON in memory and name a file only for the messages, while the loader test
 * writes real files and steps the world after each load request.
 */
#include <gtest/gtest.h>

#include "engine/scene/manifest.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_reader.hpp"
#include "tests/engine/core/temp_folder.hpp"
#include "tests/engine/scene/scene_test_types.hpp"

using namespace engine;
using namespace scene_test;

namespace {

class SceneErrorsTest : public SceneTest {};

struct FaultCase {
    const char* what;
    // Pasted in after the name member and before the closing brace, so it has no braces of its own
    // and no trailing comma. Each row must give the object a SceneTestProbe with count 2, because
    // the test reads that back.
    const char* faulty;     // the members of object "Faulty" (id 1)
    // Error where a value, component or link can't be used as written, Warning where a member name
    // is unknown and gets skipped.
    LogType type;
    // Matched as a part of the logged text, so some rows leave out the file and the object.
    const char* message;    // what the log must say
};

// Each fault is in object "Faulty"; object "Survivor" (id 2) follows it and must load whole.
const FaultCase kFaults[] = {
    {"unknown component type",
     R"("components": [{"type": "NoSuchThing"}, {"type": "SceneTestProbe", "count": 2}])", LogType::Error,
     R"(broken.json: object "Faulty" (id 1): component type "NoSuchThing" is unknown; left out)"},
    {"wrong field type", R"("components": [{"type": "SceneTestProbe", "count": 2, "speed": "fast"}])", LogType::Error,
     R"(broken.json: object "Faulty" (id 1): SceneTestProbe.speed: expected a number within float range, found "fast")"},
    {"number beyond float range", R"("components": [{"type": "SceneTestProbe", "count": 2, "speed": -1e39}])", LogType::Error,
     R"(broken.json: object "Faulty" (id 1): SceneTestProbe.speed: expected a number within float range, found -1e+39)"},
    {"vector beyond float range", R"("components": [{"type": "SceneTestProbe", "count": 2, "offset": [4e88, 0]}])",
     LogType::Error, R"(broken.json: object "Faulty" (id 1): SceneTestProbe.offset: expected [x, y], found [4e+88,0])"},
    {"dangling reference", R"("components": [{"type": "SceneTestProbe", "count": 2, "target": {"ref": 99}}])", LogType::Error,
     R"(broken.json: object "Faulty" (id 1): SceneTestProbe.target: refers to id 99, which no object of this file has)"},
    {"dangling reference in an array",
     R"("components": [{"type": "SceneTestProbe", "count": 2, "targets": [{"ref": 2}, {"ref": 98}]}])", LogType::Error,
     R"(broken.json: object "Faulty" (id 1): SceneTestProbe.targets[1]: refers to id 98)"},
    {"reference to a component of another type",
     R"("components": [{"type": "SceneTestProbe", "count": 2, "peer": {"ref": 2, "component": "SceneTestMover"}}])",
     LogType::Error, R"(SceneTestProbe.peer: refers to a SceneTestMover, which is not a SceneTestProbe)"},
    {"reference to an object without the component",
     R"("components": [{"type": "SceneTestProbe", "count": 2, "mover": {"ref": 1}}])", LogType::Error,
     R"(SceneTestProbe.mover: refers to "Faulty", which has no SceneTestMover)"},
    {"malformed reference", R"("components": [{"type": "SceneTestProbe", "count": 2, "target": 2}])", LogType::Error,
     R"(SceneTestProbe.target: expected a reference {"ref": id})"},
    {"unknown enum name", R"("components": [{"type": "SceneTestProbe", "count": 2, "mode": "Swim"}])", LogType::Error,
     R"(SceneTestProbe.mode: expected one of Idle, Run, Fly, found "Swim")"},
    {"wrong array element", R"("components": [{"type": "SceneTestProbe", "count": 2, "weights": [1, "x"]}])", LogType::Error,
     R"(SceneTestProbe.weights[1]: expected a number within float range, found "x")"},
    {"wrong field of a nested struct",
     R"("components": [{"type": "SceneTestProbe", "count": 2, "waypoint": {"delay": true}}])", LogType::Error,
     R"(SceneTestProbe.waypoint.delay: expected a number within float range, found true)"},
    {"unknown field", R"("components": [{"type": "SceneTestProbe", "count": 2, "speeed": 3}])", LogType::Warning,
     R"(broken.json: object "Faulty" (id 1): SceneTestProbe.speeed: no such field; ignored)"},
    {"unknown field of a nested struct",
     R"("components": [{"type": "SceneTestProbe", "count": 2, "waypoint": {"delai": 1}}])", LogType::Warning,
     R"(broken.json: object "Faulty" (id 1): SceneTestProbe.waypoint.delai: no such field; ignored)"},
    {"unknown member of an object", R"("colour": 3, "components": [{"type": "SceneTestProbe", "count": 2}])",
     LogType::Warning, R"(broken.json: object "Faulty" (id 1): colour: not a member of an object; ignored)"},
    {"unknown member of a transform",
     R"("transform": {"size": [1, 1]}, "components": [{"type": "SceneTestProbe", "count": 2}])", LogType::Warning,
     R"(broken.json: object "Faulty" (id 1): transform.size: not a member of a transform; ignored)"},
    {"component without a type", R"("components": [{"count": 2}, {"type": "SceneTestProbe", "count": 2}])", LogType::Error,
     R"(broken.json: object "Faulty" (id 1): components[0]: expected {"type": "ComponentType", ...})"},
    {"unknown parent", R"("parent": 42, "components": [{"type": "SceneTestProbe", "count": 2}])", LogType::Error,
     R"(broken.json: object "Faulty" (id 1): parent: no object of this file has the id 42; made a root object)"},
    {"unknown tag", R"("tag": "Nope", "components": [{"type": "SceneTestProbe", "count": 2}])", LogType::Error,
     R"(broken.json: object "Faulty" (id 1): tag: "Nope" is not a tag of the player settings)"},
    {"unknown layer", R"("layer": "Lava", "components": [{"type": "SceneTestProbe", "count": 2}])", LogType::Error,
     R"(broken.json: object "Faulty" (id 1): layer: "Lava" is not a layer)"},
    {"bad transform", R"("transform": {"position": [1, "a"]}, "components": [{"type": "SceneTestProbe", "count": 2}])",
     LogType::Error, R"(broken.json: object "Faulty" (id 1): transform.position: expected [x, y] or [x, y, z])"},
    {"position beyond float range",
     R"("transform": {"position": [1e39, 0]}, "components": [{"type": "SceneTestProbe", "count": 2}])", LogType::Error,
     R"(broken.json: object "Faulty" (id 1): transform.position: expected [x, y] or [x, y, z])"},
};

}  // namespace

TEST_F(SceneErrorsTest, EachFaultIsNamedWithFileObjectAndFieldAndTheRestLoads) {
    for (const FaultCase& fault : kFaults) {
        SCOPED_TRACE(fault.what);
        // Each row gets a new world, because every row creates a "Faulty" and a "Survivor" and the
        // lookups below go by name only.
        World scene;
        // Holds the messages of this row alone, which the count of exactly one below relies on.
        LogCapture faults;
        // Survivor is a child of the faulty object and also refers to it, so it loads whole only
        // if Faulty still exists under its id.
        std::string text = std::string(R"({"format": 1, "objects": [{"id": 1, "name": "Faulty", )") + fault.faulty +
                           R"(}, {"id": 2, "name": "Survivor", "parent": 1, "transform": {"position": [0, 4]},
                                  "components": [{"type": "SceneTestMover", "speed": 3},
                                                 {"type": "SceneTestProbe", "count": 5, "target": {"ref": 1}}]}]})";
        // Parsing must succeed here, so that the fault is left for the reader to find. The
        // out-of-range rows get this far because 1e39 and 4e88 fit a double, though they exceed
        // the largest float, about 3.4e38.
        SceneReader(DataFolder(), "broken.json").Build(nlohmann::json::parse(text));
        EXPECT_TRUE(faults.Contains(fault.type, fault.message))
            << (faults.entries().empty() ? "nothing logged" : faults.entries()[0].message);
        // Both severities are counted together, so a fault that is reported twice, or once as each
        // type, fails the row.
        EXPECT_EQ(faults.Count(LogType::Error) + faults.Count(LogType::Warning), 1) << "one fault, one message";
        GameObject* faulty = GameObject::Find("Faulty");
        // The ASSERTs guard the pointers used below; a failure ends the whole table, not just this
        // row.
        ASSERT_NE(faulty, nullptr) << "the faulty object itself still loads";
        EXPECT_EQ(faulty->GetComponent<SceneTestProbe>()->count, 2) << "and so do its sound fields";
        GameObject* survivor = GameObject::Find("Survivor");
        ASSERT_NE(survivor, nullptr);
        auto* probe = survivor->GetComponent<SceneTestProbe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->count, 5);
        EXPECT_EQ(probe->target, faulty);
        EXPECT_EQ(survivor->GetComponent<SceneTestMover>()->speed, 3);
        EXPECT_EQ(survivor->transform()->localPosition(), Vector3(0, 4, 0));
    }
}

TEST_F(SceneErrorsTest, FieldWithAFaultKeepsItsDefault) {
    // Five members have a value of the wrong kind: a fraction for a whole number, two numbers for
    // a colour, a number for an enum, a string for a bool and a number for a string. The object
    // has no id, which adds no error of its own.
    SceneReader(DataFolder(), "broken.json")
        .Build(nlohmann::json::parse(R"({"format": 1, "objects": [{"name": "A", "components": [
            {"type": "SceneTestProbe", "count": 1.5, "tint": [1, 0], "mode": 2, "flag": "yes", "label": 3}]}]})"));
    auto* probe = GameObject::Find("A")->GetComponent<SceneTestProbe>();
    EXPECT_EQ(probe->count, 0);
    EXPECT_EQ(probe->tint, Color::white);
    EXPECT_EQ(probe->mode, Mode::Idle) << "enums by name only";
    EXPECT_FALSE(probe->flag);
    EXPECT_EQ(probe->label, "");
    // One message for each faulty member shows that the reader goes on after the first fault in a
    // component.
    EXPECT_EQ(log.Count(LogType::Error), 5);
}

TEST_F(SceneErrorsTest, SelfAndCircularParentsAreRefused) {
    SceneReader(DataFolder(), "loop.json")
        .Build(nlohmann::json::parse(R"({"format": 1, "objects": [
            {"id": 1, "name": "A", "parent": 2}, {"id": 2, "name": "B", "parent": 1}, {"id": 3, "name": "C", "parent": 3}]})"));
    // A names a parent that comes later in the file, and the link still works. Links are made in
    // file order: A goes under B first, so B can't go under A any more and stays a root.
    EXPECT_EQ(GameObject::Find("A")->transform()->parent(), GameObject::Find("B")->transform());
    EXPECT_EQ(GameObject::Find("B")->transform()->parent(), nullptr) << "the link that closes the loop is refused";
    EXPECT_EQ(GameObject::Find("C")->transform()->parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, R"(loop.json: object "B" (id 2): parent: the object would be its own ancestor)"));
    EXPECT_TRUE(log.Contains(LogType::Error, R"(loop.json: object "C" (id 3): parent: the object would be its own ancestor)"));
}

TEST_F(SceneErrorsTest, DuplicateIdIsAnErrorAndReferencesReachTheFirst) {
    // When two objects claim id 1, the earlier one keeps it, so {"ref": 1} gives First, and the
    // error names the later one.
    SceneReader(DataFolder(), "twice.json")
        .Build(nlohmann::json::parse(R"({"format": 1, "objects": [{"id": 1, "name": "First"}, {"id": 1, "name": "Second"},
            {"name": "Pointer", "components": [{"type": "SceneTestProbe", "target": {"ref": 1}}]}]})"));
    EXPECT_TRUE(log.Contains(LogType::Error, R"(twice.json: object "Second" (id 1): id: used by an earlier object)"));
    EXPECT_EQ(GameObject::Find("Pointer")->GetComponent<SceneTestProbe>()->target, GameObject::Find("First"));
}

TEST_F(SceneErrorsTest, UnreadableSceneFilesAreRefusedAndTheCurrentSceneStays) {
    struct FileCase {
        const char* what;
        const char* text;
        const char* message;
    };
    // Each of these faults must be found before the current scene is given up. 1e400 is beyond the
    // largest double, about 1.8e308, so the whole file is refused as invalid JSON, whereas 1e39 in
    // the table above parses and costs just one field.
    const FileCase cases[] = {
        {"malformed", R"({"format": 1, "objects": [)", "Level 'Broken' couldn't be loaded: scenes/broken.json: not valid JSON"},
        {"newer format", R"({"format": 2, "objects": []})",
         "scenes/broken.json: format 2 is newer than this build reads (up to 1)"},
        {"no format", R"({"objects": []})", "scenes/broken.json: format: missing"},
        {"not an object", R"([1, 2])", "scenes/broken.json: expected a JSON object"},
        {"number beyond double range", R"({"format": 1, "objects": [{"name": "Far", "transform": {"position": [1e400, 0]}}]})",
         "Level 'Broken' couldn't be loaded: scenes/broken.json: not valid JSON"},
    };
    engine_test::TempFolder data;
    std::filesystem::create_directories(data / "scenes");
    // Both levels are in the build list, since levels are loaded by name and "Broken" has to fail
    // because of its file, not because its name is unknown.
    data.Write("mainData", R"({"format": 1, "buildList": [{"name": "Good", "file": "scenes/good.json"},
                                                         {"name": "Broken", "file": "scenes/broken.json"}]})");
    data.Write("scenes/good.json", R"({"format": 1, "objects": [{"name": "Kept"}]})");
    SceneLoader::Open(data.path());
    SceneLoader::LoadLevel("Good");
    // The load is requested first and its result is looked at only after a step of the world.
    // Every load below follows the same order.
    world.Step(0.02f);
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        data.Write("scenes/broken.json", c.text);
        // Two of the cases expect the same "not valid JSON" message, so without this an earlier
        // entry could satisfy a later case.
        log.Clear();
        SceneLoader::LoadLevel("Broken");
        world.Step(0.02f);
        EXPECT_TRUE(log.Contains(LogType::Error, c.message)) << (log.entries().empty() ? "" : log.entries()[0].message);
        // Kept belongs to the level loaded before, so finding it shows that the old objects were
        // not destroyed.
        EXPECT_NE(GameObject::Find("Kept"), nullptr);
        EXPECT_EQ(SceneLoader::loadedLevelName(), "Good");
    }
    // Here the header is valid and only the objects member is of the wrong kind. That is logged as
    // an error too, but it doesn't stop the load, so the level changes.
    data.Write("scenes/broken.json", R"({"format": 1, "objects": "none"})");
    SceneLoader::LoadLevel("Broken");
    world.Step(0.02f);
    EXPECT_TRUE(log.Contains(LogType::Error, "scenes/broken.json: objects: missing (an array of objects)"));
    EXPECT_EQ(SceneLoader::loadedLevelName(), "Broken") << "a well-formed file without objects loads as an empty scene";
}
