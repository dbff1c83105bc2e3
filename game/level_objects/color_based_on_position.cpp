/*
 * Works out one colour from the camera background and the object's depth, then hands it to
 * whichever of three supported components the object has. The tests are independent, so an object
 * with several of them has each one tinted.
 */
#include "game/level_objects/color_based_on_position.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/kits/path_terrain.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/level_objects/deformable_sprite.hpp"

namespace game {

AMBRIX_COMPONENT(ColorBasedOnPosition);

void ColorBasedOnPosition::ApplyColor() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Debug::LogError(std::string(NoCameraMessage) + ToString());
        return;
    }
    if (farZ == nearZ) {
        engine::Debug::LogError(std::string(EmptySpanMessage) + ToString());
        return;
    }
    float depth = transform()->position().z;
    if (depth < nearZ) depth = nearZ;
    else if (depth > farZ) depth = farZ;
    // With nearZ 0 and farZ 200, a depth of 50 scales the background by 0.25. Alpha is set to 1
    // below so that depth darkens the object without making it transparent.
    engine::Color c = camera->backgroundColor * (depth / (farZ - nearZ));
    engine::Color opaque(c.r, c.g, c.b, 1);

    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->color = opaque;
    if (auto* terrain = GetComponent<engine::Ferr2DT_PathTerrain>()) {
        // The colour must be set before the rebuild for the new terrain to use it.
        terrain->vertexColor = opaque;
        static_cast<engine::Ferr2D_IPath*>(terrain)->Build(false);
    }
    if (auto* deformable = GetComponent<DeformableSprite>()) {
        deformable->color = opaque;
        deformable->RefreshColor();
    }
}

void ColorBasedOnPosition::Fields(engine::FieldVisitor& f) {
    f("nearZ", nearZ);
    f("farZ", farZ);
}

}  // namespace game
