/*
 * Describes a filled circle or polygon and rasterises it into a sprite. The extent from min and
 * max sets the texture's size, then Contains is sampled on a grid inside each pixel and the
 * covered share becomes alpha. A positive circleRadius makes all three queries ignore the outline.
 */
#include "engine/render/sprite_shape.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/data_folder.hpp"

namespace engine {
namespace {

constexpr int kSamplesPerSide = 4;  // 16 samples per pixel give the edge its coverage
constexpr int kLargestSide = 4096;

}  // namespace

SpriteShape SpriteShape::Circle(float radius, Color color) { return {radius, {}, color}; }

SpriteShape SpriteShape::Box(Vector2 size, Color color) {
    float x = size.x / 2, y = size.y / 2;
    return {0, {{-x, -y}, {x, -y}, {x, y}, {-x, y}}, color};
}

SpriteShape SpriteShape::Polygon(std::vector<Vector2> points, Color color) { return {0, std::move(points), color}; }

SpriteShape SpriteShape::Star(int points, float outerRadius, float innerRadius, Color color) {
    SpriteShape shape{0, {}, color};
    for (int i = 0; i < 2 * points; ++i) {
        // Starts at 90 degrees and turns by half the spacing of the tips: 5 points give 10
        // vertices, 36 degrees apart, with the tips at even i.
        float angle = Mathf::PI / 2 + Mathf::PI * i / points;
        float r = i % 2 == 0 ? outerRadius : innerRadius;
        shape.outline.emplace_back(r * std::cos(angle), r * std::sin(angle));
    }
    return shape;
}

bool SpriteShape::Contains(Vector2 p) const {
    if (circleRadius > 0) return p.sqrMagnitude() <= circleRadius * circleRadius;
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too. For an
    // empty outline size() - 1 wraps around, but the loop body never runs.
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        Vector2 a = outline[i], b = outline[j];
        // Each edge that a ray from p towards +x crosses toggles the result. The first test skips
        // horizontal edges, so the division never meets b.y == a.y, and it counts a vertex shared
        // by two rising edges once.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

Vector2 SpriteShape::min() const {
    if (circleRadius > 0) return Vector2(-circleRadius, -circleRadius);
    // Seeded with a real point, since starting from zero would stretch the box to the origin for a
    // shape that lies away from it.
    Vector2 m = outline.empty() ? Vector2::zero : outline[0];
    for (Vector2 p : outline) m = Vector2::Min(m, p);
    return m;
}

Vector2 SpriteShape::max() const {
    if (circleRadius > 0) return Vector2(circleRadius, circleRadius);
    Vector2 m = outline.empty() ? Vector2::zero : outline[0];
    for (Vector2 p : outline) m = Vector2::Max(m, p);
    return m;
}

std::shared_ptr<Sprite> MakeShapeSprite(const SpriteShape& shape, float pixelsPerUnit, std::string name) {
    Vector2 lo = shape.min(), hi = shape.max();
    float w = std::ceil((hi.x - lo.x) * pixelsPerUnit), h = std::ceil((hi.y - lo.y) * pixelsPerUnit);
    // An empty outline, or a pixelsPerUnit of zero or less, gives sides below 1 and is refused
    // here, before the pixels are allocated.
    if (!(w >= 1 && h >= 1 && w <= kLargestSide && h <= kLargestSide))
        throw DataError(name + ": a shape of " + std::to_string(int(w)) + "x" + std::to_string(int(h)) +
                         " pixels; each side must be 1.." + std::to_string(kLargestSide));

    auto texture = std::make_shared<Texture>();
    texture->name = name;
    texture->width = int(w);
    texture->height = int(h);
    texture->pixels.resize(size_t(texture->width) * texture->height);
    for (int row = 0; row < texture->height; ++row)
        for (int column = 0; column < texture->width; ++column) {
            int covered = 0;
            for (int sy = 0; sy < kSamplesPerSide; ++sy)
                for (int sx = 0; sx < kSamplesPerSide; ++sx) {
                    // Samples sit at the centres of the sub-cells: sx 0 to 3 fall at 0.125, 0.375,
                    // 0.625 and 0.875 of the pixel.
                    float x = lo.x + (column + (sx + 0.5f) / kSamplesPerSide) / pixelsPerUnit;
                    float y = lo.y + (row + (sy + 0.5f) / kSamplesPerSide) / pixelsPerUnit;
                    covered += shape.Contains(Vector2(x, y));
                }
            Color c = shape.color;
            // Only alpha carries the coverage: 8 of 16 samples inside halve it, and the colour
            // channels stay as they are.
            c.a *= float(covered) / (kSamplesPerSide * kSamplesPerSide);
            // Rows count up from the bottom here; the pixels are stored top row first.
            texture->pixels[size_t(texture->height - 1 - row) * texture->width + column] = Color32(c);
        }

    // The shape's origin as a fraction of the texture: lo.x -1 at 100 pixels per unit with w 200
    // gives 0.5. It divides by the rounded-up side because Sprite::Create multiplies by that same
    // side.
    Vector2 pivot(-lo.x * pixelsPerUnit / w, -lo.y * pixelsPerUnit / h);
    auto sprite = Sprite::Create(std::move(texture), Rect(0, 0, w, h), pivot, pixelsPerUnit);
    sprite->name = std::move(name);
    return sprite;
}

}  // namespace engine
