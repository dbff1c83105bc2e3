#include "engine/ui/image.hpp"

#include "engine/core/registry.hpp"

namespace engine {

AMBRIX_COMPONENT(Image);

void Image::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f("sprite", sprite);
    f("imageType", type);  // "type" names the component in scene files
}

}  // namespace engine
