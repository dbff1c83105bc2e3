#pragma once
// The application's lifecycle as the phone shell handles it: losing focus (or being minimised) sends the
// pause and focus messages and, with a background behaviour of 0 or 1, pauses the engine; every pause and
// resume of the engine saves the preferences and waits for every requested write, and so does quitting.
// Losing focus and quitting are posted as app events first, so the native pieces send what they hold.
namespace engine {
class World;
}

namespace engine::host {

class Lifecycle {
public:
    explicit Lifecycle(World& world) : world_(world) {}

    void FocusLost();
    void FocusGained();
    void Quit();
    // While set, the shell runs no player-loop iteration.
    bool enginePaused() const { return enginePaused_; }

private:
    void SetEnginePaused(bool paused);
    World& world_;
    bool focused_ = true;
    bool enginePaused_ = false;
};

}  // namespace engine::host
