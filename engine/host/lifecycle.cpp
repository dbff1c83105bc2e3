#include "engine/host/lifecycle.hpp"

#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/player_prefs.hpp"

namespace engine::host {

void Lifecycle::SetEnginePaused(bool paused) {
    enginePaused_ = paused;
    PlayerPrefs::Save();
}

void Lifecycle::FocusLost() {
    if (!focused_) return;
    focused_ = false;
    world_.SendApplicationPause(true);
    world_.SendApplicationFocus(false);
    if (Application::runInBackground == 0 || Application::runInBackground == 1) SetEnginePaused(true);
}

void Lifecycle::FocusGained() {
    if (focused_) return;
    focused_ = true;
    if (enginePaused_) SetEnginePaused(false);
    world_.SendApplicationPause(false);
    world_.SendApplicationFocus(true);
}

void Lifecycle::Quit() { PlayerPrefs::Save(); }

}  // namespace engine::host
