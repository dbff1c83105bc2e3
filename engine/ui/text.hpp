#pragma once
// A text drawn inside its rectangle, placed by its alignment, broken into lines that fit the width.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/font.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
inline constexpr EnumName kHorizontalWrapModeNames[] = {{"Wrap", 0}, {"Overflow", 1}};
inline std::span<const EnumName> EnumNames(HorizontalWrapMode) { return kHorizontalWrapModeNames; }

enum class VerticalWrapMode { Truncate, Overflow };
inline constexpr EnumName kVerticalWrapModeNames[] = {{"Truncate", 0}, {"Overflow", 1}};
inline std::span<const EnumName> EnumNames(VerticalWrapMode) { return kVerticalWrapModeNames; }

class Text : public Graphic {
public:
    std::string text;  // UTF-8; "\n" breaks lines
    std::shared_ptr<Font> font;
    int fontSize = 14;          // canvas units per line at lineSpacing 1
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    // The width in canvas units of a run of this text's characters, as the drawing backend measures them.
    using Measure = std::function<float(std::string_view run)>;

    // The lines drawn: the text broken at "\n" and, when wrapping, before a word that would pass the rect's
    // width (a word wider than the rect is broken between characters, never inside one); when truncating,
    // the lines that do not fit the rect's height whole are left out.
    std::vector<std::string> Lines(const Measure& measure) const;

    void Fields(FieldVisitor& f);
};

}  // namespace engine
