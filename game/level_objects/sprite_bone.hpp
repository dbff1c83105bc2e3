#pragma once
// Marks a bone of a DeformableSprite. Each listed child makes one segment from this bone to the child; the
// segment's weight goes to this bone.
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/core/transform.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class SpriteBone : public engine::Script {
public:
    std::vector<engine::Ref<engine::Transform>> children;

    // An authoring step: the bone starts over with no child segments.
    void CreateChildList() { children.clear(); }

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<SpriteBone>& m);
};

}  // namespace game
