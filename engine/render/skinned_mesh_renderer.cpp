/*
 * Poses a mesh on the CPU: one matrix is built per bone, then each vertex is blended from up to
 * four of them into world space.
 */
#include "engine/render/skinned_mesh_renderer.hpp"

#include <array>

#include "engine/core/registry.hpp"

namespace engine {

AMBRIX_COMPONENT(SkinnedMeshRenderer);

std::vector<Vector3> SkinnedMeshRenderer::SkinnedVertices() const {
    std::vector<Vector3> out;
    if (!sharedMesh) return out;
    const Mesh& mesh = *sharedMesh;
    Matrix4x4 own = transform()->localToWorldMatrix();
    // Filled with the renderer's own matrix first, so a destroyed bone or one without a bind pose
    // needs no test in the vertex loop.
    std::vector<Matrix4x4> skin(bones.size(), own);
    for (size_t i = 0; i < bones.size(); ++i)
        if (Transform* bone = bones[i].Get(); bone && i < mesh.bindposes.size())
            skin[i] = bone->localToWorldMatrix() * mesh.bindposes[i];

    out.reserve(mesh.vertices.size());
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        Vector3 p = mesh.vertices[v];
        if (v >= mesh.boneWeights.size()) {
            out.push_back(own.MultiplyPoint3x4(p));
            continue;
        }
        const BoneWeight& w = mesh.boneWeights[v];
        std::array<std::pair<int, float>, 4> slots = {
            {{w.boneIndex0, w.weight0}, {w.boneIndex1, w.weight1}, {w.boneIndex2, w.weight2}, {w.boneIndex3, w.weight3}}};
        Vector3 posed = Vector3::zero;
        float total = 0;
        for (auto [index, weight] : slots) {
            if (weight == 0) continue;
            bool known = index >= 0 && size_t(index) < skin.size();
            posed += (known ? skin[index] : own).MultiplyPoint3x4(p) * weight;
            // The total only tells a vertex with no weight from a weighted one; posed is not
            // divided by it, so weights are expected to sum to 1.
            total += weight;
        }
        out.push_back(total == 0 ? own.MultiplyPoint3x4(p) : posed);
    }
    return out;
}

}  // namespace engine
