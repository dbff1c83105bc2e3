/*
 * Turns focus changes and quitting into app events, world messages and engine pauses. `focused_`
 * makes repeated events of the same kind harmless: only a real change gets through.
 */
#include "engine/host/lifecycle.hpp"

#include "engine/core/app_events.hpp"
#include "engine/core/application.hpp"
#include "engine/core/file_writer.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/player_prefs.hpp"

namespace engine::host {

void Lifecycle::SetEnginePaused(bool paused) {
    enginePaused_ = paused;
    PlayerPrefs::Save();
    FileWriter::Flush();
}

void Lifecycle::FocusLost() {
    if (!focused_) return;
    focused_ = false;
    AppEvents::Post(AppEvent::WillResignActive);
    world_.SendApplicationPause(true);
    world_.SendApplicationFocus(false);
    if (Application::runInBackground == 0 || Application::runInBackground == 1) SetEnginePaused(true);
}

void Lifecycle::FocusGained() {
    if (focused_) return;
    focused_ = true;
    // The engine resumes before the world is told. If it kept running in the background, there is
    // nothing to lift and no save here.
    if (enginePaused_) SetEnginePaused(false);
    world_.SendApplicationPause(false);
    world_.SendApplicationFocus(true);
}

void Lifecycle::Quit() {
    AppEvents::Post(AppEvent::WillTerminate);
    PlayerPrefs::Save();
    FileWriter::Flush();
}

}  // namespace engine::host
