/*
 * Ties the data field "mesh" to sharedMesh, whose member name differs.
 */
#include "engine/render/mesh_filter.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"

namespace engine {

AMBRIX_COMPONENT(MeshFilter);

void MeshFilter::Fields(FieldVisitor& f) { f("mesh", sharedMesh); }

}  // namespace engine
