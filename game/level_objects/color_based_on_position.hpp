#pragma once
// Tints a sprite, a path terrain or a deformable sprite on its object with the main camera's background colour
// by depth, once when it starts: the clamped world z divided by the span of the clamp scales the colour, so the
// near end turns black and, with nearZ 0, the far end takes the full background colour.
#include <string_view>

#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class ColorBasedOnPosition : public engine::Script {
public:
    static constexpr std::string_view NoCameraMessage = "ColorBasedOnPosition found no main camera: ";
    static constexpr std::string_view EmptySpanMessage = "ColorBasedOnPosition needs farZ apart from nearZ: ";

    float nearZ = 0;      // lower clamp of the depth
    float farZ = 200.0f;  // upper clamp of the depth

    void Start() override { ApplyColor(); }
    // Without a main camera, or with nearZ equal to farZ, it logs and tints nothing.
    void ApplyColor();

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
