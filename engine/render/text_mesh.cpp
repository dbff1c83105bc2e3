/*
 * Lists the text, font and layout settings that a FieldVisitor walks; a member left out here is
 * not visited.
 */
#include "engine/render/text_mesh.hpp"

#include "engine/core/registry.hpp"

namespace engine {

AMBRIX_COMPONENT(TextMesh);

void TextMesh::Fields(FieldVisitor& f) {
    f("text", text);
    f("font", font);
    f("fontSize", fontSize);
    f("characterSize", characterSize);
    f("lineSpacing", lineSpacing);
    f("anchor", anchor);
    f("alignment", alignment);
    f("color", color);
}

}  // namespace engine
