/*
 * Checks that a terrain turns its path, width and colour into a strip mesh and draws it. The
 * fixture makes a camera over black, builds a terrain, draws into an offscreen target and reads
 * back the middle pixel. Path, width and colour are plain fields: the mesh is made from them when
 * the terrain wakes and again on Build, so a test that changes one must call Build to see it.
 */
#include "engine/kits/path_terrain.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/host/scene_renderer.hpp"
#include "engine/scene/scene_reader.hpp"
#include "tests/engine/host/offscreen.hpp"

using namespace engine;

namespace {

// A terrain across the middle of the view.
class PathTerrainTest : public ::testing::Test {
protected:
    void SetUp() override { engine_test::MakeViewCamera(Color::black); }

    Ferr2DT_PathTerrain* MakeTerrain(Color color) {
        // The batch holds back waking until the fields are set, so the first mesh is built from
        // these values. The mesh exists once EndBatch returns, which lets a test read it without a
        // step.
        world.BeginBatch();
        auto* terrain = GameObject::Create("ground")->AddComponent<Ferr2DT_PathTerrain>();
        terrain->pathVerts = {{-6, 0}, {0, 0}, {6, 2}};
        terrain->width = 2;
        terrain->vertexColor = color;
        world.EndBatch();
        return terrain;
    }

    std::tuple<int, int, int> DrawnAtCentre() {
        host::SceneRenderer(target.renderer()).Draw();
        return target.Rgb(100, 50);
    }

    World world;
    engine_test::Offscreen target{200, 100};
};

}  // namespace

TEST_F(PathTerrainTest, ANewVertexColourIsDrawnOnlyAfterBuild) {
    auto* terrain = MakeTerrain(Color::red);
    world.Step(0.02f);
    EXPECT_EQ(DrawnAtCentre(), std::make_tuple(255, 0, 0)) << "built when it wakes";

    terrain->vertexColor = Color(0, 1, 0, 1);
    world.Step(0.02f);
    EXPECT_EQ(DrawnAtCentre(), std::make_tuple(255, 0, 0)) << "the drawn mesh keeps its colour until a build";

    // Build is called through the interface, as by a caller that knows no terrain type. It
    // replaces the mesh at once, so no step is needed before drawing.
    static_cast<Ferr2D_IPath*>(terrain)->Build(false);
    EXPECT_EQ(DrawnAtCentre(), std::make_tuple(0, 255, 0));
}

TEST_F(PathTerrainTest, MeshIsAStripOfTheWidthAlongThePath) {
    auto* terrain = MakeTerrain(Color::blue);
    const Mesh& mesh = *terrain->GetComponent<MeshFilter>()->sharedMesh;
    ASSERT_EQ(mesh.vertexCount(), 6);
    // Each path point gives two vertices, the even one below the path and the odd one above. Each
    // segment gives two triangles, so three points make 6 vertices and 12 indices.
    EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4}));
    EXPECT_EQ(mesh.vertices[0], Vector3(-6, -1, 0)) << "across the first point by half the width";
    EXPECT_EQ(mesh.vertices[1], Vector3(-6, 1, 0));
    // The middle point's neighbours are (-6, 0) and (6, 2), so the chord is (12, 2), or (6, 1) /
    // sqrt(37) at unit length. Turned a quarter and scaled by half the width, 1, it gives (1, -6)
    // / sqrt(37) and its opposite.
    EXPECT_EQ(mesh.vertices[2], Vector3(1, -6, 0) / std::sqrt(37.0f)) << "across its neighbours' chord";
    EXPECT_EQ(mesh.vertices[3], Vector3(-1, 6, 0) / std::sqrt(37.0f));
    for (const Color& c : mesh.colors) EXPECT_EQ(c, Color::blue);
    EXPECT_FLOAT_EQ(mesh.uv[5].x, 1) << "the texture runs the whole length";

    terrain->pathVerts = {{0, 0}};
    terrain->Build(true);
    // The old six vertices must go too, and the filter keeps a mesh that is merely empty.
    EXPECT_EQ(terrain->GetComponent<MeshFilter>()->sharedMesh->vertexCount(), 0) << "one point is no strip";
}

TEST_F(PathTerrainTest, ASceneCarriesATerrainThatIsDrawnInItsColour) {
    nlohmann::json scene = nlohmann::json::parse(R"({"format": 1, "objects": [
        {"id": 1, "name": "ground", "components": [
            {"type": "Ferr2DT_PathTerrain", "vertexColor": [0, 0, 1, 1], "pathVerts": [[-8, 0], [8, 0]], "width": 3}]}]})");
    auto roots = SceneReader(DataFolder(), "terrain.json").Build(scene);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_NE(roots[0]->GetComponent<MeshRenderer>(), nullptr) << "it brings its drawing components";
    world.Step(0.02f);
    EXPECT_EQ(DrawnAtCentre(), std::make_tuple(0, 0, 255));
}
