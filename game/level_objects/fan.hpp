#pragma once
// A fan blade that turns in fixed steps of its hinge motor's speed / -100 degrees per frame while rotating,
// stopping by itself once a frame begins within 0 to 4 whole degrees past a multiple of stopStep (that frame's
// step is still made). Its tick, one clip chosen at start, plays near every multiple of tickStep. The effects
// mute setting is taken once, at start. Without its hinge, its clips or the hub it logs that and stays idle.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
class HingeJoint2D;
class Transform;
}  // namespace engine

namespace game {

class Fan : public engine::Script {
public:
    using RequiredComponents = engine::Requires<engine::AudioSource>;

    static constexpr std::string_view MissingPartsText = "Fan left idle, it lacks: ";

    std::vector<std::shared_ptr<engine::AudioClip>> clips;  // tick sounds, one chosen at start
    int tickStep = 180;   // degrees between ticks
    float stopStep = 0;   // degrees between the angles a rotation stops at; 0 stops after one step
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::HingeJoint2D> hinge;  // only its motor speed is read
    engine::Ref<engine::Transform> cachedTransform;
    bool rotating = false;  // every frame makes one step while set
    float motorSpeed = 0;   // the hinge motor's, degrees per second, read at start

    void Start() override;
    void Update() override;
    void StartRotating() { rotating = true; }
    void StopRotating() { rotating = false; }

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<Fan>& m);

private:
    // Ticks from half a second after start, checked at the end of every frame.
    engine::Coroutine CheckRoatation();

    bool ready_ = false;  // the start-up found every part
};

}  // namespace game
