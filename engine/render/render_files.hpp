#pragma once
// Textures, sprites, materials and fonts of the data folder. Failures throw DataError naming the file and,
// for JSON files, the field.
//
// Texture: a ".png" file, sized from its header (decoding is the drawing backend's job).
// Sprite: a ".png" path is the whole image, pivot in the middle, 100 pixels per unit. Any other path is a
//   sprite file, either a cut of an image:
//     {"format": 1, "texture": "sprites/hero.png", "rect": [x, y, width, height], "pivot": [0.5, 0.5],
//      "pixelsPerUnit": 100}           rect (pixels from the bottom left), pivot and pixelsPerUnit optional
//   or a flat shape in world units around its origin, which is the pivot:
//     {"format": 1, "shape": "circle", "radius": 0.5, "color": [1, 0.9, 0], "pixelsPerUnit": 100}
//     "box" with "size": [w, h]; "polygon" with "points": [[x, y], ...] (3 or more);
//     "star" with "points" (3 or more), "outerRadius" and "innerRadius".
// Material: {"format": 1, "texture": "sprites/dash.png", "color": [1, 1, 1, 1], "textureScale": [1, 1],
//            "textureOffset": [0, 0]}, every member optional.
// Mesh: {"format": 1, "vertices": [[x, y], ...], "triangles": [i, j, k, ...], "color": [r, g, b, a]}, a flat
//   mesh in local units; "uv" ([[u, v], ...], one per vertex) and "color" (white) are optional.
// Font: a ".ttf" file; it gets a plain white material of its own.
// The image of a sprite or a material is the asset registry's texture of that file, one for every file naming it.
#include <memory>
#include <string>

#include "engine/render/font.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/data_folder.hpp"

namespace engine {

inline constexpr int kSpriteFileFormat = 1;
inline constexpr int kMaterialFileFormat = 1;
inline constexpr int kMeshFileFormat = 1;

std::shared_ptr<Texture> LoadTexture(const DataFolder& data, const std::string& relative);
std::shared_ptr<Sprite> LoadSprite(const DataFolder& data, const std::string& relative);
std::shared_ptr<Material> LoadMaterial(const DataFolder& data, const std::string& relative);
std::shared_ptr<Mesh> LoadMesh(const DataFolder& data, const std::string& relative);
std::shared_ptr<Font> LoadFont(const DataFolder& data, const std::string& relative);

}  // namespace engine
