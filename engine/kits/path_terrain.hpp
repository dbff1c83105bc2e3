#pragma once
// A path terrain: a strip of ground of one width along a path of local points, drawn as the mesh of its
// object's MeshFilter and MeshRenderer in one vertex colour. The drawn mesh changes only when it is built:
// once when the terrain wakes, then on every Build, so a new vertexColor shows after the next Build.
#include <memory>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/vector2.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace engine {

// A path that can be turned into its drawn form again.
class Ferr2D_IPath {
public:
    virtual ~Ferr2D_IPath() = default;
    virtual void Build(bool fullBuild) = 0;
};

class Ferr2DT_PathTerrain : public Behaviour, public Ferr2D_IPath {
public:
    using RequiredComponents = Requires<MeshFilter, MeshRenderer>;

    Color vertexColor = Color(1, 1, 1, 1);
    std::vector<Vector2> pathVerts;  // local units, in order along the path
    float width = 1;                 // local units across the path, centred on it

    // Every build makes the whole mesh, so a full and a partial build give the same result. A path of fewer
    // than two points gives an empty mesh.
    void Build(bool fullBuild) override;

    void Awake() override;
    void Fields(FieldVisitor& f);

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
