#include "engine/render/mesh_filter.hpp"

#include "engine/core/registry.hpp"

namespace engine {

AMBRIX_COMPONENT(MeshFilter);

}  // namespace engine
