#pragma once
// A typeface for text meshes. The drawing backend renders glyphs from the font file; the material is what a
// text's renderer draws with (localised texts switch both).
#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "engine/render/material.hpp"

namespace engine {

class Font : public Object {
public:
    std::string name;
    std::string path;  // data-folder path of the font file (TrueType)
    std::shared_ptr<Material> material;

    const std::string& GetName() const override { return name; }
};

}  // namespace engine
