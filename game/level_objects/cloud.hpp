#pragma once
// A blower: a trigger area that turns the hero. The entry of the hero's box collider broadcasts CloudEntered
// with the blower as the sender, and the hero takes blowDirection from it; once per passage of that collider.
// It is a switch receiver too: presses of its channel fire its Animator's switch triggers, and what the on and
// off states do to the blower (its trigger collider, say) is the controller's data. Its sound keeps looping.
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/core/vector2.hpp"
#include "game/level_objects/push_button_listener.hpp"

namespace engine {
class Animator;
class AudioSource;
class Transform;
}  // namespace engine

namespace game {

class Cloud : public PushButtonListener {
public:
    // The child that marks where the blower blows to.
    static constexpr std::string_view BlowerTargetName = "BlowTarget";
    static constexpr std::string_view MissingPartsText = "Blower left inert, it lacks: ";

    bool startsOff = false;  // fires the off trigger at start
    bool toggleMode = false;
    engine::Vector2 blowDirection;  // unit vector to the target in the x-y plane, fixed at start; zero on top of it
    engine::Ref<engine::Transform> target;
    bool armed = true;  // the next entry of a hero box collider broadcasts
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Collider2D> blownCollider;  // the one whose entry disarmed the blower
    engine::Ref<engine::AudioSource> loopSource;

    // Without its target child, Animator or AudioSource it logs what is missing and stays inert: it neither
    // subscribes nor blows.
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void OnButtonPressed() override;

    void Fields(engine::FieldVisitor& f);

private:
    engine::Coroutine PlayAudio();

    bool ready_ = false;  // the start-up found every part
};

}  // namespace game
