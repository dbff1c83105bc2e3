#pragma once
// Flat shapes drawn into textures, so the game's art can be described in data rather than painted.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/vector2.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

// A filled shape in world units around its origin: a circle, or the polygon of its outline (points in order,
// either winding; a self-crossing outline fills by the even-odd rule).
struct SpriteShape {
    float circleRadius = 0;       // a circle when positive; the outline is then unused
    std::vector<Vector2> outline;
    Color color = Color::white;

    static SpriteShape Circle(float radius, Color color);
    static SpriteShape Box(Vector2 size, Color color);
    static SpriteShape Polygon(std::vector<Vector2> points, Color color);
    // Points alternate between the outer and the inner radius, the first pointing up.
    static SpriteShape Star(int points, float outerRadius, float innerRadius, Color color);

    bool Contains(Vector2 p) const;
    Vector2 min() const;
    Vector2 max() const;
};

// Draws the shape into a new texture at pixelsPerUnit, edges smoothed by coverage, and makes the sprite of it
// with its pivot at the shape's origin. Throws DataError when the texture would be larger than the drawing
// backend takes.
std::shared_ptr<Sprite> MakeShapeSprite(const SpriteShape& shape, float pixelsPerUnit, std::string name);

}  // namespace engine
