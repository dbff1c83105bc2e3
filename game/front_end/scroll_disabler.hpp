#pragma once
// Switches the map's scroll view off on both axes while two or more fingers touch, so that a pinch zooms
// without scrolling, and gives the axes back when the tracked touch ends.
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
class ScrollRect;
}  // namespace engine

namespace game {

class ScrollDisabler : public engine::Script {
public:
    engine::Ref<engine::ScrollRect> scrollRect;
    bool savedHorizontal = false;  // the axes as they were at start
    bool savedVertical = false;

    void Start() override;
    void DisableScroll(engine::Component* sender);
    void RestoreScroll(engine::Component* sender);

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<ScrollDisabler>& m);
};

}  // namespace game
