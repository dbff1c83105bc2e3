#pragma once
#include <memory>
#include <span>
#include <string>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/font.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace engine {

// Which point of the text block sits at the object's position.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
inline constexpr EnumName kTextAnchorNames[] = {{"UpperLeft", 0},   {"UpperCenter", 1},  {"UpperRight", 2},
                                                {"MiddleLeft", 3},  {"MiddleCenter", 4}, {"MiddleRight", 5},
                                                {"LowerLeft", 6},   {"LowerCenter", 7},  {"LowerRight", 8}};
inline std::span<const EnumName> EnumNames(TextAnchor) { return kTextAnchorNames; }

enum class TextAlignment { Left, Center, Right };
inline constexpr EnumName kTextAlignmentNames[] = {{"Left", 0}, {"Center", 1}, {"Right", 2}};
inline std::span<const EnumName> EnumNames(TextAlignment) { return kTextAlignmentNames; }

// Text placed in the world, drawn by the object's MeshRenderer (whose material is normally the font's).
class TextMesh : public Component {
public:
    using RequiredComponents = Requires<MeshRenderer>;

    std::string text;        // UTF-8; "\n" breaks lines
    std::shared_ptr<Font> font;
    int fontSize = 0;        // points; 0 takes the backend's default size
    float characterSize = 1; // world units per line at the default size
    float lineSpacing = 1;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::white;

    void Fields(FieldVisitor& f);
};

}  // namespace engine
