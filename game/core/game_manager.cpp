#include "game/core/game_manager.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/gc.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/crash_reporting.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/core/bundle_version_bindings.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/fly_logic.hpp"
#include "game/hero/hero_states.hpp"

namespace game {

AMBRIX_COMPONENT(GameManager);

namespace {

// The cached component of the hub, fetched again while the cache is empty or its component destroyed.
template <class T>
T* Cached(engine::Ref<T>& cache, GameManager* hub) {
    if (!cache && hub) cache = hub->GetComponent<T>();
    return cache.Get();
}

}  // namespace

GameManager* GameManager::Instance() {
    if (!instance)
        if (engine::World* world = engine::World::CurrentOrNull()) instance = world->FindObjectOfType<GameManager>();
    return instance.Get();
}

NotificationManager* GameManager::GetNotificationManager() { return Cached(notificationManager, instance.Get()); }
InputManager* GameManager::GetInputManager() { return Cached(inputManager, instance.Get()); }
SceneManager* GameManager::GetSceneManager() { return Cached(sceneManager, instance.Get()); }
LevelManager* GameManager::GetLevelManager() { return Cached(levelManager, instance.Get()); }
AudioManager* GameManager::GetAudioManager() { return Cached(audioManager, instance.Get()); }
SocialManager* GameManager::GetSocialManager() { return Cached(socialManager, instance.Get()); }
AnalyticsManager* GameManager::GetAnalyticsManager() { return Cached(analyticsManager, instance.Get()); }
TranslationManager* GameManager::GetTranslationManager() { return Cached(translationManager, Instance()); }
ReplayManager* GameManager::GetReplayManager() { return Cached(replayManager, instance.Get()); }

void GameManager::Awake() {
    if (!instance) {
        SetUp();
    } else if (instance.Get() != this) {
        // A hub in a later scene: the first one stays.
        Destroy(gameObject());
    } else if (!initialised) {
        SetUp();
        initialised = true;
    }
}

void GameManager::SetUp() {
    instance = this;
    lastFocusTime = engine::Time::time;
    engine::Screen::sleepTimeout = engine::Screen::NeverSleep;
    RegisterListeners();
    DontDestroyOnLoad(gameObject());
    engine::CrashReporting::Init(std::string(CrashReportingProjectId), BundleVersionBindings::GetBundleVersion(), "");
}

void GameManager::RegisterListeners() {
    NotificationManager* hub = GetNotificationManager();
    if (!hub) {
        engine::Debug::LogError("The hub object has no NotificationManager: " + ToString());
        return;
    }
    using Action = NotificationManager::NotificationAction;
    // First, so the restart is under way before the other listeners of the death run.
    hub->AddListener(NotificationsKeyProvider::HeroDied, Action::Of(this, &GameManager::OnHeroDied));
    hub->AddListener(NotificationsKeyProvider::GamePaused, Action::Of(this, &GameManager::OnGamePaused));
    hub->AddListener(NotificationsKeyProvider::GameResumed, Action::Of(this, &GameManager::OnGameResumed));
    hub->AddListener(NotificationsKeyProvider::LevelCompleted, Action::Of(this, &GameManager::OnLevelCompleted));
    hub->AddListener(NotificationsKeyProvider::PlayStarted, Action::Of(this, &GameManager::OnPlayStarted));
}

void GameManager::SetPaused(bool value) {
    if (value && paused) return;
    paused = value;
    if (NotificationManager* hub = GetNotificationManager())
        hub->Broadcast(value ? NotificationsKeyProvider::GamePaused : NotificationsKeyProvider::GameUnpaused, this);
}

void GameManager::Restart() {
    SceneManager* scenes = GetSceneManager();
    if (!scenes) {
        engine::Debug::LogError("The hub object has no SceneManager: the level cannot restart");
        return;
    }
    // A death and the restart button in one frame: the second restart would announce a reload the scene
    // manager refuses.
    if (scenes->loadPending()) {
        engine::Debug::LogWarning("Restart ignored: a scene load is already on its way");
        return;
    }
    if (AudioManager* audio = GetAudioManager()) audio->DestroyPools();
    scenes->LoadLevel(engine::SceneLoader::loadedLevelName(), false);
    if (NotificationManager* hub = GetNotificationManager())
        hub->Broadcast(NotificationsKeyProvider::LevelRestarted, this);
}

// Two heroes dying in one frame would each count the other and both be removed, leaving nothing to restart
// the level: a hero already removed does not count. Nor does an idle hero once play has started: only
// PlayStarted sets a hero flying, so it would idle forever with no way to restart but the pause pop-up.
void GameManager::OnHeroDied(engine::Component* sender) {
    std::erase_if(removedHeroes_, [](const engine::Ref<engine::GameObject>& hero) { return hero == nullptr; });
    int alive = 0;
    for (FlyLogic* hero : engine::FindObjectsOfType<FlyLogic>()) {
        bool removed = std::find(removedHeroes_.begin(), removedHeroes_.end(), hero->gameObject()) != removedHeroes_.end();
        alive += !removed && !(playStarted_ && hero->InState<AmbrixIdle>());
    }
    if (alive < 2) {
        Restart();
        return;
    }
    if (!sender) {
        engine::Debug::LogError("A hero died without saying which: no hero is removed");
        return;
    }
    removedHeroes_.emplace_back(sender->gameObject());
    Destroy(sender->gameObject());
}

void GameManager::OnApplicationPause(bool) { CheckBackgroundPause(); }

void GameManager::CheckBackgroundPause() {
    bool away = !paused && std::fabs(lastFocusTime - engine::Time::time) > backgroundPauseThreshold;
    // Recorded before the broadcast, so a failing listener cannot leave the old time behind.
    lastFocusTime = engine::Time::time;
    if (!away) return;
    engine::Debug::Log("The application was away: the game pauses");
    if (NotificationManager* hub = GetNotificationManager()) hub->Broadcast(NotificationsKeyProvider::GamePaused, this);
}

void GameManager::Update() {
    if (engine::Time::frameCount % 30 == 0) engine::GC::Collect();
}

void GameManager::OnGamePaused(engine::Component*) { paused = true; }
void GameManager::OnGameResumed(engine::Component*) { paused = false; }
void GameManager::OnLevelCompleted(engine::Component*) { paused = true; }
void GameManager::OnPlayStarted(engine::Component*) { playStarted_ = true; }
void GameManager::OnLevelWasLoaded(int) { playStarted_ = false; }

void GameManager::Fields(engine::FieldVisitor& f) { f("backgroundPauseThreshold", backgroundPauseThreshold); }

}  // namespace game
