#include "game/level_objects/fan.hpp"

#include <cmath>
#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "game/core/game_manager.hpp"

namespace game {

AMBRIX_COMPONENT(Fan);

namespace {

// The window after each multiple of a step: 0 to 4 whole degrees past it.
constexpr int kWindowDegrees = 4;

// Whole degrees past the last multiple of `step`. A zero step leaves no number, which counts as 0, so a fan
// with a zero stopStep stops after one step.
int DegreesPast(float angle, float step) {
    float past = std::fmod(angle, step);
    return std::isnan(past) ? 0 : int(past);
}

// A zero tickStep compares the whole angle.
int DegreesPast(int angle, int step) { return step == 0 ? angle : angle % step; }

}  // namespace

void Fan::Start() {
    cachedTransform = transform();
    hinge = GetComponent<engine::HingeJoint2D>();
    audioSource = GetComponent<engine::AudioSource>();
    AudioManager* audio = GameManager::GetAudioManager();
    std::string missing;
    if (!hinge) missing += " a HingeJoint2D";
    if (clips.empty()) missing += " a tick clip";
    if (!audio) missing += " the hub's AudioManager";
    if (!missing.empty()) {
        engine::Debug::LogError(std::string(MissingPartsText) + ToString() + ":" + missing);
        return;
    }
    audioSource->mute = audio->EffectsMuted();
    audioSource->SetClip(clips[size_t(engine::Random::Range(0, int(clips.size())))]);
    motorSpeed = hinge->motor().motorSpeed;
    ready_ = true;
    StartCoroutine(CheckRoatation());
}

void Fan::Update() {
    if (!ready_ || !rotating) return;
    // Tested before this frame's step, so the step that reaches the window is still made.
    if (DegreesPast(cachedTransform->eulerAngles().z, stopStep) <= kWindowDegrees) rotating = false;
    // A fixed angle per frame, whatever the frame time.
    cachedTransform->Rotate({0, 0, motorSpeed / -100}, engine::Space::Self);
}

engine::Coroutine Fan::CheckRoatation() {
    co_await engine::WaitForSeconds{0.5f};
    for (;;) {
        int angle = int(cachedTransform->eulerAngles().z);
        if (DegreesPast(angle, tickStep) <= kWindowDegrees && audioSource && !audioSource->isPlaying() &&
            enabled()) {
            audioSource->Stop();
            audioSource->Play();
        }
        co_await engine::WaitForEndOfFrame{};
    }
}

void Fan::Fields(engine::FieldVisitor& f) {
    f("clips", clips);
    f("tickStep", tickStep);
    f("stopStep", stopStep);
    f("audioSource", audioSource);
    f("hinge", hinge);
    f("cachedTransform", cachedTransform);
    f("rotating", rotating);
    f("motorSpeed", motorSpeed);
}

void Fan::Methods(engine::MethodTable<Fan>& m) {
    m("StartRotating", &Fan::StartRotating);
    m("StopRotating", &Fan::StopRotating);
}

}  // namespace game
