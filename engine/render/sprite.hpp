#pragma once
// A picture cut from a texture: the rectangle it takes, the pivot it turns around, and how many of its pixels
// make one world unit.
#include <memory>
#include <string>

#include "engine/core/bounds.hpp"
#include "engine/core/object.hpp"
#include "engine/core/rect.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class Sprite : public Object {
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                   // pixels of the texture, from its bottom-left corner
    Vector2 pivot;               // pixels from the rect's bottom-left corner; the object's origin
    float pixelsPerUnit = 100;

    // The pivot is given normalised (0..1 across the rect), as artists place it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 normalisedPivot,
                                          float pixelsPerUnit = 100);

    // The drawn rectangle in the sprite's own units, around the pivot.
    Bounds bounds() const;
    const std::string& GetName() const override { return name; }
};

}  // namespace engine
