/*
 * Works out where a sprite's quad lands in the world: its local bounds are mirrored, carried
 * through the object's matrix and, for bounds(), enclosed in an axis-aligned box.
 */
#include "engine/render/sprite_renderer.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"

namespace engine {

AMBRIX_COMPONENT(SpriteRenderer);

std::array<Vector3, 4> SpriteRenderer::WorldCorners() const {
    Bounds local = sprite ? sprite->bounds() : Bounds();
    Vector3 lo = local.min(), hi = local.max();
    // The pivot is the local origin, so a sign change mirrors around it: x from -1 to 3 becomes 1
    // to -3.
    float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    std::array<Vector3, 4> corners = {Vector3(lo.x * sx, lo.y * sy), Vector3(hi.x * sx, lo.y * sy),
                                      Vector3(hi.x * sx, hi.y * sy), Vector3(lo.x * sx, hi.y * sy)};
    Matrix4x4 toWorld = transform()->localToWorldMatrix();
    for (Vector3& c : corners) c = toWorld.MultiplyPoint3x4(c);
    return corners;
}

Bounds SpriteRenderer::bounds() const {
    auto corners = WorldCorners();
    // Starts from a corner, since a box started at zero would always take in the world origin.
    Bounds box(corners[0], Vector3::zero);
    for (Vector3 c : corners) box.Encapsulate(c);
    return box;
}

void SpriteRenderer::Fields(FieldVisitor& f) {
    Renderer::Fields(f);
    f("sprite", sprite);
    f("color", color);
    f("flipX", flipX);
    f("flipY", flipY);
}

}  // namespace engine
