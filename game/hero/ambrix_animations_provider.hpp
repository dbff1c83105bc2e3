#pragma once
#include "engine/core/script.hpp"

namespace game {

// Receives the animation events "AnimationEventA" and "AnimationEventB" of the hero's clips; they do nothing.
class AmbrixAnimationsProvider : public engine::Script {
public:
    void AnimationEventA() {}
    void AnimationEventB() {}

    static void Methods(engine::MethodTable<AmbrixAnimationsProvider>& m) {
        m("AnimationEventA", &AmbrixAnimationsProvider::AnimationEventA);
        m("AnimationEventB", &AmbrixAnimationsProvider::AnimationEventB);
    }
};

}  // namespace game
