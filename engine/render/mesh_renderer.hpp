#pragma once
#include "engine/render/renderer.hpp"

namespace engine {

// Draws the mesh of the object's MeshFilter with its transform, or the text of its TextMesh.
class MeshRenderer : public Renderer {};

}  // namespace engine
