#pragma once
// A door: hides its target a while after the hero enters the door's trigger circle, and shows it again a
// while after the hero leaves. Both happen through delayed calls by name, cancelled by name.
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/physics/circle_collider2d.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class Door : public engine::Script {
public:
    using RequiredComponents = engine::Requires<engine::CircleCollider2D>;  // the trigger area

    float enterDelay = 3.0f;  // seconds from the hero's entry to the hide
    float exitDelay = 3.0f;   // seconds from the hero's exit to the show
    engine::Ref<engine::GameObject> target;
    bool hidePending = false;  // a Hide is scheduled and has not run

    // A second entry while a hide is pending neither restarts nor adds one.
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    // Cancels a pending hide and schedules a show, also when nothing was hidden.
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void Hide();
    void Show();

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<Door>& m) {
        m("Hide", &Door::Hide);
        m("Show", &Door::Show);
    }
};

}  // namespace game
