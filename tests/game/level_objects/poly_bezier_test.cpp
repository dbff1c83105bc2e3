#include <gtest/gtest.h>

#include "engine/core/debug.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/level_objects/poly_bezier.hpp"

using namespace engine;
using game::PolyBezier;

namespace {

class PolyBezierTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetStderrEnabled(false); }
    void TearDown() override { Debug::SetStderrEnabled(true); }

    // Fields are set inside a batch, as a scene load sets them before Awake.
    PolyBezier* Load(std::vector<Vector3> points, std::vector<Vector3> inHandles, std::vector<Vector3> outHandles) {
        world.BeginBatch();
        auto* bezier = GameObject::Create("Path")->AddComponent<PolyBezier>();
        bezier->path.points = std::move(points);
        bezier->path.inHandles = std::move(inHandles);
        bezier->path.outHandles = std::move(outHandles);
        world.EndBatch();
        return bezier;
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
    LogCapture log;
    auto* bezier = Load({{0, 0}, {2, 2}}, {{0, 0}, {1, 2}}, {{1, 0}, {3, 3}});
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(bezier->path.SegmentCount(), 1);
    EXPECT_EQ(bezier->path.GetPoint(1.0f).x, 2.0f);
}

TEST_F(PolyBezierTest, LoadedPathWithUnequalArraysIsRefusedWithAClearError) {
    LogCapture log;
    auto* bezier = Load({{0, 0}, {2, 2}, {4, 0}}, {{0, 0}, {1, 2}, {3, 1}}, {{1, 0}, {3, 3}});
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Path (PolyBezier): path refused, it has 3 points but 3 in-handles and 2 out-handles"));
    EXPECT_TRUE(bezier->path.points.empty());
    EXPECT_TRUE(bezier->path.IsConsistent());
}
