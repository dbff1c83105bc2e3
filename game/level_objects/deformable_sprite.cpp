/*
 * Builds a flat grid mesh for a sprite and computes the skin weights and bind poses that tie it to
 * its bone transforms. Refresh, Initialize and RefreshColor first bring skinnedRenderer and
 * boneArray up to date, and BuildMesh then fills the renderer's shared mesh. UpdateBindPoses hands
 * the bones to the renderer, lets ComputeBoneWeights weigh the vertices and stores one bind pose
 * per bone. The bones list is the source for the renderer's list, and a change to it reaches the
 * weights and bind poses through UpdateBindPoses.
 */
#include "game/level_objects/deformable_sprite.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "game/level_objects/sprite_bone.hpp"

namespace game {

AMBRIX_COMPONENT(DeformableSprite);

using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr int kMinResolution = 1, kMaxResolution = 100;
constexpr float kMinWeightPower = 1, kMaxWeightPower = 10;

// The inverse-distance weight 1 / d^power scaled by nearest^power, which normalising cancels: it stays
// between 0 and 1 however near or far the bones are, where 1 / d^power overflows or vanishes. A vertex on a
// segment (nearest 0) goes wholly to the segments it lies on.
float RelativeWeight(float nearest, float distance, float power) {
    if (nearest == 0) return distance == 0 ? 1.0f : 0.0f;
    // With power 4, segments at distances 1 and 2 get 1 and 1/16 = 0.0625, which normalise to
    // about 0.94 and 0.06.
    return std::pow(nearest / distance, power);
}

// Runs from a bone's origin to the origin of one of its children, both in the sprite's local
// space, where the mesh vertices are too.
struct Segment {
    int bone;  // index of the segment's start in the renderer's bones
    Vector3 start, end;
};

// The pointer tables let a loop address the four numbered members by slot, which must be 0 to 3.
void SetSlot(engine::BoneWeight& w, int slot, int bone, float weight) {
    int* indices[] = {&w.boneIndex0, &w.boneIndex1, &w.boneIndex2, &w.boneIndex3};
    float* weights[] = {&w.weight0, &w.weight1, &w.weight2, &w.weight3};
    *indices[slot] = bone;
    *weights[slot] = weight;
}

}  // namespace

void DeformableSprite::Refresh() {
    SetupRenderer();
    // BuildMesh binds boneArray, not bones, so the copy has to be made before the build.
    boneArray = GetBones();
    // Scene files carry no meshes: a sprite whose renderer has none builds and binds its grid here.
    if (!skinnedRenderer->sharedMesh) BuildMesh(resolution);
    ApplyMaterialProperties();
}

void DeformableSprite::Initialize() {
    // An empty list gets a new root, since ComputeBoneWeights refuses a grid whose root is not
    // among the bones.
    if (bones.empty()) {
        rootBone = MakeRootBone();
        bones = {rootBone};
    }
    boneArray = GetBones();
    SetupRenderer();
    BuildMesh(resolution);
    // BuildMesh returns early when this resolution is already built, so the bones are bound here
    // in either case.
    UpdateBindPoses(GetBones());
}

// Looks the renderer up without adding one. When the grid already stands at this resolution
// BuildMesh leaves it alone, and just the property block changes.
void DeformableSprite::RefreshColor() {
    skinnedRenderer = GetComponent<engine::SkinnedMeshRenderer>();
    boneArray = GetBones();
    BuildMesh(resolution);
    ApplyMaterialProperties();
}

void DeformableSprite::AddBone(Transform* bone) {
    bones.emplace_back(bone);
    UpdateBindPoses(GetBones());
}

void DeformableSprite::RemoveBone(Transform* bone) {
    if (!bone) {
        engine::Debug::LogError("RemoveBone without a bone: " + ToString());
        return;
    }
    // Descendants go first, while the bone can still list them. Each entry leaves bones before its
    // object is destroyed, so the rebinding at the end meets no destroyed bone.
    RemoveChildBones(bone);
    if (auto it = std::find(bones.begin(), bones.end(), Ref<Transform>(bone)); it != bones.end()) bones.erase(it);
    engine::Object::DestroyImmediate(bone->gameObject());
    bones.shrink_to_fit();
    UpdateBindPoses(GetBones());
}

void DeformableSprite::RemoveChildBones(Transform* bone) {
    // The children are collected before the loop that destroys them, because destroying one would
    // shift the indices GetChild goes by.
    std::vector<Transform*> children;
    for (int i = 0; i < bone->childCount(); ++i) children.push_back(bone->GetChild(i));
    for (Transform* child : children) {
        RemoveChildBones(child);
        if (auto it = std::find(bones.begin(), bones.end(), Ref<Transform>(child)); it != bones.end()) bones.erase(it);
        engine::Object::DestroyImmediate(child->gameObject());
    }
}

// Sets rootBone without touching bones; the new root must also enter that list, as through
// AddBone, before weights can be computed.
void DeformableSprite::CreateRootBone() { rootBone = MakeRootBone(); }

Transform* DeformableSprite::MakeRootBone() {
    auto* bone = engine::GameObject::Create(std::string(RootBoneName));
    bone->AddComponent<SpriteBone>();
    bone->transform()->SetParent(transform(), false);
    bone->transform()->SetLocalPosition(Vector3(0, 0.1f, 0));
    return bone->transform();
}

void DeformableSprite::SetupRenderer() {
    skinnedRenderer = GetComponent<engine::SkinnedMeshRenderer>();
    if (!skinnedRenderer) skinnedRenderer = gameObject()->AddComponent<engine::SkinnedMeshRenderer>();
    if (boneArray.empty()) boneArray = {rootBone};
    skinnedRenderer->bones = GetBones();
}

void DeformableSprite::ApplyMaterialProperties() {
    if (!skinnedRenderer) {
        engine::Debug::LogError(std::string(DeformableNoRendererMessage) + ToString());
        return;
    }
    engine::MaterialPropertyBlock block;
    // Starting from the renderer's current block keeps its other entries. An unset texture or
    // normal map likewise leaves its entry as it was.
    skinnedRenderer->GetPropertyBlock(block);
    if (normalMap) block.SetTexture(std::string(NormalMapProperty), normalMap);
    if (texture) block.SetTexture(std::string(MainTextureProperty), texture);
    block.SetColor(std::string(SpriteColorProperty), color);
    skinnedRenderer->SetPropertyBlock(block);
}

void DeformableSprite::BuildMesh(int res) {
    res = std::clamp(res, kMinResolution, kMaxResolution);
    if (!skinnedRenderer) {
        engine::Debug::LogError(std::string(DeformableNoRendererMessage) + ToString());
        return;
    }
    // Compares the clamped value, so 100 and 500 count as the same grid. A new texture with
    // another aspect does not cause a rebuild by itself.
    if (res == builtResolution && skinnedRenderer->sharedMesh) return;
    builtResolution = res;
    std::shared_ptr<engine::Mesh>& mesh = skinnedRenderer->sharedMesh;
    // An existing mesh object is emptied and refilled, so whoever else holds the pointer sees the
    // new grid.
    if (mesh) mesh->Clear();
    else mesh = std::make_shared<engine::Mesh>();
    BuildGridMesh(*mesh, res, res, true);
    skinnedRenderer->localBounds = mesh->bounds;
    UpdateBindPoses(boneArray);
}

void DeformableSprite::BuildGridMesh(engine::Mesh& mesh, int cols, int rows, bool resetWeights) {
    mesh.name = gameObject()->name + std::string(DeformableMeshSuffix);
    // Width over height, or 1 without a usable texture. A 200 x 100 texture gives 2, so x runs
    // from -1 to 1 and y from -0.5 to 0.5.
    float aspect = texture && texture->height > 0 ? float(texture->width) / float(texture->height) : 1.0f;
    vertexCount = (cols + 1) * (rows + 1);
    std::vector<Vector3> vertices;
    std::vector<engine::Vector2> uv;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= cols; ++c) {
            float u = float(c) / float(cols), v = float(r) / float(rows);
            vertices.emplace_back((u - 0.5f) * aspect, v - 0.5f, 0.0f);
            uv.emplace_back(u, v);
        }
    }
    std::vector<int> triangles;
    triangles.reserve(size_t(6 * cols * rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Vertices lie row by row, cols + 1 to a row, so j is the vertex one row above i. With
            // 2 columns the first cell has i = 0 and j = 3, giving triangles 0, 3, 1 and 3, 4, 1.
            int i = r * (cols + 1) + c, j = i + cols + 1;
            triangles.insert(triangles.end(), {i, j, i + 1, j, j + 1, i + 1});
        }
    }
    mesh.vertices = std::move(vertices);
    mesh.uv = std::move(uv);
    mesh.triangles = std::move(triangles);
    mesh.colors.assign(size_t(vertexCount), engine::Color(1, 1, 1, 1));
    mesh.RecalculateNormals();
    if (resetWeights) {
        engine::BoneWeight onFirstBone;
        onFirstBone.weight0 = 1;
        mesh.boneWeights.assign(size_t(vertexCount), onFirstBone);
    }
    mesh.RecalculateBounds();
}

void DeformableSprite::UpdateBindPoses(const std::vector<Ref<Transform>>& b) {
    boneArray = b;
    if (!skinnedRenderer) {
        engine::Debug::LogError(std::string(DeformableNoRendererMessage) + ToString());
        return;
    }
    // Must come before ComputeBoneWeights, which reads the bones from the renderer.
    skinnedRenderer->bones = b;
    if (b.empty() || !skinnedRenderer->sharedMesh) return;
    // On failure the old bind poses stay together with the old weights they were made for.
    if (!ComputeBoneWeights()) return;
    std::vector<engine::Matrix4x4> poses;
    // The inverse takes a vertex from sprite space into the bone's space, so the pose the bones
    // have now becomes the undeformed one. A null bone still gets an entry, because poses and
    // bones are matched by index.
    for (const Ref<Transform>& bone : b)
        poses.push_back(bone ? SpriteFromBone(*bone).inverse() : engine::Matrix4x4::identity);
    skinnedRenderer->sharedMesh->bindposes = std::move(poses);
}

bool DeformableSprite::ComputeBoneWeights() {
    if (!skinnedRenderer || !skinnedRenderer->sharedMesh) return true;
    engine::Mesh& mesh = *skinnedRenderer->sharedMesh;
    const std::vector<Ref<Transform>>& rendererBones = skinnedRenderer->bones;
    // The stored vertexCount can differ from the mesh's own, and the smaller one keeps the loop
    // inside the vertex array.
    int count = std::min(vertexCount, mesh.vertexCount());

    int root = -1;
    for (int i = 0; i < int(rendererBones.size()); ++i)
        if (rendererBones[size_t(i)] == rootBone) root = i;
    if (count > 0 && root < 0) {
        engine::Debug::LogError("Deformable sprite's root bone is not among its bones, weights and bind poses kept: " +
                                ToString());
        return false;
    }

    std::vector<Segment> segments;
    for (int l = 0; l < int(rendererBones.size()); ++l) {
        Transform* bone = rendererBones[size_t(l)].Get();
        auto* marker = bone ? bone->GetComponent<SpriteBone>() : nullptr;
        if (!marker) continue;
        // A bone has one segment per child, so it can be a candidate several times, while a bone
        // without children has none and draws no vertices by distance.
        for (const Ref<Transform>& child : marker->children)
            if (child)
                segments.push_back({l, SpriteFromBone(*bone).MultiplyPoint3x4(Vector3::zero),
                                    SpriteFromBone(*child).MultiplyPoint3x4(Vector3::zero)});
    }

    std::vector<engine::BoneWeight> weights = mesh.boneWeights;
    weights.resize(size_t(mesh.vertexCount()));
    std::vector<engine::Color> preview;
    if (editBones) preview.assign(size_t(mesh.vertexCount()), engine::Color(0, 0, 0, 1));
    const float power = std::clamp(weightPower, kMinWeightPower, kMaxWeightPower);
    std::vector<BoneDist> candidates;
    for (int v = 0; v < count; ++v) {
        engine::BoneWeight& w = weights[size_t(v)];
        // With no segments at all, the vertex stays wholly on the root bone.
        SetSlot(w, 0, root, 1);
        w.weight1 = 0;
        candidates.clear();
        float nearest = std::numeric_limits<float>::infinity();
        for (const Segment& s : segments) {
            float d = DistanceToSegment(mesh.vertices[size_t(v)], s.end, s.start);
            nearest = std::min(nearest, d);
            // The weight field holds the distance for now; it can become a weight only after
            // nearest is known over all segments.
            candidates.push_back({s.bone, d});
        }
        for (BoneDist& c : candidates) c.weight = RelativeWeight(nearest, c.weight, power);
        int n = std::min(4, int(candidates.size()));
        if (n == 0) continue;
        // Heaviest first, so the first n are the ones to keep; equal weights stay in bone order.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const BoneDist& a, const BoneDist& b) { return a.weight > b.weight; });
        // Dividing by the sum of the kept weights makes them add up to 1. The nearest segment
        // weighs 1 before that, so the sum is not zero.
        float total = 0;
        for (int s = 0; s < n; ++s) total += candidates[size_t(s)].weight;
        for (int s = 0; s < n; ++s) {
            const BoneDist& chosen = candidates[size_t(s)];
            SetSlot(w, s, chosen.boneIndex, chosen.weight / total);
            // The preview shows the highlighted bone's share as red, green or blue according to
            // its slot, 0 to 2; a vertex without it there stays black.
            if (editBones && s < 3 && rendererBones[size_t(chosen.boneIndex)] == highlightBone) {
                float* channels[] = {&preview[size_t(v)].r, &preview[size_t(v)].g, &preview[size_t(v)].b};
                *channels[s] = chosen.weight / total;
            }
        }
    }
    if (editBones) mesh.colors = std::move(preview);
    mesh.boneWeights = std::move(weights);
    return true;
}

engine::Matrix4x4 DeformableSprite::SpriteFromBone(const Transform& bone) const {
    // Layouts give 2D objects no depth scale, and such a sprite's world matrix has no inverse; a bone under the
    // sprite is therefore placed by the local matrices between them.
    engine::Matrix4x4 m = engine::Matrix4x4::identity;
    // Climbs from the bone towards the sprite, putting each parent's matrix on the left. The
    // sprite's own matrix is left out, and the sprite itself gives identity.
    for (const Transform* t = &bone; t; t = t->parent()) {
        if (t == transform()) return m;
        m = engine::Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()) * m;
    }
    // Reached only when the bone is not under the sprite, so the way leads through world space.
    return transform()->worldToLocalMatrix() * bone.localToWorldMatrix();
}

// s and e are the positions of p along the segment, measured from a and from b. For a = (0, 0) and
// b = (4, 0), p = (1, 2) gives s = 1 and e = -3, so the distance is the perpendicular 2; p = (-3,
// 4) gives s = -3 and the distance to a, 5. A segment of almost no length has u zero, which yields
// the distance to a.
float DeformableSprite::DistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    Vector3 u = ab.magnitude() > 0.00001f ? ab.normalized() : Vector3::zero;
    float s = Vector3::Dot(p - a, u);
    float e = Vector3::Dot(p - b, u);
    if (s >= 0 && e <= 0) return ((p - a) - u * s).magnitude();
    if (s < 0) return (p - a).magnitude();
    return (p - b).magnitude();
}

void DeformableSprite::Fields(engine::FieldVisitor& f) {
    f("weightPower", weightPower);
    f("resolution", resolution);
    f("texture", texture);
    f("normalMap", normalMap);
    f("rootBone", rootBone);
    f("color", color);
    f("skinnedRenderer", skinnedRenderer);
    f("vertexCount", vertexCount);
    f("builtResolution", builtResolution);
    f("boneArray", boneArray);
    f("highlightBone", highlightBone);
    f("editBones", editBones);
    f("bones", bones);
}

void DeformableSprite::Methods(engine::MethodTable<DeformableSprite>& m) {
    m("Refresh", &DeformableSprite::Refresh);
    m("Initialize", &DeformableSprite::Initialize);
    m("RefreshColor", &DeformableSprite::RefreshColor);
    m("AddBone", &DeformableSprite::AddBone);
    m("RemoveBone", &DeformableSprite::RemoveBone);
    m("RefreshBindPoses", &DeformableSprite::RefreshBindPoses);
    m("CreateRootBone", &DeformableSprite::CreateRootBone);
}

}  // namespace game
