#pragma once
// Gameplay recording through the recording kit; one of the managers on the persistent hub object. A recording
// starts when play first begins in a level, runs on through the reloads after deaths, pauses with the game and
// ends with the level's result (which it carries), a quit or the start of a new visit.
#include <span>
#include <string_view>

#include "engine/core/field_visitor.hpp"
#include "engine/core/script.hpp"

namespace game {

class ReplayManager : public engine::Script {
public:
    enum class TypeOfReplay { Record = 1, NoRecording = 2 };

    static constexpr std::string_view StarsMetadataKey = "stars";
    static constexpr std::string_view DeathsMetadataKey = "deaths";
    static constexpr std::string_view LevelMetadataKey = "level";

    TypeOfReplay mode = TypeOfReplay::Record;  // NoRecording: the kit is never set up, every action does nothing
    bool ready = false;                         // the kit said it can record
    bool recordingEnabled = false;              // set at start
    bool faceCamEnabled = false;                // asked for the coming attempt; cleared with the overlay

    void Start() override;

    bool CanRecord() const;
    bool IsRecording() const;
    bool CanUseFaceCam() const;
    bool IsFaceCamAvailable() const;

    void EnableRecording() { recordingEnabled = true; }
    void DisableRecording() { recordingEnabled = false; }
    void EnableFaceCam() { faceCamEnabled = true; }
    void DisableFaceCam() { faceCamEnabled = false; }

    void StartRecording();
    void StopRecording();
    void PauseRecording();
    void ResumeRecording();
    void SetRecordingMetadata();
    // The overlay at the bottom-left corner, sized for a tablet or a phone; replaces one left running.
    void SetUpFaceCam();

    void OnPause(engine::Component* sender);
    void OnResume(engine::Component* sender);
    void OnPlayStarted(engine::Component* sender);
    void OnLevelLeft(engine::Component* sender);
    void OnLevelFinished(engine::Component* sender);
    void OnStatsReset(engine::Component* sender);
    void OnReadyForRecording(bool value);

    void Fields(engine::FieldVisitor& f);

private:
    bool Acts() const { return CanRecord() && mode == TypeOfReplay::Record; }
};

constexpr engine::EnumName kTypeOfReplayNames[] = {{"Record", 1}, {"NoRecording", 2}};
inline std::span<const engine::EnumName> EnumNames(ReplayManager::TypeOfReplay) { return kTypeOfReplayNames; }

}  // namespace game
