/*
 * Checks how a deformable sprite builds its grid mesh, weights each vertex by its distance to bone
 * segments, and bends when bones move. Bones come from Bone and get their segments from Segment;
 * Bind then hands the list to the sprite and runs Initialize, and the results are read from the
 * renderer's shared mesh, property block and skinned vertices. A bone index in a weight is a
 * position in the bound list, so with the root first the next bone is 1. At resolution 1 the
 * vertices run bottom left, bottom right, top left, top right.
 */
#include "game/level_objects/deformable_sprite.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine/core/debug.hpp"
#include "engine/core/world.hpp"
#include "game/level_objects/sprite_bone.hpp"

namespace {

using engine::Ref;
using engine::Transform;
using engine::Vector3;
using game::DeformableSprite;
using game::SpriteBone;

// A sprite at the origin with a root bone; bones are made under it at world positions.
class DeformableSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Some tests provoke errors and read them from the log member, so stderr stays quiet. The
        // switch is static, and TearDown turns it back on.
        engine::Debug::SetStderrEnabled(false);
        sprite = engine::GameObject::Create("Sprite")->AddComponent<DeformableSprite>();
        sprite->resolution = 1;  // four vertices, (-0.5, -0.5) first
        root = Bone("Root", {0, 0.1f, 0});
        sprite->rootBone = root;
    }
    void TearDown() override { engine::Debug::SetStderrEnabled(true); }

    Transform* Bone(const std::string& name, Vector3 at, Transform* parent = nullptr) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<SpriteBone>();
        go->transform()->SetParent(parent ? parent : sprite->transform(), false);
        // Set after parenting, so the point is a world position even under a nested parent.
        go->transform()->SetPosition(at);
        return go->transform();
    }
    // A segment from a bone to a child point.
    Transform* Segment(Transform* from, Vector3 to) {
        // The tip has no SpriteBone: it marks an end point and is not a bone itself. As a child it
        // moves along with its bone, so a bone is put in its bind position before its segment is
        // added.
        auto* tip = engine::GameObject::Create(from->gameObject()->name + " tip")->transform();
        tip->SetParent(from, false);
        tip->SetPosition(to);
        from->GetComponent<SpriteBone>()->children.emplace_back(tip);
        return tip;
    }
    void Bind(std::vector<Transform*> list) {
        // Replaces the whole list, so bones of an earlier Bind no longer count even though their
        // objects still hang under the sprite.
        sprite->bones.assign(list.begin(), list.end());
        sprite->Initialize();
    }
    engine::Mesh& mesh() { return *sprite->skinnedRenderer->sharedMesh; }
    const engine::BoneWeight& WeightsOf(int vertex) { return mesh().boneWeights[size_t(vertex)]; }

    engine::World world;
    engine::LogCapture log;
    DeformableSprite* sprite = nullptr;
    Transform* root = nullptr;
};

}  // namespace

TEST_F(DeformableSpriteTest, GridFollowsResolutionAndTextureAspect) {
    struct Case {
        int resolution;
        int textureWidth, textureHeight;  // 0: no texture
        int vertices, indices;
        float halfWidth;
    };
    // A resolution of n gives (n + 1) squared vertices and 6 n squared indices: 4 gives 25 and 96.
    // The height stays 1 and the width follows the texture's aspect, so 200 by 100 reaches from -1
    // to 1.
    for (Case c : {Case{10, 0, 0, 121, 600, 0.5f}, Case{1, 0, 0, 4, 6, 0.5f}, Case{4, 200, 100, 25, 96, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "resolution " << c.resolution << ", texture " << c.textureWidth);
        sprite->resolution = c.resolution;
        sprite->texture = nullptr;
        if (c.textureWidth > 0) {
            sprite->texture = std::make_shared<engine::Texture>();
            sprite->texture->width = c.textureWidth;
            sprite->texture->height = c.textureHeight;
        }
        Bind({root});
        EXPECT_EQ(sprite->vertexCount, c.vertices);
        EXPECT_EQ(mesh().vertexCount(), c.vertices);
        EXPECT_EQ(int(mesh().triangles.size()), c.indices);
        EXPECT_EQ(mesh().bounds.min(), Vector3(-c.halfWidth, -0.5f, 0));
        EXPECT_EQ(mesh().bounds.max(), Vector3(c.halfWidth, 0.5f, 0));
        EXPECT_EQ(mesh().name, "Sprite" + std::string(DeformableSprite::DeformableMeshSuffix));
    }
    sprite->resolution = 1;
    Bind({root});
    EXPECT_EQ(mesh().triangles, (std::vector<int>{0, 2, 1, 2, 3, 1}));
    EXPECT_EQ(mesh().uv[3], engine::Vector2(1, 1));
}

TEST_F(DeformableSpriteTest, AVertexWithoutSegmentsFallsBackToTheRootBone) {
    Transform* lone = Bone("Lone", {0.4f, 0.4f, 0});  // listed, but without children: no segment
    // Lone is closest to vertex 3 but has no segment to measure to. The weights go to index 1, the
    // root's place in this list, and Lone still gets a bind pose.
    Bind({lone, root});
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(WeightsOf(v).boneIndex0, 1);
        EXPECT_EQ(WeightsOf(v).weight0, 1);
        EXPECT_EQ(WeightsOf(v).weight1, 0);
    }
    EXPECT_EQ(mesh().bindposes.size(), 2u);
}

TEST_F(DeformableSpriteTest, WeightsGoToTheSegmentsStartBoneAndOnlyTheFourHeaviestCount) {
    // Point segments straight below vertex 0 at distances 1 to 5, listed out of order.
    std::vector<Transform*> list = {root};
    // With the root at 0, the bones at distances 5, 3, 1, 4, 2 get the indices 1 to 5, so sorting
    // by distance gives 3, 5, 2, 4.
    for (int d : {5, 3, 1, 4, 2}) {
        Transform* b = Bone("B" + std::to_string(d), {-0.5f, -0.5f - float(d), 0});
        Segment(b, b->position());
        list.push_back(b);
    }
    Bind(list);
    const engine::BoneWeight& w = WeightsOf(0);
    EXPECT_EQ((std::vector<int>{w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3}),
              (std::vector<int>{3, 5, 2, 4})) << "distances 1, 2, 3, 4; the bone at 5 is dropped";
    EXPECT_NEAR(w.weight0 + w.weight1 + w.weight2 + w.weight3, 1, 1e-6);
    EXPECT_NEAR(w.weight0 / w.weight1, 16, 1e-3) << "inverse distance to the fourth power";
}

TEST_F(DeformableSpriteTest, SegmentsShareSlotsByBoneAndTiesKeepBoneOrder) {
    Transform* a = Bone("A", {-0.5f, 1.5f, 0});
    Segment(a, {-0.5f, 2.5f, 0});  // 2 above vertex 0
    Transform* c = Bone("C", {1.5f, -0.5f, 0});
    Segment(c, {2.5f, -0.5f, 0});  // 2 to the right of vertex 0
    for (auto [order, first] : {std::pair{std::vector{root, a, c}, a}, std::pair{std::vector{root, c, a}, c}}) {
        Bind(order);
        // The winner is at index 1 in both orders, so the index is turned back into the bone to
        // see which one it is.
        EXPECT_EQ(sprite->skinnedRenderer->bones[size_t(WeightsOf(0).boneIndex0)], first) << "the bone listed first";
        EXPECT_FLOAT_EQ(WeightsOf(0).weight0, 0.5f);
        EXPECT_FLOAT_EQ(WeightsOf(0).weight1, 0.5f);
    }

    // Vertex 3 is 1 from this segment and about 1.41 from the first. Each segment takes its own
    // slot, about 0.8 and 0.2, and both slots name bone 1 instead of being merged.
    Segment(a, {1.5f, 1.5f, 0});  // a second segment of bone A
    Bind({root, a});
    EXPECT_EQ(WeightsOf(3).boneIndex0, 1);
    EXPECT_EQ(WeightsOf(3).boneIndex1, 1);
    EXPECT_NEAR(WeightsOf(3).weight0 + WeightsOf(3).weight1, 1, 1e-6);
}

TEST_F(DeformableSpriteTest, DistanceToSegment) {
    struct Case {
        Vector3 p, a, b;
        float distance;
    };
    // The distance is to the nearest point of the segment: for x 7 that is the end (4, 0), 3 and 4
    // away, so 5. Coinciding ends leave no direction to project on, and the distance is to the
    // point itself; the point segments in other tests rely on this.
    for (Case c : {Case{{1, 2, 0}, {0, 0, 0}, {4, 0, 0}, 2},   // beside: perpendicular
                   Case{{-3, 4, 0}, {0, 0, 0}, {4, 0, 0}, 5},  // before the start
                   Case{{7, 4, 0}, {0, 0, 0}, {4, 0, 0}, 5},   // past the end
                   Case{{3, 4, 0}, {0, 0, 0}, {0, 0, 0}, 5}})  // coinciding ends
        EXPECT_FLOAT_EQ(DeformableSprite::DistanceToSegment(c.p, c.a, c.b), c.distance);
}

TEST_F(DeformableSpriteTest, AVertexOnASegmentTakesItsBoneWhole) {
    Transform* a = Bone("A", {-0.5f, -1, 0});
    Segment(a, {-0.5f, 1, 0});  // through vertices 0 and 2
    Transform* c = Bone("C", {0.5f, -1, 0});
    Segment(c, {0.5f, 1, 0});  // through vertices 1 and 3
    // Vertex 0 is at distance 0 from A, where a plain inverse distance would be infinite and
    // normalising would give NaN. A must get the whole weight although C is only 1 away.
    Bind({root, a, c});
    EXPECT_EQ(WeightsOf(0).boneIndex0, 1);
    EXPECT_NEAR(WeightsOf(0).weight0, 1, 1e-6);
    EXPECT_FALSE(std::isnan(WeightsOf(0).weight1));
}

TEST_F(DeformableSpriteTest, MovingABoneBendsThePicture) {
    Transform* upper = Bone("Upper", {0, 0, 0});
    root->SetPosition({0, -0.5f, 0});
    Segment(root, {0, 0, 0});
    Segment(upper, {0, 0.5f, 0});
    Bind({root, upper});
    std::vector<Vector3> before = sprite->skinnedRenderer->SkinnedVertices();
    EXPECT_EQ(before[0], Vector3(-0.5f, -0.5f, 0)) << "unbent while the bones are where they were bound";

    // Vertex 2 is 0.5 from the upper segment and about 0.71 from the root's, a weight ratio of 4,
    // so it follows by about 0.8. Vertex 0 has the shares the other way round and follows by about
    // 0.2.
    upper->SetPosition({1, 0, 0});
    std::vector<Vector3> after = sprite->skinnedRenderer->SkinnedVertices();
    EXPECT_GT(after[2].x - before[2].x, 0.5f) << "the top follows the upper bone";
    EXPECT_LT(after[0].x - before[0].x, 0.5f) << "the bottom mostly stays with the root";
}

TEST_F(DeformableSpriteTest, ASpriteFlatInDepthKeepsItsPictureAndBends) {
    // Level layouts scale objects in x and y only, which leaves a depth scale of 0: the sprite's world matrix
    // then has no inverse.
    Transform* upper = Bone("Upper", {0, 0, 0});
    root->SetPosition({0, -0.5f, 0});
    Segment(root, {0, 0, 0});
    Segment(upper, {0, 0.5f, 0});
    // Scaled after the bones are placed, so bones and picture grow together and the root ends at y
    // -1. Doubling every distance leaves the ratios between the weights unchanged.
    sprite->transform()->SetLocalScale({2, 2, 0});
    Bind({root, upper});
    std::vector<Vector3> before = sprite->skinnedRenderer->SkinnedVertices();
    EXPECT_EQ(before[0], Vector3(-1, -1, 0)) << "unbent, at twice the size";
    EXPECT_EQ(before[3], Vector3(1, 1, 0));
    EXPECT_EQ(WeightsOf(3).boneIndex0, 1) << "the top corner is nearest the upper segment";
    EXPECT_NEAR(WeightsOf(3).weight0, 0.8f, 1e-5f);

    // A local move of 0.5 is 1 in the world under the scale of 2, and setting it locally needs no
    // inverse of the sprite's matrix.
    upper->SetLocalPosition(upper->localPosition() + Vector3(0.5f, 0, 0));
    std::vector<Vector3> after = sprite->skinnedRenderer->SkinnedVertices();
    EXPECT_NEAR(after[3].x - before[3].x, 0.8f, 1e-4f) << "its share of the upper bone's move of 1 in the world";
    EXPECT_NEAR(after[0].x - before[0].x, 0.0f, 0.2f) << "the bottom mostly stays with the root";
}

TEST_F(DeformableSpriteTest, ARootBoneOutsideTheBonesChangesNeitherWeightsNorBindPoses) {
    Transform* a = Bone("A", {0, 0, 0});
    Segment(a, {0, 1, 0});
    // Takes the place of the fixture's root and is left out of the bound list. Initialize then
    // logs an error and leaves the weights as the grid build set them, with no bind poses.
    sprite->rootBone = Bone("Elsewhere", {3, 3, 0});
    Bind({a});
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "root bone"));
    EXPECT_TRUE(mesh().bindposes.empty());
    EXPECT_EQ(WeightsOf(0).weight0, 1) << "the reset weights of the grid build";
    EXPECT_EQ(WeightsOf(0).boneIndex0, 0);
}

TEST_F(DeformableSpriteTest, RefreshColorRebuildsOnlyWhenTheResolutionChanged) {
    Bind({root});
    std::shared_ptr<engine::Mesh> built = sprite->skinnedRenderer->sharedMesh;
    mesh().boneWeights[0].weight0 = 0.25f;  // a mark that a rebuild would lose
    sprite->color = engine::Color(0.2f, 0.4f, 0.6f, 1);
    sprite->RefreshColor();
    EXPECT_EQ(mesh().boneWeights[0].weight0, 0.25f);
    EXPECT_EQ(sprite->skinnedRenderer->propertyBlock().GetColor(std::string(DeformableSprite::SpriteColorProperty)),
              sprite->color) << "the material is applied again";

    sprite->resolution = 2;
    sprite->RefreshColor();
    EXPECT_EQ(sprite->skinnedRenderer->sharedMesh, built) << "the renderer's mesh is rebuilt in place";
    EXPECT_EQ(mesh().vertexCount(), 9);
    EXPECT_EQ(mesh().boneWeights[0].weight0, 1);
    EXPECT_EQ(sprite->builtResolution, 2);
}

TEST_F(DeformableSpriteTest, MaterialPropertiesFillTheRenderersBlock) {
    sprite->ApplyMaterialProperties();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string(DeformableSprite::DeformableNoRendererMessage)));

    sprite->texture = std::make_shared<engine::Texture>();
    sprite->normalMap = std::make_shared<engine::Texture>();
    // Assigned without Bind, so Initialize is not called from here and the first step has to make
    // the renderer and the mesh.
    sprite->bones = {root};
    world.Step(0.02f);  // starts: Refresh
    ASSERT_TRUE(sprite->skinnedRenderer);
    auto block = sprite->skinnedRenderer->propertyBlock();
    EXPECT_EQ(block.GetTexture(std::string(DeformableSprite::MainTextureProperty)), sprite->texture);
    EXPECT_EQ(block.GetTexture(std::string(DeformableSprite::NormalMapProperty)), sprite->normalMap);
    EXPECT_EQ(block.GetColor(std::string(DeformableSprite::SpriteColorProperty)), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(sprite->skinnedRenderer->bones, std::vector<Ref<Transform>>{root});
    EXPECT_EQ(mesh().vertexCount(), 4) << "a sprite that starts without a mesh builds its grid";

    auto texture = sprite->texture;
    sprite->texture = nullptr;
    sprite->ApplyMaterialProperties();
    EXPECT_EQ(sprite->skinnedRenderer->propertyBlock().GetTexture(std::string(DeformableSprite::MainTextureProperty)), texture)
        << "an empty texture leaves the block's entry";
}

TEST_F(DeformableSpriteTest, WeightPreviewShowsTheHighlightedBonesShareInItsSlotsChannel) {
    Transform* a = Bone("A", {-0.5f, -1.5f, 0});
    Segment(a, {-0.5f, -1.5f, 0});  // 1 below vertex 0
    Transform* c = Bone("C", {-0.5f, -2.5f, 0});
    Segment(c, {-0.5f, -2.5f, 0});  // 2 below vertex 0
    sprite->editBones = true;
    sprite->highlightBone = c;
    // The preview colors are made during Initialize, so both fields are set before Bind. A at
    // distance 1 and C at distance 2 share the weight 16 to 1; C's 1/17, about 0.06, shows in
    // green, and red stays 0 although A is heavier.
    Bind({root, a, c});
    engine::Color shown = mesh().colors[0];
    EXPECT_EQ(shown.r, 0) << "slot 0 is bone A";
    EXPECT_FLOAT_EQ(shown.g, WeightsOf(0).weight1) << "slot 1 is the highlighted bone";
    EXPECT_EQ(shown.b, 0);
    EXPECT_EQ(shown.a, 1);
}

TEST_F(DeformableSpriteTest, BonesAreAddedAndRemovedWithTheirDescendants) {
    Transform* a = Bone("A", {0, 0, 0});
    Transform* b = Bone("B", {0, 0.2f, 0}, a);
    Transform* c = Bone("C", {0, 0.4f, 0}, b);
    Bind({root});
    // The bones are nested, but each is added by its own call, and the renderer's list and the
    // bind poses follow without another Bind.
    sprite->AddBone(a);
    sprite->AddBone(b);
    sprite->AddBone(c);
    EXPECT_EQ(sprite->skinnedRenderer->bones.size(), 4u);
    EXPECT_EQ(mesh().bindposes.size(), 4u);

    // A Ref compares equal to null once its object is destroyed, whereas the plain pointers a, b
    // and c must not be used after RemoveBone.
    Ref<Transform> refs[] = {a, b, c};
    sprite->RemoveBone(a);
    for (const Ref<Transform>& r : refs) EXPECT_TRUE(r == nullptr) << "destroyed at once";
    EXPECT_EQ(sprite->bones, std::vector<Ref<Transform>>{root});
    EXPECT_EQ(sprite->skinnedRenderer->bones, std::vector<Ref<Transform>>{root});
    EXPECT_EQ(mesh().bindposes.size(), 1u);
}

TEST_F(DeformableSpriteTest, InitializeMakesARootBoneForASpriteWithoutBones) {
    sprite->rootBone = nullptr;
    // Called directly because the bone list is still empty: with neither bones nor a root,
    // Initialize makes the root and lists it.
    sprite->Initialize();
    ASSERT_TRUE(sprite->rootBone);
    EXPECT_EQ(sprite->rootBone->gameObject()->name, DeformableSprite::RootBoneName);
    EXPECT_NE(sprite->rootBone->GetComponent<SpriteBone>(), nullptr);
    EXPECT_EQ(sprite->rootBone->parent(), sprite->transform());
    EXPECT_EQ(sprite->rootBone->localPosition(), Vector3(0, 0.1f, 0));
    EXPECT_EQ(sprite->bones, std::vector<Ref<Transform>>{sprite->rootBone});
    EXPECT_EQ(mesh().bindposes.size(), 1u);

    Transform* first = sprite->rootBone.Get();
    // Replaces rootBone but leaves the list alone, so the sprite now has a root outside its bones,
    // the state that makes Initialize log an error.
    sprite->CreateRootBone();
    EXPECT_NE(sprite->rootBone.Get(), first);
    EXPECT_EQ(sprite->bones, std::vector<Ref<Transform>>{first}) << "a new root outside the list";
}

// Out of range, a resolution once made a grid of NaN (0), arrays that disagree (negative) or an overflowing
// index count (46341); it is held to 1..100.
TEST_F(DeformableSpriteTest, TheResolutionIsHeldToItsRange) {
    struct Case {
        int resolution, built;
    };
    for (Case c : {Case{0, 1}, Case{-3, 1}, Case{101, 100}, Case{46341, 100}, Case{7, 7}}) {
        SCOPED_TRACE(testing::Message() << "resolution " << c.resolution);
        sprite->resolution = c.resolution;
        // Clears the record of the last build. 0 and -3 both come out as 1, and 101 and 46341 both
        // as 100, so a value left from the case before could pass for this one's.
        sprite->builtResolution = -1;
        Bind({root});
        EXPECT_EQ(sprite->builtResolution, c.built);
        EXPECT_EQ(sprite->vertexCount, (c.built + 1) * (c.built + 1));
        EXPECT_EQ(mesh().vertices.size(), size_t(sprite->vertexCount));
        EXPECT_EQ(mesh().boneWeights.size(), size_t(sprite->vertexCount));
        EXPECT_EQ(mesh().triangles.size(), size_t(6 * c.built * c.built));
        for (const Vector3& v : mesh().vertices) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
}

// 1 / d^power overflowed for near bones at a high power and vanished for far ones, and normalising then gave
// NaN. The power is held to 1..10 and every vertex's weights stay finite and sum to 1.
TEST_F(DeformableSpriteTest, WeightsStayFiniteWhateverThePowerAndTheDistance) {
    struct Case {
        const char* name;
        float power;
        float away;          // distance of the nearer segment below vertex 0
        float expectedRatio;  // weight of the nearer over the farther, one unit further on
    };
    // The power 13 is held to 10, so distances 0.001 and 1.001 give 1001 to the tenth, about 1e30,
    // which a float still holds. The power 0 is raised to 1, so 1 and 2 give 2. At 10000 the tenth
    // power is 1e40, beyond the float range, yet the ratio of the two weights is close to 1.
    const Case cases[] = {
        {"PowerAboveItsRangeIsTen", 13, 0.001f, std::pow(1001.0f, 10.0f)},
        {"PowerBelowItsRangeIsOne", 0, 1, 2},
        {"FarBones", 10, 10000, std::pow(10001.0f / 10000.0f, 10.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sprite->weightPower = c.power;
        Transform* near = Bone(std::string(c.name) + " near", {-0.5f, -0.5f - c.away, 0});
        Segment(near, near->position());
        Transform* far = Bone(std::string(c.name) + " far", {-0.5f, -1.5f - c.away, 0});
        Segment(far, far->position());
        Bind({root, near, far});
        for (int v = 0; v < sprite->vertexCount; ++v) {
            const engine::BoneWeight& w = WeightsOf(v);
            for (float weight : {w.weight0, w.weight1, w.weight2, w.weight3}) ASSERT_TRUE(std::isfinite(weight));
            EXPECT_NEAR(w.weight0 + w.weight1 + w.weight2 + w.weight3, 1, 1e-5f) << "vertex " << v;
        }
        const engine::BoneWeight& w = WeightsOf(0);
        EXPECT_EQ(w.boneIndex0, 1);
        // The farther bone's share can be as small as about 1e-30 but must not vanish, as the next
        // line divides by it.
        ASSERT_GT(w.weight1, 0);
        // Dividing by the expected ratio makes the tolerance relative, since the ratios run from
        // about 1 to about 1e30.
        EXPECT_NEAR(w.weight0 / w.weight1 / c.expectedRatio, 1, 1e-3f);
        // The resolution stays 1 throughout, so the record is cleared to let the next case start
        // from a grid that counts as not built.
        sprite->builtResolution = -1;
    }
}
