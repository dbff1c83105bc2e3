#pragma once
// Component types the scene tests load from files, and the fixture every scene test starts from: a fresh world,
// the log captured and kept off stderr, the trace cleared.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/math.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/data_folder.hpp"
#include "tests/support/trace.hpp"

namespace scene_test {

enum class Mode { Idle, Run, Fly };
constexpr engine::EnumName kModeNames[] = {{"Idle", 0}, {"Run", 1}, {"Fly", 2}};
inline std::span<const engine::EnumName> EnumNames(Mode) { return kModeNames; }

struct Waypoint {
    float delay = 0;
    engine::Ref<engine::GameObject> target;
    void Fields(engine::FieldVisitor& f) {
        f("delay", delay);
        f("target", target);
    }
};

class SceneTestMover;

// A field of every kind; notes its lifecycle in the trace, with whether its link was set before Awake.
class SceneTestProbe : public engine::Script {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    std::string sprite;  // an asset path
    engine::Vector2 offset;
    engine::Vector3 point;
    engine::Vector4 rect;
    engine::Quaternion turn;
    engine::Color tint = engine::Color::white;
    Mode mode = Mode::Idle;
    std::vector<float> weights;
    std::vector<std::vector<int>> grid;
    std::vector<engine::Ref<engine::GameObject>> targets;
    Waypoint waypoint;
    std::vector<Waypoint> route;
    engine::Ref<engine::GameObject> target;
    engine::Ref<SceneTestProbe> peer;
    engine::Ref<SceneTestMover> mover;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<engine::GameObject> prefab;

    void Fields(engine::FieldVisitor& f);
    void Awake() override;
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnLevelWasLoaded(int level) override { Note("OnLevelWasLoaded " + std::to_string(level)); }

private:
    void Note(const std::string& what) { test::Trace().push_back(gameObject()->name + "." + what); }
};

// Moves its object along x at `speed` units per second.
class SceneTestMover : public engine::Script {
public:
    float speed = 1;
    void Fields(engine::FieldVisitor& f) { f("speed", speed); }
    void Update() override;
};

// Needs a mover on its object, so the engine adds one with it.
class SceneTestNeedy : public engine::Script {
public:
    using RequiredComponents = engine::Requires<SceneTestMover>;
    int level = 0;
    void Fields(engine::FieldVisitor& f) { f("level", level); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetStderrEnabled(false);
        test::Trace().clear();
    }
    void TearDown() override { engine::Debug::SetStderrEnabled(true); }

    // The trace entries that contain `text`, in order.
    static std::vector<std::string> TraceOf(const std::string& text);

    engine::World world;
    engine::LogCapture log;
};

// With the player settings of the fixture data folder applied, so its scenes' tags and layers exist.
class FixtureDataTest : public SceneTest {
protected:
    void SetUp() override;
    const engine::DataFolder fixtures{AMBRIX_TEST_FIXTURES "/scene_data"};
};

}  // namespace scene_test
