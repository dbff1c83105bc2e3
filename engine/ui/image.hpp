#pragma once
#include <memory>
#include <span>

#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

// A picture filling its rectangle, tinted by its colour.
class Image : public Graphic {
public:
    // Simple stretches the whole picture over the rect; Sliced keeps the picture's border at its size and
    // stretches only the middle.
    enum class Type { Simple, Sliced };

    std::shared_ptr<Sprite> sprite;  // none draws a plain rectangle of the colour
    Type type = Type::Simple;

    void Fields(FieldVisitor& f);
};

inline constexpr EnumName kImageTypeNames[] = {{"Simple", 0}, {"Sliced", 1}};
inline std::span<const EnumName> EnumNames(Image::Type) { return kImageTypeNames; }

}  // namespace engine
