/*
 * Registers MeshRenderer as a component; the class adds nothing to Renderer.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/core/registry.hpp"

namespace engine {

AMBRIX_COMPONENT(MeshRenderer);

}  // namespace engine
