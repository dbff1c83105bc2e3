/*
 * Looks overrides up with find, not operator[], so asking for a property the block does not set
 * adds no entry to it.
 */
#include "engine/render/material_property_block.hpp"

namespace engine {

std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

std::optional<Color> MaterialPropertyBlock::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    if (it == colors_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
