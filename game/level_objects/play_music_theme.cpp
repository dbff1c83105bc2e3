/*
 * Ties the scene's music to the hub's notifications and chooses what plays at the start. Start
 * registers the pause and resume handlers first, then either resumes the current music or picks a
 * theme at random. The handlers go through the audio manager, looked up at each call, and do
 * nothing when there is none.
 */
#include "game/level_objects/play_music_theme.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"

namespace game {

// The scene marker (order -900) reports the scene before this starts, so the level names read here are current.
AMBRIX_COMPONENT(PlayMusicTheme);

using Keys = NotificationsKeyProvider;
using Action = NotificationManager::NotificationAction;

void PlayMusicTheme::Start() {
    NotificationManager* hub = GameManager::GetNotificationManager();
    SceneManager* scenes = GameManager::GetSceneManager();
    if (!hub || !scenes) {
        engine::Debug::LogError("No hub object: no music for " + ToString());
        return;
    }
    hub->AddListener(Keys::GameResumed, Action::Of(this, &PlayMusicTheme::ResumeTheme));
    hub->AddListener(Keys::GamePaused, Action::Of(this, &PlayMusicTheme::PauseTheme));
    // Outside the menu this notification is not subscribed to, so it leaves the music alone.
    if (scenes->levelName == SceneManager::MenuSceneName)
        hub->AddListener(Keys::GameUnpaused, Action::Of(this, &PlayMusicTheme::ResumeTheme));
    // Comes after the subscriptions: with playOnStart off, the music still follows pause and
    // resume.
    if (!playOnStart) return;
    if (scenes->IsSameLevelAsLast())
        ResumeTheme(this);
    else
        PlayRandomTheme();
}

void PlayMusicTheme::PlayRandomTheme() {
    // Checked before the draw, since an empty list has no valid index to pick.
    if (themes.empty()) {
        engine::Debug::LogWarning("No themes to play: " + ToString());
        return;
    }
    if (AudioManager* audio = GameManager::GetAudioManager())
        audio->PlayMusic(themes[size_t(engine::Random::Range(0, int(themes.size())))], ThemeVolume);
}

// The sender is ignored; the parameter is there to fit the notification handler's signature.
void PlayMusicTheme::ResumeTheme(engine::Component*) {
    if (AudioManager* audio = GameManager::GetAudioManager()) audio->ResumeMusic();
}

void PlayMusicTheme::PauseTheme(engine::Component*) {
    if (AudioManager* audio = GameManager::GetAudioManager()) audio->PauseMusic();
}

void PlayMusicTheme::Fields(engine::FieldVisitor& f) {
    f("themes", themes);
    f("playOnStart", playOnStart);
}

}  // namespace game
