#pragma once
// Triangles with per-vertex data, drawn by mesh renderers and posed by skinned ones. Plain arrays: whoever
// changes the vertices recomputes the bounds and normals when they need them.
#include <string>
#include <vector>

#include "engine/core/bounds.hpp"
#include "engine/core/color.hpp"
#include "engine/core/matrix4x4.hpp"
#include "engine/core/object.hpp"
#include "engine/core/vector2.hpp"
#include "engine/core/vector3.hpp"

namespace engine {

// Up to four bones move a vertex; the weights of the used slots sum to 1.
struct BoneWeight {
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;
};

class Mesh : public Object {
public:
    std::string name;
    std::vector<Vector3> vertices;    // local space
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;          // texture coordinates, 0..1 from the texture's bottom left
    std::vector<Color> colors;
    std::vector<int> triangles;       // three vertex indices per triangle, clockwise seen from the front
    std::vector<BoneWeight> boneWeights;
    std::vector<Matrix4x4> bindposes; // per bone: mesh space to the bone's space at binding time
    Bounds bounds;                    // local space

    int vertexCount() const { return int(vertices.size()); }
    // Removes every vertex array and the triangles; the name stays.
    void Clear();
    void RecalculateBounds();
    // Each vertex takes the normalised sum of the normals of the triangles that use it.
    void RecalculateNormals();

    const std::string& GetName() const override { return name; }
};

}  // namespace engine
