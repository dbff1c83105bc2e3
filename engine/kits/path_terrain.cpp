/*
 * Turns a path of points into a flat ribbon mesh. Build places two vertices per point, half the
 * width to either side along NormalAt, then joins neighbouring pairs with two triangles each. One
 * Mesh object is kept and refilled by each build, then handed to the MeshFilter.
 */
#include "engine/kits/path_terrain.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"

namespace engine {

AMBRIX_COMPONENT(Ferr2DT_PathTerrain);

namespace {

// The unit normal of the path at point i: across the direction from its previous to its next point.
Vector2 NormalAt(const std::vector<Vector2>& path, size_t i) {
    // An end point has one neighbour, so it stands in for its own missing one and the normal
    // follows the single segment there.
    Vector2 from = path[i > 0 ? i - 1 : i];
    Vector2 to = path[i + 1 < path.size() ? i + 1 : i];
    Vector2 along = (to - from).normalized();
    // A quarter turn counterclockwise: a path running along (1, 0) has the normal (0, 1).
    return Vector2(-along.y, along.x);
}

}  // namespace

void Ferr2DT_PathTerrain::Awake() { Build(true); }

void Ferr2DT_PathTerrain::Build(bool) {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) {
        Debug::LogError("path terrain without a MeshFilter is not built: " + ToString());
        return;
    }
    if (!mesh_) mesh_ = std::make_shared<Mesh>();
    Mesh& mesh = *mesh_;
    mesh.Clear();
    mesh.name = gameObject()->name + " terrain";
    if (pathVerts.size() >= 2) {
        float length = 0;
        std::vector<float> along(pathVerts.size(), 0.0f);
        // Running distance from the start: segments of 3 and 1 give 0, 3, 4, and so u of 0, 0.75,
        // 1.
        for (size_t i = 1; i < pathVerts.size(); ++i) along[i] = length += Vector2::Distance(pathVerts[i - 1], pathVerts[i]);
        float half = width * 0.5f;
        for (size_t i = 0; i < pathVerts.size(); ++i) {
            Vector2 side = NormalAt(pathVerts, i) * half;
            // When all points coincide the length is 0, and u stays 0 instead of dividing by it.
            float u = length > 0 ? along[i] / length : 0;
            // The order matters to the indices below: point i owns vertex 2i on the right of the
            // path and 2i + 1 on its left.
            for (float s : {-1.0f, 1.0f}) {
                Vector2 p = pathVerts[i] + side * s;
                mesh.vertices.push_back(Vector3(p.x, p.y, 0));
                mesh.uv.push_back(Vector2(u, s < 0 ? 0.0f : 1.0f));
                mesh.colors.push_back(vertexColor);
            }
        }
        for (int i = 0; i + 1 < int(pathVerts.size()); ++i) {
            // For i = 0 this gives triangles 0, 1, 3 and 0, 3, 2, both clockwise with x to the
            // right and y up.
            int low = 2 * i, high = low + 1, nextLow = low + 2, nextHigh = low + 3;
            mesh.triangles.insert(mesh.triangles.end(), {low, high, nextHigh, low, nextHigh, nextLow});
        }
    }
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    filter->sharedMesh = mesh_;
}

void Ferr2DT_PathTerrain::Fields(FieldVisitor& f) {
    f("vertexColor", vertexColor);
    f("pathVerts", pathVerts);
    f("width", width);
}

}  // namespace engine
