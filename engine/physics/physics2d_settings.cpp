/*
 * Edits and reads the layer collision matrix, throwing for layer numbers outside it.
 */
#include "engine/physics/physics2d_settings.hpp"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

void CheckLayer(int layer, const char* name) {
    if (layer < 0 || layer >= Physics2DSettings::kLayerCount)
        throw std::out_of_range(std::string(name) + " is out of range. Layer numbers must be in the range 0 to 31.");
}

}  // namespace

void Physics2DSettings::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Both layers are checked before anything is written, so a throw leaves the matrix unchanged.
    CheckLayer(layer1, "layer1");
    CheckLayer(layer2, "layer2");
    if (ignore) {
        // Ignoring 3 and 5 clears bit 5 of entry 3 and bit 3 of entry 5, so either order of lookup
        // agrees.
        layerCollisionMasks[layer1] &= ~(1u << layer2);
        layerCollisionMasks[layer2] &= ~(1u << layer1);
    } else {
        layerCollisionMasks[layer1] |= 1u << layer2;
        layerCollisionMasks[layer2] |= 1u << layer1;
    }
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layer1, int layer2) const {
    CheckLayer(layer1, "layer1");
    CheckLayer(layer2, "layer2");
    return !LayersCollide(layer1, layer2);
}

}  // namespace engine
