#pragma once
// How a surface is drawn: its main texture, the tiling of that texture and a tint. Renderers share materials,
// so changing one changes every renderer that uses it.
#include <memory>
#include <string>

#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/core/vector2.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class Material : public Object {
public:
    // The property name of the main texture, in materials and in property blocks.
    static constexpr const char* kMainTexture = "_MainTex";
    // The property name of the tint, in property blocks.
    static constexpr const char* kColor = "_Color";

    std::string name;
    std::shared_ptr<Texture> mainTexture;
    Vector2 mainTextureScale = Vector2::one;   // repeats of the texture across the surface
    Vector2 mainTextureOffset = Vector2::zero; // in texture widths
    Color color = Color::white;

    const std::string& GetName() const override { return name; }
};

}  // namespace engine
