#pragma once
#include <memory>
#include <vector>

#include "engine/core/bounds.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

// Draws a mesh bent by bones: each vertex follows its bones by its weights (skinned on the CPU for drawing).
class SkinnedMeshRenderer : public Renderer {
public:
    std::vector<Ref<Transform>> bones;  // index i goes with the mesh's bind pose i
    std::shared_ptr<Mesh> sharedMesh;
    Bounds localBounds;

    // Every vertex of the mesh in world space: the sum over its weighted bones of
    // bone.localToWorld * bindpose * vertex. A weight on a bone that is missing (out of range, destroyed, or
    // without a bind pose), and a vertex without weights, follow this renderer's transform instead.
    std::vector<Vector3> SkinnedVertices() const;
};

}  // namespace engine
