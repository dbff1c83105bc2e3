/*
 * Registers the scene tests' components and gives the fixtures their shared helpers. A probe's
 * data passes through Fields, and its lifecycle notes go to the trace that TraceOf filters.
 */
#include "tests/engine/scene/scene_test_types.hpp"

#include "engine/core/registry.hpp"
#include "engine/scene/manifest.hpp"

namespace scene_test {

AMBRIX_COMPONENT(SceneTestProbe);
AMBRIX_COMPONENT(SceneTestMover);
AMBRIX_COMPONENT(SceneTestNeedy);

void SceneTestProbe::Fields(engine::FieldVisitor& f) {
    f("flag", flag);
    f("count", count);
    f("speed", speed);
    f("label", label);
    f("sprite", sprite);
    f("offset", offset);
    f("point", point);
    f("rect", rect);
    f("turn", turn);
    f("tint", tint);
    f("mode", mode);
    f("weights", weights);
    f("grid", grid);
    f("targets", targets);
    f("waypoint", waypoint);
    f("route", route);
    f("target", target);
    f("peer", peer);
    f("mover", mover);
    f("anchor", anchor);
    f("prefab", prefab);
}

// The suffix records whether `target` was already set when Awake ran.
void SceneTestProbe::Awake() { Note(std::string("Awake") + (target ? " linked" : "")); }

void SceneTestMover::Update() {
    // World space keeps the motion along the world's x even under a turned parent.
    transform()->Translate(engine::Vector3(speed * engine::Time::deltaTime, 0, 0), engine::Space::World);
}

void FixtureDataTest::SetUp() {
    SceneTest::SetUp();
    engine::Manifest::Read(fixtures).Apply(world);
}

// Matches anywhere in a line, so both object names and event names work.
std::vector<std::string> SceneTest::TraceOf(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& line : test::Trace())
        if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
}

}  // namespace scene_test
