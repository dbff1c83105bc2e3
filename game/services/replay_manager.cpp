/*
 * Records gameplay through Everyplay, steered by hub notifications. Start subscribes the handlers
 * and asks Everyplay to report when it is ready; that report sets the flag CanRecord depends on.
 * Play starting resumes or begins a recording, pausing the game pauses it, and quitting, a stats
 * reset or finishing the level stops it. Only a finished level has its result attached.
 */
#include "game/services/replay_manager.hpp"

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/registry.hpp"
#include "engine/kits/gameplay_recording.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"

namespace game {

AMBRIX_COMPONENT(ReplayManager);

using engine::Everyplay;
using Keys = NotificationsKeyProvider;

namespace {

struct FaceCamLayout {
    // x and y are offsets from the preview origin, which SetUpFaceCam sets to kBottomLeft.
    int sideWidth, x, y;
};
constexpr FaceCamLayout kTabletFaceCam{80, 22, 22};
constexpr FaceCamLayout kPhoneFaceCam{40, 12, 12};
constexpr int kTabletIdiom = 1;
constexpr int kBottomLeft = 2;

}  // namespace

void ReplayManager::Start() {
    NotificationManager* hub = GameManager::GetNotificationManager();
    // A missing hub is logged but does not end Start: the readiness callback is still set up,
    // though no notification will drive the recording.
    if (!hub) {
        engine::Debug::LogError("The hub object has no NotificationManager: " + ToString());
    } else {
        using Action = NotificationManager::NotificationAction;
        hub->AddListener(Keys::GamePaused, Action::Of(this, &ReplayManager::OnPause));
        hub->AddListener(Keys::GameResumed, Action::Of(this, &ReplayManager::OnResume));
        hub->AddListener(Keys::PlayStarted, Action::Of(this, &ReplayManager::OnPlayStarted));
        hub->AddListener(Keys::LevelQuit, Action::Of(this, &ReplayManager::OnLevelLeft));
        hub->AddListener(Keys::LevelFinished, Action::Of(this, &ReplayManager::OnLevelFinished));
        hub->AddListener(Keys::LevelStatsReset, Action::Of(this, &ReplayManager::OnStatsReset));
    }
    // Cleared before the callback is registered, so that a report arriving during registration is
    // not overwritten.
    ready = false;
    if (mode != TypeOfReplay::NoRecording) {
        // Everyplay keeps the callback and may call it after this component is destroyed, so it
        // holds a checked reference instead of a bare `this`.
        Everyplay::add_ReadyForRecording([self = engine::Ref<ReplayManager>(this)](bool value) {
            if (self) self->OnReadyForRecording(value);
        });
        Everyplay::FaceCamRequestRecordingPermission();
    }
    recordingEnabled = true;
}

// Leaves `mode` out; IsRecording adds that test.
bool ReplayManager::CanRecord() const {
    return ready && Everyplay::IsRecordingSupported() && Everyplay::IsSupported() && recordingEnabled;
}

bool ReplayManager::IsRecording() const {
    return CanRecord() && mode == TypeOfReplay::Record && Everyplay::IsRecording();
}

bool ReplayManager::IsFaceCamAvailable() const {
    return Everyplay::FaceCamIsVideoRecordingSupported() && Everyplay::FaceCamIsRecordingPermissionGranted();
}

bool ReplayManager::CanUseFaceCam() const { return IsFaceCamAvailable() && faceCamEnabled; }

void ReplayManager::StartRecording() {
    if (!Acts()) return;
    if (CanUseFaceCam()) SetUpFaceCam();
    // Ends whatever recording is under way, so the new one starts from nothing. The face camera is
    // set up before this.
    Everyplay::StopRecording();
    Everyplay::StartRecording();
}

void ReplayManager::SetUpFaceCam() {
    Everyplay::FaceCamStopSession();
    Everyplay::FaceCamSetPreviewOrigin(kBottomLeft);
    const FaceCamLayout& layout = Everyplay::GetUserInterfaceIdiom() == kTabletIdiom ? kTabletFaceCam : kPhoneFaceCam;
    Everyplay::FaceCamSetPreviewSideWidth(layout.sideWidth);
    Everyplay::FaceCamSetPreviewPositionX(layout.x);
    Everyplay::FaceCamSetPreviewPositionY(layout.y);
    Everyplay::FaceCamStartSession();
}

void ReplayManager::StopRecording() {
    if (!Acts()) return;
    // Tested before faceCamEnabled is cleared, since CanUseFaceCam reads that flag. Once cleared,
    // later recordings go without the camera until the flag is set again.
    if (CanUseFaceCam()) {
        Everyplay::FaceCamStopSession();
        faceCamEnabled = false;
    }
    Everyplay::StopRecording();
}

void ReplayManager::PauseRecording() {
    if (Acts() && Everyplay::IsRecording()) Everyplay::PauseRecording();
}

void ReplayManager::ResumeRecording() {
    if (Acts() && Everyplay::IsPaused()) Everyplay::ResumeRecording();
}

// Reads the counts at the moment of the call, so it must run while SceneManager still holds the
// finished level's result.
void ReplayManager::SetRecordingMetadata() {
    if (mode != TypeOfReplay::Record) return;
    SceneManager* scenes = GameManager::GetSceneManager();
    if (!scenes) {
        engine::Debug::LogError("The hub object has no SceneManager: the recording carries no result");
        return;
    }
    Everyplay::MergeSessionDeveloperData(std::string(StarsMetadataKey), scenes->collected);
    Everyplay::MergeSessionDeveloperData(std::string(DeathsMetadataKey), scenes->deaths);
    Everyplay::MergeSessionDeveloperData(std::string(LevelMetadataKey), engine::SceneLoader::loadedLevelName());
}

void ReplayManager::OnPause(engine::Component*) { PauseRecording(); }
void ReplayManager::OnResume(engine::Component*) { ResumeRecording(); }
// Leaving a level or resetting its stats ends the recording without attaching a result.
void ReplayManager::OnLevelLeft(engine::Component*) { StopRecording(); }
void ReplayManager::OnStatsReset(engine::Component*) { StopRecording(); }

void ReplayManager::OnPlayStarted(engine::Component*) {
    SceneManager* scenes = GameManager::GetSceneManager();
    if (!scenes) {
        engine::Debug::LogError("The hub object has no SceneManager: play starts unrecorded");
        return;
    }
    // A retry of the same level carries on a paused recording, so several attempts can share one.
    // If none is running after the resume, as when a stats reset stopped it, a new one starts.
    if (scenes->IsSameLevelAsLast()) {
        if (!CanRecord()) return;
        ResumeRecording();
        // Checked after the resume because StartRecording stops first and would cut off the
        // recording just continued.
        if (!IsRecording()) StartRecording();
        return;
    }
    // The menu is not recorded. Any other change of level begins a new recording.
    if (scenes->levelName == SceneManager::MenuSceneName) return;
    StartRecording();
}

// A recording paused at the level's end (a pause message just before the result) is finished and tagged too.
void ReplayManager::OnLevelFinished(engine::Component*) {
    // Must be asked before StopRecording, after which there is no running or paused recording left
    // to detect.
    if (!IsRecording() && !(Acts() && Everyplay::IsPaused())) return;
    StopRecording();
    SetRecordingMetadata();
}

// The latest report wins, so a later false makes CanRecord refuse again.
void ReplayManager::OnReadyForRecording(bool value) { ready = value; }

void ReplayManager::Fields(engine::FieldVisitor& f) { f("mode", mode); }

}  // namespace game
