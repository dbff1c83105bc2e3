/*
 * Looks layers up by name or number in the current world's list and combines named ones into a bit
 * mask.
 */
#include "engine/physics/layer_mask.hpp"

#include "engine/core/world.hpp"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& layers = World::Current().layers;
    // The first match wins if two layers share a name.
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return int(i);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    const auto& layers = World::Current().layers;
    return layer >= 0 && layer < int(layers.size()) ? layers[layer] : std::string();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    // Names of layers 2 and 5 give 4 | 32 = 36.
    for (std::string_view name : layerNames)
        if (int layer = NameToLayer(name); layer >= 0 && layer < 32) mask |= int(1u << layer);
    return mask;
}

}  // namespace engine
