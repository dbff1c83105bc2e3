/*
 * Renderers are built in code, without data files, and what they would draw is checked as numbers:
 * the sorted order, sprite corners, mesh normals and bounds, skinned vertices and line points. No
 * picture is made. The sorting layers are a static list shared by the whole process, so the
 * fixture sets three of them before a test and puts the plain list back afterwards. The sprite
 * tests go through one helper that places a renderer by layer, order and depth.
 */
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/render/sorting_layer.hpp"
#include "engine/render/sprite_renderer.hpp"

using namespace engine;

namespace {

// TearDown matters as much as SetUp: without it the three layer names would stay in place for
// tests that run later in the same process.
class RenderersTest : public ::testing::Test {
protected:
    void SetUp() override { SortingLayer::names = {"Background", "Default", "Foreground"}; }
    void TearDown() override { SortingLayer::names = {"Default"}; }
    World world;
};

// The depth is set as the transform's z, which decides between sprites of equal layer and order.
// The returned pointer belongs to the new game object.
SpriteRenderer* MakeSprite(const std::string& name, const std::string& layer, int order, float z) {
    auto* r = GameObject::Create(name)->AddComponent<SpriteRenderer>();
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    r->transform()->SetPosition(Vector3(0, 0, z));
    return r;
}

}  // namespace

TEST_F(RenderersTest, DrawingOrderIsLayerThenOrderThenFartherFirst) {
    std::vector<Renderer*> renderers = {
        MakeSprite("front", "Foreground", -5, 0), MakeSprite("high", "Default", 3, 0),
        MakeSprite("near", "Default", 0, -1),     MakeSprite("far", "Default", 0, 4),
        MakeSprite("back", "Background", 100, 0), MakeSprite("unknown layer", "NoSuchLayer", 1, 0),
        MakeSprite("tie a", "Default", 0, 0),     MakeSprite("tie b", "Default", 0, 0),
    };
    // Sorts the vector in place, first drawn first.
    SortForDrawing(renderers);
    std::vector<std::string> names;
    for (Renderer* r : renderers) names.push_back(r->gameObject()->name);
    // Layers win over orders: "back" has order 100 and still comes first, "front" has -5 and comes
    // last. Within Default, the order-0 sprites go from z 4 to z -1, and the two ties keep the
    // order they were passed in. A layer name that is not in the list counts as Default, so
    // "unknown layer" with order 1 sits between the zeros and "high" with 3.
    EXPECT_EQ(names, (std::vector<std::string>{"back", "far", "tie a", "tie b", "near", "unknown layer", "high", "front"}));
}

TEST_F(RenderersTest, SpriteCornersFollowPivotFlipAndTransform) {
    auto texture = std::make_shared<Texture>();
    texture->width = 200;
    texture->height = 100;
    SpriteRenderer* r = MakeSprite("s", "Default", 0, 0);
    r->sprite = Sprite::Create(texture, Rect(0, 0, 200, 100), Vector2(0, 0), 100);  // pivot bottom left
    r->transform()->SetPosition(Vector3(5, 5, 0));
    r->transform()->SetLocalScale(Vector3(2, 2, 1));
    auto corners = r->WorldCorners();
    // The sprite is 2x1 units and the scale doubles it to 4x2. Corner 0 is the bottom left, at the
    // pivot (5, 5), and corner 2 the opposite one, at (5 + 4, 5 + 2).
    EXPECT_EQ(corners[0], Vector3(5, 5, 0));
    EXPECT_EQ(corners[2], Vector3(9, 7, 0));

    r->flipX = true;
    corners = r->WorldCorners();
    // Flipping moves the corners but not their numbering: corner 2 goes from 5 + 4 to 5 - 4 = 1,
    // so corner 0 is now on the right. The bounds must therefore take the smallest and largest
    // values and not trust the corner order.
    EXPECT_EQ(corners[0], Vector3(5, 5, 0)) << "mirrored around the pivot";
    EXPECT_EQ(corners[2], Vector3(1, 7, 0));
    EXPECT_EQ(r->bounds().min(), Vector3(1, 5, 0));
    EXPECT_EQ(r->bounds().max(), Vector3(5, 7, 0));
}

TEST_F(RenderersTest, MeshNormalsAndBoundsAreRecomputedFromTheVertices) {
    Mesh mesh;
    mesh.vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 2}};
    mesh.triangles = {0, 1, 2, 1, 3, 2, 0, 9, 1};  // the last one is broken and ignored
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.bounds.min(), Vector3(-1, -1, 0));
    EXPECT_EQ(mesh.bounds.max(), Vector3(1, 1, 2));
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals.size(), 4u);
    // Of the valid triangles only 0, 1, 2 uses vertex 0, so its normal is that triangle's own:
    // edges (0, 2, 0) and (2, 0, 0) have the cross product (0, 0, -4), which normalises to -z.
    EXPECT_EQ(mesh.normals[0], Vector3(0, 0, -1)) << "clockwise seen from the front faces -z";
    EXPECT_NEAR(mesh.normals[3].magnitude(), 1, 1e-6f);
    // Vertex 3 belongs to triangle 1, 3, 2 alone, whose edges (2, 0, 2) and (2, -2, 0) give (4, 4,
    // -4) before normalising.
    EXPECT_GT(mesh.normals[3].x, 0) << "the raised corner tilts its triangle";
}

TEST_F(RenderersTest, SkinnedVerticesFollowTheirBones) {
    // A bar from x = 0 to x = 2 with a bone at each end; the middle vertex belongs to both equally.
    auto* bar = GameObject::Create("bar");
    bar->transform()->SetPosition(Vector3(10, 0, 0));
    auto* skin = bar->AddComponent<SkinnedMeshRenderer>();
    Transform* left = GameObject::Create("left")->transform();
    Transform* right = GameObject::Create("right")->transform();
    // With false the bones keep their local position, so they move along with the bar to world x =
    // 10 instead of staying at the world origin.
    left->SetParent(bar->transform(), false);
    right->SetParent(bar->transform(), false);
    right->SetLocalPosition(Vector3(2, 0, 0));

    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}};
    mesh->boneWeights.resize(3);  // the fourth vertex has no weights
    // Four bone indices come first, then the four weights that go with them. The middle vertex
    // below has bones 0 and 1 at 0.5 each.
    mesh->boneWeights[0] = {0, 0, 0, 0, 1, 0, 0, 0};
    mesh->boneWeights[1] = {0, 1, 0, 0, 0.5f, 0.5f, 0, 0};
    mesh->boneWeights[2] = {1, 0, 0, 0, 1, 0, 0, 0};
    Matrix4x4 meshToWorld = bar->transform()->localToWorldMatrix();
    // A bind pose takes a mesh point into the bone's own space as it is at rest, so it has to be
    // stored before the bones are moved. For the right bone, the vertex at (2, 0) becomes (0, 0).
    for (Transform* bone : {left, right}) mesh->bindposes.push_back(bone->worldToLocalMatrix() * meshToWorld);
    skin->sharedMesh = mesh;
    skin->bones = {left, right};

    auto rest = skin->SkinnedVertices();
    EXPECT_EQ(rest[0], Vector3(10, 0, 0));
    EXPECT_EQ(rest[1], Vector3(11, 0, 0));
    EXPECT_EQ(rest[2], Vector3(12, 0, 0));

    // Raise the right bone by 1 and turn it a quarter: its vertex (at the bone) rises, the middle one half-way
    // between (1, 0) and where the turned right bone puts it: (2, 1) + 90 degrees of (-1, 0) = (2, 0).
    right->SetLocalPosition(Vector3(2, 1, 0));
    right->SetLocalEulerAngles(Vector3(0, 0, 90));
    auto posed = skin->SkinnedVertices();
    EXPECT_EQ(posed[0], Vector3(10, 0, 0));
    // Half-way between (1, 0) and (2, 0) is 1.5, plus the bar's 10.
    EXPECT_EQ(posed[1], Vector3(11.5f, 0, 0));
    EXPECT_EQ(posed[2], Vector3(12, 1, 0));
    EXPECT_EQ(posed[3], Vector3(12, 1, 0)) << "no weights: moves with the renderer's own transform";

    Object::DestroyImmediate(right->gameObject());
    // The skin's bone list is not touched after the destruction. Vertex 2 hangs wholly on the lost
    // bone and drops from (12, 1) back to (12, 0).
    EXPECT_EQ(skin->SkinnedVertices()[2], Vector3(12, 0, 0)) << "a destroyed bone leaves its vertices at rest";
}

TEST_F(RenderersTest, LinePointsAndTheirWorldPositions) {
    LogCapture log;
    auto* line = GameObject::Create("aim")->AddComponent<LineRenderer>();
    line->transform()->SetPosition(Vector3(1, 1, 0));
    line->SetVertexCount(2);
    line->SetPosition(0, Vector3(0, 0, 0));
    line->SetPosition(1, Vector3(3, 4, 0));
    // One past the last valid index: it is reported and ignored, and must not make the line
    // longer.
    line->SetPosition(2, Vector3(9, 9, 9));
    EXPECT_TRUE(log.Contains(LogType::Error, "index 2 is outside its 2 points"));
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->WorldPositions()[1], Vector3(3, 4, 0)) << "world space by default";
    line->useWorldSpace = false;
    // The stored point is still (3, 4); the switch changes how it is read, so the line's own
    // position (1, 1) is now added.
    EXPECT_EQ(line->WorldPositions()[1], Vector3(4, 5, 0));
}
