#pragma once
// Put on an object that must stand still while the game is paused: on a pause it freezes its own object's body
// (and first joint), animator, scripts and sound sources and switches the game's input off; on GameResumed it
// gives back exactly what it took and switches input on. Children are not touched.
//
// Freezing is idempotent: the state is saved by the first of several pauses only (the start tip pauses
// without the game's paused flag, and a background pause may follow), so a later pause cannot save the
// frozen values over the real ones. A resume with nothing frozen leaves the object alone.
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/core/vector2.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {
class Animator;
class AudioSource;
class FieldVisitor;
class Joint2D;
}  // namespace engine

namespace game {

class PauseResumeGame : public engine::Script {
public:
    bool freezeBody = true;        // the physics body and the joint
    bool freezeAnimator = true;
    bool freezeBehaviours = true;  // disables the object's scripts, this one included
    bool freezeAudio = true;       // pauses and mutes the object's sources

    // Found at start; components added later are not frozen.
    engine::Ref<engine::Rigidbody2D> body;
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::Script>> behaviours;  // in component order
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    engine::Ref<engine::Joint2D> joint;  // the first one

    // The state taken by the first pause, given back by the resume.
    bool frozen = false;
    engine::Vector2 savedVelocity;     // m/s
    float savedAngularVelocity = 0;    // degrees/s
    engine::RigidbodyType2D savedBodyType = engine::RigidbodyType2D::Dynamic;
    bool savedJointEnabled = true;
    float savedAnimatorSpeed = 1.0f;
    bool savedAnimatorEnabled = true;
    struct SavedBehaviour {
        engine::Ref<engine::Script> behaviour;
        bool enabled;
    };
    struct SavedSource {
        engine::Ref<engine::AudioSource> source;
        bool playing;  // a source paused or stopped before the pause stays so
    };
    std::vector<SavedBehaviour> savedBehaviours;
    std::vector<SavedSource> savedSources;

    void Start() override;

    void Pause(engine::Component* sender);
    void Resume(engine::Component* sender);
    void OnLevelCompleted(engine::Component* sender);
    void OnStartTipShown(engine::Component* sender);
    void OnTipShown(engine::Component* sender);

    void Fields(engine::FieldVisitor& f);

private:
    void FreezeBody();
    void ReleaseBody();
    void FreezeAnimator();
    void ReleaseAnimator();
    void FreezeBehaviours();
    void ReleaseBehaviours();
    void FreezeAudio();
    void ReleaseAudio();
    void SetInputDisabled(bool disabled);
    bool EffectsMuted() const;
};

}  // namespace game
