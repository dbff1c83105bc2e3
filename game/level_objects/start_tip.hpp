#pragma once
// The start tip: shortly after its scene starts, the first time ever, it announces itself (the scene's objects
// freeze and the scene shows it); it counts as seen once the game is resumed.
#include <string_view>

#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class StartTip : public engine::Script {
public:
    // 1 once the player resumed the game after the start tip; absent or 0 until then.
    static constexpr std::string_view StartTipShownKey = "start_tip_shown";

    float delay = 0.1f;  // s after the start before the tip shows

    void Start() override;
    void ShowIfFirstTime();
    void MarkSeen(engine::Component* sender);

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<StartTip>& m);
};

}  // namespace game
