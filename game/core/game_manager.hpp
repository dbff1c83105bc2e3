#pragma once
// The component on the one persistent hub object: the service locator of the managers on that object, the
// process-wide paused flag, and the pause when the application goes to or comes back from the background.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/debug.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "game/core/input_manager.hpp"
#include "game/core/level_manager.hpp"
#include "game/core/notification_manager.hpp"
#include "game/core/scene_manager.hpp"
#include "game/front_end/translation_manager.hpp"
#include "game/services/analytics_manager.hpp"
#include "game/services/audio_manager.hpp"
#include "game/services/replay_manager.hpp"
#include "game/services/social_manager.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class GameManager : public engine::Script {
public:
    using RequiredComponents = engine::Requires<AnalyticsManager, TranslationManager, LevelManager, SocialManager,
                                                NotificationManager, InputManager, AudioManager, SceneManager>;

    static constexpr std::string_view CrashReportingProjectId = "ambrix-crash-reports";

    // Seconds: the least gap between two application pause messages (or between wake-up and the first one)
    // that pauses the game.
    float backgroundPauseThreshold = 3.0f;
    // Time.time of wake-up, then of the last background check.
    float lastFocusTime = 0;
    // The set-up ran on this object after GameManager::Instance had already found it.
    bool initialised = false;

    // The surviving hub; null until the first GameManager wakes or Instance finds one.
    static inline engine::Ref<GameManager> instance;
    static inline bool paused = false;
    // Read and set only by the main menu.
    static inline bool introMovieShown = false;

    // The stored hub, or, when there is none alive, the first GameManager among the loaded objects.
    static GameManager* Instance();

    // Components of the hub object, cached. Null when the hub has not woken yet or lacks the component;
    // GetTranslationManager goes through Instance, so it answers before the hub woke too.
    static NotificationManager* GetNotificationManager();
    static InputManager* GetInputManager();
    static SceneManager* GetSceneManager();
    static LevelManager* GetLevelManager();
    static AudioManager* GetAudioManager();
    static SocialManager* GetSocialManager();
    static AnalyticsManager* GetAnalyticsManager();
    static TranslationManager* GetTranslationManager();
    static ReplayManager* GetReplayManager();

    // True: pauses (broadcasting GamePaused) unless already paused. False: unpauses and always broadcasts
    // GameUnpaused.
    void SetPaused(bool value);
    // Reloads the level being played, without the loading scene, keeping its death count; the sound pools go
    // first. Refused (logged) while a scene load is already on its way.
    void Restart();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool) override;
    void OnLevelWasLoaded(int) override;

    void OnGamePaused(engine::Component* sender);
    void OnGameResumed(engine::Component* sender);
    void OnLevelCompleted(engine::Component* sender);
    void OnPlayStarted(engine::Component* sender);
    // The sender is the hero that died: the level restarts unless another hero is still alive and can still
    // move, in which case only the dead one's object goes. A hero still waiting for the start of play after
    // play has started (one a pickup placed) never moves, so it does not keep the level going.
    void OnHeroDied(engine::Component* sender);

    void Fields(engine::FieldVisitor& f);

private:
    void SetUp();
    void RegisterListeners();
    void CheckBackgroundPause();

    // Heroes whose objects OnHeroDied destroyed; they no longer count as alive while their destruction waits
    // for the end of the frame.
    std::vector<engine::Ref<engine::GameObject>> removedHeroes_;
    // PlayStarted arrived since the scene was loaded.
    bool playStarted_ = false;

    static inline engine::Ref<NotificationManager> notificationManager;
    static inline engine::Ref<InputManager> inputManager;
    static inline engine::Ref<SceneManager> sceneManager;
    static inline engine::Ref<LevelManager> levelManager;
    static inline engine::Ref<AudioManager> audioManager;
    static inline engine::Ref<SocialManager> socialManager;
    static inline engine::Ref<AnalyticsManager> analyticsManager;
    static inline engine::Ref<TranslationManager> translationManager;
    static inline engine::Ref<ReplayManager> replayManager;
};

// A manager of the hub that `user` cannot work without: a missing one is logged, naming both, and the caller
// does without it.
template <class T>
T* RequiredManager(T* manager, std::string_view user, std::string_view name) {
    if (!manager) engine::Debug::LogError(std::string(user) + ": the hub has no " + std::string(name));
    return manager;
}

}  // namespace game
