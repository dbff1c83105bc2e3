#pragma once
#include <memory>

#include "engine/core/component.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class FieldVisitor;

// Holds the mesh that the object's MeshRenderer draws.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;  // a data file names it as "mesh"

    void Fields(FieldVisitor& f);
};

}  // namespace engine
