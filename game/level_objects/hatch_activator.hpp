#pragma once
// The trigger that drops the hatches of its id: every entry of the hero announces HatchActivated with the
// activator as the sender. It stays in place and active, so each later entry announces again.
#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class HatchActivator : public engine::Script {
public:
    int hatchId = 0;  // every id, 0 and below too, is a valid one

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void Activate();

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<HatchActivator>& m) { m("Activate", &HatchActivator::Activate); }
};

}  // namespace game
