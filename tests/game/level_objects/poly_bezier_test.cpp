/*
 * Creates PolyBezier in the two ways a scene can, through its registry entry and from scene JSON,
 * and checks which paths it accepts. Load wraps the given path in a one-object scene, builds it in
 * the fixture's world and finds the component by the object's name. Three arrays of equal length
 * are kept; unequal ones leave the path empty and log an error.
 */
#include <gtest/gtest.h>

#include "engine/core/debug.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/scene_reader.hpp"
#include "game/level_objects/poly_bezier.hpp"

using namespace engine;
using game::PolyBezier;

namespace {

class PolyBezierTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetStderrEnabled(false); }
    // The setting is static and outlives the test, so it is turned on again for the tests that
    // follow.
    void TearDown() override { Debug::SetStderrEnabled(true); }

    // The path as a scene file holds it, read by the scene reader (Awake runs once its fields are set).
    PolyBezier* Load(const nlohmann::json& path) {
        nlohmann::json scene = {
            {"format", kSceneFormat},
            {"objects", {{{"id", 1}, {"name", "Path"}, {"components", {{{"type", "PolyBezier"}, {"path", path}}}}}}}};
        SceneReader(DataFolder(), "scenes/map.json").Build(scene);
        return GameObject::Find("Path")->GetComponent<PolyBezier>();
    }

    World world;
};

}  // namespace

TEST_F(PolyBezierTest, IsRegisteredAndStartsEmpty) {
    const TypeInfo* info = Registry::Instance().Find("PolyBezier");
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->addTo, nullptr);
    ASSERT_NE(info->fields, nullptr);
    auto* bezier = dynamic_cast<PolyBezier*>(info->addTo(*GameObject::Create("g")));
    ASSERT_NE(bezier, nullptr);
    EXPECT_TRUE(bezier->path.points.empty());
    EXPECT_EQ(bezier->path.SegmentCount(), 0);
}

TEST_F(PolyBezierTest, LoadedPathWithEqualArraysIsKept) {
    // Has to exist before Load, because the path is checked while the scene is being built.
    LogCapture log;
    auto* bezier = Load({{"points", {{0, 0, 0}, {2, 2, 0}}},
                         {"inHandles", {{0, 0, 0}, {1, 2, 0}}},
                         {"outHandles", {{1, 0, 0}, {3, 3, 0}}}});
    EXPECT_EQ(log.Count(LogType::Error), 0);
    // Two points make one segment, and t = 1 is its end, the point (2, 2, 0), hence y = 2.
    ASSERT_EQ(bezier->path.SegmentCount(), 1);
    EXPECT_EQ(bezier->path.GetPoint(1.0f).y, 2.0f);
    EXPECT_EQ(bezier->path.outHandles[1].x, 3.0f);
}

TEST_F(PolyBezierTest, LoadedPathWithUnequalArraysIsRefusedWithAClearError) {
    LogCapture log;
    auto* bezier = Load({{"points", {{0, 0, 0}, {2, 2, 0}, {4, 0, 0}}},
                         {"inHandles", {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}}},
                         {"outHandles", {{1, 0, 0}, {3, 3, 0}}}});
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Path (PolyBezier): path refused, it has 3 points but 3 in-handles and 2 out-handles"));
    EXPECT_TRUE(bezier->path.points.empty());
    // Emptying the points alone would leave 3 in-handles and 2 out-handles behind, so consistency
    // is checked as well.
    EXPECT_TRUE(bezier->path.IsConsistent());
}
