/*
 * Moves two jaws in mirror image between openY and closedY, with the upper jaw's local y as the
 * only measure of where they are. Update reverses the direction at either end, and RequestStop
 * merely leaves a flag that Update honours when the jaw reaches stopY. Stop saves the direction
 * flags and clears them; ResumeMotion puts them back.
 */
#include "game/level_objects/crushing_obstacle.hpp"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace game {

AMBRIX_COMPONENT(CrushingObstacle);

namespace {

constexpr float kStopTolerance = 0.05f;
constexpr float kLowestStop = 0.53f;
constexpr float kStopBelowOpen = 0.03f;

void MoveY(engine::Transform& t, float dy) {
    engine::Vector3 p = t.localPosition();
    p.y += dy;
    t.SetLocalPosition(p);
}

}  // namespace

void CrushingObstacle::Start() {
    // Saved here so that ResumeMotion has flags to restore before the first Stop.
    savedClosing = closing;
    savedOpening = opening;
    if (transform()->childCount() >= 2) {
        upperJaw = transform()->GetChild(0);
        lowerJaw = transform()->GetChild(1);
    } else {
        engine::Debug::LogError(std::string(MissingJawsText) + ToString());
    }
    audioSource = GetComponent<engine::AudioSource>();
    if (!audioSource) engine::Debug::LogError(std::string(MissingSourceText) + ToString());
    closedY = 0.5f;
    // With openY 2.5 and stopDivisor 2 the stop lies at 1.5; with divisor 1 it would be 2.5 and is
    // lowered to 2.47. The margins matter because at openY or closedY the end tests in Update
    // would set the jaws moving again.
    stopY = (openY - 0.5f) / stopDivisor + 0.5f;
    // A zero divisor with openY at 0.5 leaves no number; the lower bound takes it so a stop still happens.
    if (!(stopY >= kLowestStop))
        stopY = kLowestStop;
    else if (stopY > openY - kStopBelowOpen)
        stopY = openY - kStopBelowOpen;
}

void CrushingObstacle::Update() {
    if (!upperJaw || !lowerJaw) return;
    const float before = upperJaw->localPosition().y;
    if (stopRequested && before >= stopY - kStopTolerance && before <= stopY + kStopTolerance) {
        Stop();
        return;
    }
    float dt = engine::Time::deltaTime;
    if (closing) {
        closingTime += dt;
        // closingTime already includes this frame, so the frame that brings it to slowDuration
        // moves at fastSpeed.
        MoveJaws(-dt * (closingTime < slowDuration ? slowSpeed : fastSpeed));
    }
    if (opening) MoveJaws(dt * openSpeed);
    float y = upperJaw->localPosition().y;
    // A long frame can carry the jaw past the whole stop band; both jaws go back to where it crossed.
    if (stopRequested && std::min(before, y) <= stopY && stopY <= std::max(before, y)) {
        // With stopY 1.5, a step from 1.7 to 1.3 misses the band from 1.45 to 1.55, so the upper
        // jaw goes back up by 0.2 and the lower one down by 0.2.
        MoveJaws(stopY - y);
        Stop();
        return;
    }
    // Clearing the time here makes each closing stroke begin with its slow phase.
    if (y >= openY) {
        closingTime = 0;
        closing = true;
        opening = false;
    }
    if (y <= closedY) {
        closing = false;
        opening = true;
        // The sound marks the moment of closing; one still playing from the previous stroke is
        // left to finish.
        if (audioSource && !audioSource->isPlaying()) audioSource->Play();
    }
}

void CrushingObstacle::Stop() {
    engine::Vector3 p = upperJaw->localPosition();
    p.y = stopY;
    upperJaw->SetLocalPosition(p);
    // The flags must be saved before they are cleared, or ResumeMotion would have no direction to
    // restore.
    savedClosing = closing;
    savedOpening = opening;
    closing = opening = false;
    stopRequested = false;
}

void CrushingObstacle::RequestStop() { stopRequested = true; }

void CrushingObstacle::ResumeMotion() {
    closing = savedClosing;
    opening = savedOpening;
    stopRequested = false;
}

void CrushingObstacle::MoveJaws(float dy) {
    MoveY(*upperJaw, dy);
    MoveY(*lowerJaw, -dy);
}

void CrushingObstacle::Fields(engine::FieldVisitor& f) {
    f("slowSpeed", slowSpeed);
    f("slowDuration", slowDuration);
    f("fastSpeed", fastSpeed);
    f("openSpeed", openSpeed);
    f("openY", openY);
    f("stopDivisor", stopDivisor);
    f("upperJaw", upperJaw);
    f("lowerJaw", lowerJaw);
    f("closedY", closedY);
    f("closingTime", closingTime);
    f("closing", closing);
    f("opening", opening);
    f("audioSource", audioSource);
    f("stopRequested", stopRequested);
    f("stopY", stopY);
    f("savedClosing", savedClosing);
    f("savedOpening", savedOpening);
}

void CrushingObstacle::Methods(engine::MethodTable<CrushingObstacle>& m) {
    m("RequestStop", &CrushingObstacle::RequestStop);
    m("ResumeMotion", &CrushingObstacle::ResumeMotion);
}

}  // namespace game
