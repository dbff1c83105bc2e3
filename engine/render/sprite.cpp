/*
 * Builds sprites from a region of a texture and converts their pixel sizes to world units.
 */
#include "engine/render/sprite.hpp"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 normalisedPivot,
                                       float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    // Read before the move below, which leaves the pointer null.
    if (texture) sprite->name = texture->name;
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivot = Vector2(normalisedPivot.x * rect.width, normalisedPivot.y * rect.height);
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

Bounds Sprite::bounds() const {
    Vector3 size(rect.width / pixelsPerUnit, rect.height / pixelsPerUnit, 0);
    // Measured from the pivot: width 64, pivot.x 16 and 32 pixels per unit give (32 - 16) / 32 =
    // 0.5.
    Vector3 centre((rect.width / 2 - pivot.x) / pixelsPerUnit, (rect.height / 2 - pivot.y) / pixelsPerUnit, 0);
    return Bounds(centre, size);
}

}  // namespace engine
