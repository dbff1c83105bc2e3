#pragma once
// The gameplay-recording kit: recording states, the sessions recorded with their merged data, the frames the
// shell captures while a recording runs, and playback of the last one. There is no front camera here, so the
// face-camera queries answer false; its settings are kept all the same.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct RecordedFrame {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // RGBA8, row by row from the top
    float time = 0;                // seconds since the recording started, pauses left out
};

struct RecordingSession {
    std::vector<RecordedFrame> frames;
    float duration = 0;
    bool cut = false;  // its oldest frames were dropped: only the end of the recording is kept
    std::map<std::string, std::variant<int, std::string>> developerData;
};

class Everyplay {
public:
    using ReadyForRecordingDelegate = std::function<void(bool)>;

    // The ready event reaches its handlers through the engine's native message queue, on the main thread in a
    // later frame.
    static void add_ReadyForRecording(ReadyForRecordingDelegate handler);
    static bool IsSupported();
    static bool IsRecordingSupported();
    static bool IsRecording();
    static bool IsPaused();
    static void StartRecording();
    static void StopRecording();
    static void PauseRecording();
    static void ResumeRecording();
    static void MergeSessionDeveloperData(const std::string& key, std::variant<int, std::string> value);
    static void PlayLastRecording();
    static int GetUserInterfaceIdiom();

    static void FaceCamRequestRecordingPermission();
    static bool FaceCamIsVideoRecordingSupported();
    static bool FaceCamIsRecordingPermissionGranted();
    static void FaceCamStartSession();
    static void FaceCamStopSession();
    static bool FaceCamIsSessionRunning();
    static void FaceCamSetPreviewOrigin(int origin);
    static void FaceCamSetPreviewSideWidth(int width);
    static void FaceCamSetPreviewPositionX(int x);
    static void FaceCamSetPreviewPositionY(int y);

    // ---- for the shell and tests ----
    struct Settings {
        bool supported = true;
        bool recordingSupported = true;
        int userInterfaceIdiom = 0;   // 1 is a tablet
        int maxFrames = 600;          // oldest frames of a long recording are dropped
    };
    struct FaceCam {
        int origin = 0, sideWidth = 0, x = 0, y = 0;
        bool running = false;
        bool permissionAsked = false;
    };
    static Settings& settings();
    static const FaceCam& faceCam();
    // Adds a frame to the running recording (ignored when none runs or it is paused).
    static void CaptureFrame(RecordedFrame frame);
    // Only the last ended session can be played, so only it is kept: memory holds at most the running
    // recording and that one.
    static int sessionsEnded();
    // The last ended session, null before one has ended.
    static std::shared_ptr<const RecordingSession> lastSession();
    // Shows a session's frames; set by the shell (an overlay during which the engine is paused). Without one,
    // playback is logged.
    static void SetPlayer(std::function<void(std::shared_ptr<const RecordingSession>)> player);
    static void Reset();
};

}  // namespace engine
