#pragma once
#include <array>
#include <memory>

#include "engine/core/bounds.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

// Draws a sprite at its object, tinted, optionally mirrored.
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white;
    bool flipX = false;
    bool flipY = false;

    // The four corners of the drawn quad in world space, counter-clockwise from the sprite's bottom left (a
    // flip mirrors them around the pivot); all at the object's position without a sprite.
    std::array<Vector3, 4> WorldCorners() const;
    // World-space box around the drawn sprite.
    Bounds bounds() const;

    // Animated colours and flips are written straight into the members (Renderer's fields are plain too).
    using PlainFields = SpriteRenderer;
    void Fields(FieldVisitor& f);
};

}  // namespace engine
