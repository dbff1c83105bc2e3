#pragma once
// A crusher of two jaws, its children 0 (upper) and 1 (lower), moving mirrored along their local y: it opens
// until the upper jaw reaches openY, closes slowly for slowDuration and then fast until the jaw reaches
// closedY, where the crush sound plays, and opens again. A requested stop holds the jaws the next time the upper
// one passes stopY, either way, until ResumeMotion. Without both jaws it logs that and stays still; without its
// AudioSource it logs that and crushes in silence.
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class AudioSource;
class FieldVisitor;
class Transform;
}  // namespace engine

namespace game {

class CrushingObstacle : public engine::Script {
public:
    static constexpr std::string_view MissingJawsText = "Crusher left still, it lacks its two jaw children: ";
    static constexpr std::string_view MissingSourceText = "Crusher without an AudioSource crushes in silence: ";

    float slowSpeed = 0.1f;     // units per second, while closing for slowDuration
    float slowDuration = 1.0f;  // seconds
    float fastSpeed = 1.0f;     // units per second, while closing after slowDuration
    float openSpeed = 0.5f;     // units per second
    float openY = 2.0f;         // upper jaw's local y where opening ends and closing begins
    float stopDivisor = 2.0f;   // in stopY = (openY - 0.5) / stopDivisor + 0.5
    engine::Ref<engine::Transform> upperJaw;
    engine::Ref<engine::Transform> lowerJaw;
    float closedY = 0;          // upper jaw's local y where closing ends; 0.5 from the start
    float closingTime = 0;      // seconds since the current closing began
    bool closing = false;
    bool opening = true;
    engine::Ref<engine::AudioSource> audioSource;  // the crush sound
    bool stopRequested = false;
    float stopY = 0;            // upper jaw's local y where a requested stop happens
    bool savedClosing = false;  // the flags as they were at start or at the last stop
    bool savedOpening = false;

    void Start() override;
    void Update() override;
    void RequestStop();
    // Gives back the flags held at the last stop, or at start when there was none.
    void ResumeMotion();

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<CrushingObstacle>& m);

private:
    // Moves the upper jaw by `dy` along its local y and the lower one by -dy.
    void MoveJaws(float dy);
    void Stop();
};

}  // namespace game
