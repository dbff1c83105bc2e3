#pragma once
// Per-renderer overrides of material properties by name, so one shared material can be drawn with another
// texture or tint on one renderer only. Renderers copy blocks in and out.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/color.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) { textures_[name] = std::move(texture); }
    void SetColor(const std::string& name, Color color) { colors_[name] = color; }
    // Null or empty when the block does not set the property.
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    std::optional<Color> GetColor(const std::string& name) const;

    void Clear() {
        textures_.clear();
        colors_.clear();
    }
    bool isEmpty() const { return textures_.empty() && colors_.empty(); }

private:
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, Color> colors_;
};

}  // namespace engine
