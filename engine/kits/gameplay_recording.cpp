/*
 * Runs a recording through the states idle, recording and paused, all held in one static Kit.
 * StartRecording opens a session, CaptureFrame fills it while the state is Recording, and
 * StopRecording turns it into the last session, which developer data and playback work on. Ready
 * handlers are called through a hidden receiver object that takes messages from the native queue.
 * The face-camera calls only store and return settings.
 */
#include "engine/kits/gameplay_recording.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/native_messages.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/script.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {

enum class State { Idle, Recording, Paused };

// `current` is filled only between a start and a stop. `last` is shared, so a player or caller can
// keep a session after a newer one replaces it here.
struct Kit {
    Everyplay::Settings settings;
    Everyplay::FaceCam faceCam;
    State state = State::Idle;
    RecordingSession current;
    float lastCaptureTime = 0;
    int sessionsEnded = 0;
    std::shared_ptr<RecordingSession> last;
    std::vector<Everyplay::ReadyForRecordingDelegate> readyHandlers;
    std::function<void(std::shared_ptr<const RecordingSession>)> player;
};

Kit& K() {
    static Kit kit;
    return kit;
}

const char* const kReceiverName = "RecordingKitReceiver";

}  // namespace

// The kit's listener object: native code reaches it through the message queue.
class RecordingKitReceiver : public Script {
public:
    void ReadyForRecording(std::string value) {
        // Any text other than "true" counts as not ready.
        bool ready = value == "true";
        for (auto& h : K().readyHandlers) World::Guard([&] { h(ready); });
    }
    // The name must match the one add_ReadyForRecording posts.
    static void Methods(MethodTable<RecordingKitReceiver>& m) { m("ReadyForRecording", &RecordingKitReceiver::ReadyForRecording); }
};
AMBRIX_COMPONENT(RecordingKitReceiver);

void Everyplay::add_ReadyForRecording(ReadyForRecordingDelegate handler) {
    K().readyHandlers.push_back(std::move(handler));
    // One receiver serves all handlers. It is made with the first of them and kept across scene
    // loads, so that later messages still find it.
    if (!GameObject::Find(kReceiverName)) {
        GameObject* go = GameObject::Create(kReceiverName);
        go->hideFlags = HideAndDontSave;
        go->AddComponent<RecordingKitReceiver>();
        Object::DontDestroyOnLoad(go);
    }
    // Worked out when the message is posted; a settings change before delivery does not alter the
    // answer.
    bool ready = K().settings.supported && K().settings.recordingSupported;
    NativeMessages::Post(kReceiverName, "ReadyForRecording", ready ? "true" : "false");
}

bool Everyplay::IsSupported() { return K().settings.supported; }
bool Everyplay::IsRecordingSupported() { return K().settings.supported && K().settings.recordingSupported; }
// A paused recording still counts as recording.
bool Everyplay::IsRecording() { return K().state != State::Idle; }
bool Everyplay::IsPaused() { return K().state == State::Paused; }

void Everyplay::StartRecording() {
    if (!IsRecordingSupported()) return;
    // A recording already running or paused is ended as a session of its own, so it becomes the
    // last one and is counted. When idle this does nothing.
    StopRecording();
    K().current = RecordingSession{};
    // The first frame's time is measured from here.
    K().lastCaptureTime = Time::unscaledTime;
    K().state = State::Recording;
}

void Everyplay::StopRecording() {
    // Without this, a stop while idle would replace the last session with an empty one and count
    // it.
    if (K().state == State::Idle) return;
    K().state = State::Idle;
    K().last = std::make_shared<RecordingSession>(std::move(K().current));
    K().current = RecordingSession{};
    ++K().sessionsEnded;
}

void Everyplay::PauseRecording() {
    if (K().state == State::Recording) K().state = State::Paused;
}

void Everyplay::ResumeRecording() {
    if (K().state == State::Paused) {
        K().state = State::Recording;
        // Leaves the pause out of the duration: with a capture at 10.0, a resume at 14.0 and the
        // next capture at 14.1, 0.1 s is added, not 4.1.
        K().lastCaptureTime = Time::unscaledTime;
    }
}

void Everyplay::MergeSessionDeveloperData(const std::string& key, std::variant<int, std::string> value) {
    // Goes to the last ended session, not the running one, and is dropped when none has ended. A
    // key given again replaces its value.
    if (K().last) K().last->developerData[key] = std::move(value);
}

void Everyplay::PlayLastRecording() {
    if (!K().last) {
        Debug::Log("no recording to play");
        return;
    }
    if (K().player) {
        K().player(K().last);
        return;
    }
    Debug::Log("playing the last recording: " + std::to_string(K().last->frames.size()) + " frames, " +
               std::to_string(K().last->duration) + " s");
}

int Everyplay::GetUserInterfaceIdiom() { return K().settings.userInterfaceIdiom; }

void Everyplay::FaceCamRequestRecordingPermission() { K().faceCam.permissionAsked = true; }
bool Everyplay::FaceCamIsVideoRecordingSupported() { return false; }
bool Everyplay::FaceCamIsRecordingPermissionGranted() { return false; }
// Stays false, since video recording is reported as unsupported.
void Everyplay::FaceCamStartSession() { K().faceCam.running = FaceCamIsVideoRecordingSupported(); }
void Everyplay::FaceCamStopSession() { K().faceCam.running = false; }
bool Everyplay::FaceCamIsSessionRunning() { return K().faceCam.running; }
void Everyplay::FaceCamSetPreviewOrigin(int origin) { K().faceCam.origin = origin; }
void Everyplay::FaceCamSetPreviewSideWidth(int width) { K().faceCam.sideWidth = width; }
void Everyplay::FaceCamSetPreviewPositionX(int x) { K().faceCam.x = x; }
void Everyplay::FaceCamSetPreviewPositionY(int y) { K().faceCam.y = y; }

Everyplay::Settings& Everyplay::settings() { return K().settings; }
const Everyplay::FaceCam& Everyplay::faceCam() { return K().faceCam; }

void Everyplay::CaptureFrame(RecordedFrame frame) {
    Kit& k = K();
    if (k.state != State::Recording) return;
    // Adds the time since the previous capture: a recording started at 5.0 with captures at 5.1
    // and 5.3 gives frame times of 0.1 and 0.3.
    k.current.duration += Time::unscaledTime - k.lastCaptureTime;
    k.lastCaptureTime = Time::unscaledTime;
    frame.time = k.current.duration;
    k.current.frames.push_back(std::move(frame));
    // With a limit of 600, the 601st frame pushes out the first. The frames left keep their times
    // and the duration is not shortened, so a cut session no longer begins near 0.
    if (int(k.current.frames.size()) > k.settings.maxFrames) {
        k.current.frames.erase(k.current.frames.begin());
        k.current.cut = true;
    }
}

int Everyplay::sessionsEnded() { return K().sessionsEnded; }
std::shared_ptr<const RecordingSession> Everyplay::lastSession() { return K().last; }
void Everyplay::SetPlayer(std::function<void(std::shared_ptr<const RecordingSession>)> player) {
    K().player = std::move(player);
}
// Also drops the settings, handlers and player. A running recording is discarded without counting
// as ended, and the receiver object stays for the next add_ReadyForRecording to find.
void Everyplay::Reset() { K() = Kit{}; }

}  // namespace engine
