#pragma once
// An image the drawing backend puts on screen. Decoding image files is the backend's job: a texture made from a
// file keeps its data path and its size (read from the file's header); a generated one carries its pixels.
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/object.hpp"

namespace engine {

class Texture : public Object {
public:
    std::string name;
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::string path;            // data-folder path of the image file; empty for a generated texture
    std::vector<Color32> pixels; // a generated texture's pixels, width x height, top row first

    const std::string& GetName() const override { return name; }
};

}  // namespace engine
