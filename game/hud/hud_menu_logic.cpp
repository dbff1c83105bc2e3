/*
 * Turns hub notifications and button presses into the level's pop-ups, pause state and scene
 * loads. Start resolves the buttons, sets the toggle looks and registers the listeners; from then
 * on the pause, tip and completion notifications meet in ShowPopUp. It freezes the game through
 * GameManager::paused and hides the bar, and HidePopUps undoes both. The pause button and the
 * pause keys take no short cut: they broadcast GamePaused, and the pop-up opens when that
 * notification reaches OnPause. Completion is delayed: OnLevelCompleted sets levelCompleted, and a
 * timed call to ShowLevelComplete opens the result.
 */
#include "game/hud/hud_menu_logic.hpp"

#include <algorithm>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/kits/gameplay_recording.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/ui/text.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/level_objects/tip.hpp"

namespace game {

AMBRIX_COMPONENT(HUDMenuLogic);

using Keys = NotificationsKeyProvider;
using Action = NotificationManager::NotificationAction;

namespace {

constexpr engine::KeyCode kPauseKeys[] = {engine::KeyCode::Home, engine::KeyCode::Escape, engine::KeyCode::Menu};

// Shows or hides the object of a scene reference; one the scene left empty was reported at start.
void SetShown(const engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// The managers the display calls.
template <class T>
T* Need(T* manager, std::string_view name) {
    return RequiredManager(manager, "HUDMenuLogic", name);
}
SceneManager* Scenes() { return Need(GameManager::GetSceneManager(), "SceneManager"); }
LevelManager* Levels() { return Need(GameManager::GetLevelManager(), "LevelManager"); }
AudioManager* Audio() { return Need(GameManager::GetAudioManager(), "AudioManager"); }
ReplayManager* Replays() { return Need(GameManager::GetReplayManager(), "ReplayManager"); }
NotificationManager* Hub() { return Need(GameManager::GetNotificationManager(), "NotificationManager"); }

// A load already on its way (a restart, an earlier press) refuses the next one: the level stays, and so must
// its sound and its visit.
bool LoadOnItsWay(SceneManager* scenes, const char* button) {
    if (!scenes || !scenes->loadPending()) return false;
    engine::Debug::LogWarning(std::string(button) + " ignored: a scene load is already on its way");
    return true;
}

// Whether the touch the input manager follows began over an interface element.
bool TouchTakenByInterface() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    InputManager* input = GameManager::GetInputManager();
    int pointer = input && input->trackedFingerId != InputManager::kNoFinger ? input->trackedFingerId
                                                                             : engine::kMousePointerId;
    return events->IsPointerOverGameObject(pointer);
}

}  // namespace

// Without a scene manager the current level counts as 0, which gives 1. With a last level of 10,
// level 4 gives 5 and level 10 gives 10 again, so the result alone does not tell that the last
// level was reached; ShowLevelResult tests the level number as well.
int HUDMenuLogic::ComputeNextLevel() {
    SceneManager* scenes = Scenes();
    int current = scenes ? scenes->GetLevelNumber() : 0;
    return std::min(current + 1, LevelManager::maxLevel);
}

void HUDMenuLogic::Start() {
    ReportMissingReferences();
    pauseButton = pauseButtonObject ? pauseButtonObject->GetComponent<engine::Button>() : nullptr;
    if (pauseButtonObject && !pauseButton)
        engine::Debug::LogError(ToString() + ": the pause button's object has no Button");
    if (AudioManager* audio = Audio()) {
        if (soundToggleGraphic)
            soundToggleGraphic->color = GetToggleAlpha(soundToggleGraphic->color, audio->EffectsMuted());
        if (musicToggleGraphic)
            musicToggleGraphic->color = GetToggleAlpha(musicToggleGraphic->color, audio->MusicMuted());
    }
    FindChildren();
    nextLevel = ComputeNextLevel();
    SceneManager* scenes = Scenes();
    // The face camera is offered while no death is on record; after one the replay manager is not
    // asked and the button is hidden.
    ReplayManager* replays = scenes && scenes->deaths == 0 ? Replays() : nullptr;
    SetShown(faceCamButton, replays && replays->IsFaceCamAvailable());

    NotificationManager* hub = Hub();
    if (!hub) return;
    hub->AddListener(Keys::GamePaused, Action::Of(this, &HUDMenuLogic::OnPause));
    hub->AddListener(Keys::LevelCompleted, Action::Of(this, &HUDMenuLogic::OnLevelCompleted));
    hub->AddListener(Keys::StarCollected, Action::Of(this, &HUDMenuLogic::OnStarCollected));
    hub->AddListener(Keys::TipShown, Action::Of(this, &HUDMenuLogic::OnTipShown));
    hub->AddListener(Keys::StartTipShown, Action::Of(this, &HUDMenuLogic::OnStartTipShown));
    hub->AddListener(Keys::TouchBegan, Action::Of(this, &HUDMenuLogic::RestartCheckTouch));
}

// Logs one error for each empty reference and changes nothing. The star lists and levelNumberTexts
// are not in the table.
void HUDMenuLogic::ReportMissingReferences() const {
    const std::pair<const char*, bool> required[] = {
        {"hudPanel", bool(hudPanel)},
        {"pausePopUp", bool(pausePopUp)},
        {"pauseButtonObject", bool(pauseButtonObject)},
        {"completePopUp", bool(completePopUp)},
        {"replayButton", bool(replayButton)},
        {"faceCamButton", bool(faceCamButton)},
        {"completeDeathsText", bool(completeDeathsText)},
        {"completeDeathsLabel", bool(completeDeathsLabel)},
        {"perfectBadge", bool(perfectBadge)},
        {"pauseDeathsText", bool(pauseDeathsText)},
        {"soundToggleGraphic", bool(soundToggleGraphic)},
        {"musicToggleGraphic", bool(musicToggleGraphic)},
        {"starCounterAnimator", bool(starCounterAnimator)},
        {"tipText", bool(tipText)},
        {"tipPopUp", bool(tipPopUp)},
        {"startTipPopUp", bool(startTipPopUp)},
    };
    for (auto [field, set] : required)
        if (!set) engine::Debug::LogError(ToString() + ": " + field + " is not set; what it shows is left out");
}

// The next button and the last-level marker are found by child name, so renaming those children in
// the scene breaks the link. A missing marker is logged; a missing next button leaves
// nextLevelButton null, which ShowLevelResult tests.
void HUDMenuLogic::FindChildren() {
    if (!completePopUp) return;
    engine::Transform* next = completePopUp->Find(NextButtonChildName);
    nextLevelButton = next ? next->GetComponent<engine::Button>() : nullptr;
    engine::Transform* marker = completePopUp->Find(LastLevelMarkerChildName);
    lastLevelMarker = marker ? marker->gameObject() : nullptr;
    if (!marker)
        engine::Debug::LogError(ToString() + ": the level-complete pop-up has no child \"" +
                                std::string(LastLevelMarkerChildName) + "\"");
}

void HUDMenuLogic::Update() {
    // A key pressed while a pop-up is open must not open the pause pop-up over it, and a completed
    // level can no longer be paused.
    if (shownPopUp != TypeOfPopUp::None || levelCompleted) return;
    if (std::ranges::any_of(kPauseKeys, [](engine::KeyCode key) { return engine::Input::GetKeyDown(key); }))
        Broadcast(Keys::GamePaused);
}

void HUDMenuLogic::OnPause(engine::Component*) {
    if (levelCompleted) return;
    ShowPopUp(TypeOfPopUp::Pause);
}

void HUDMenuLogic::OnLevelCompleted(engine::Component*) {
    // A repeated LevelCompleted must not schedule a second result, which would call CompleteLevel
    // again.
    if (levelCompleted) return;
    levelCompleted = true;
    if (pauseButton) pauseButton->SetInteractable(false);
    // The call goes by name, so this string has to match the entry in Methods. The delay, 1 s by
    // default, leaves the level in view before ShowPopUp freezes it.
    Invoke("ShowLevelComplete", completeDelay);
}

void HUDMenuLogic::OnStarCollected(engine::Component*) {
    SceneManager* scenes = Scenes();
    if (!scenes || !starCounterAnimator) return;
    // The trigger name carries the count: with collected at 2 it is Collect2. The count is read
    // when the notification arrives, so a star must be counted before it is announced.
    starCounterAnimator->SetTrigger(std::string(CollectTriggerName) + std::to_string(scenes->collected));
}

void HUDMenuLogic::OnTipShown(engine::Component* sender) {
    // A null sender also fails the cast and is reported as nobody. The pop-up opens in either
    // case, then with the text it had before.
    if (auto* tip = dynamic_cast<Tip*>(sender)) {
        if (tipText) tipText->text = tip->text;
    } else {
        engine::Debug::LogError(ToString() + ": TipShown came from " + (sender ? sender->ToString() : "nobody") +
                                ", which is not a Tip; its text is not shown");
    }
    // ShowPopUp freezes the game and hides the bar but opens nothing for the Tip type; the caller
    // shows the tip object it means, as the two kinds of tip share that type.
    ShowPopUp(TypeOfPopUp::Tip);
    SetShown(tipPopUp, true);
}

void HUDMenuLogic::OnStartTipShown(engine::Component*) {
    ShowPopUp(TypeOfPopUp::Tip);
    SetShown(startTipPopUp, true);
}

// Each touch begins a fresh wait. A touch at 0 s and another at 0.05 s leave one check, due at
// 0.15 s and judged by where the second touch began.
void HUDMenuLogic::RestartCheckTouch(engine::Component*) {
    if (checkTouch_.IsRunning()) StopCoroutine(checkTouch_);
    ignoreNextTouch = TouchTakenByInterface();
    checkTouch_ = StartCoroutine(CheckTouch());
}

engine::Coroutine HUDMenuLogic::CheckTouch() {
    co_await engine::WaitForSeconds{kFirstTouchDelay};
    // The flag is read after the wait, not before it, because a Pause or EnableFaceCam press
    // handled in the meantime also sets it. The listener stays registered on this path, so the
    // next touch gets its own check.
    if (ignoreNextTouch) {
        ignoreNextTouch = false;
        co_return;
    }
    SetShown(faceCamButton, false);
    Broadcast(Keys::PlayStarted);
    // Once play has started, later touches need no check. The object and method have to be the
    // pair Start registered.
    if (NotificationManager* hub = Hub())
        hub->RemoveListener(Keys::TouchBegan, Action::Of(this, &HUDMenuLogic::RestartCheckTouch));
}

void HUDMenuLogic::Pause() {
    if (levelCompleted) return;
    ignoreNextTouch = true;
    Broadcast(Keys::GamePaused);
}

// The flag stays: the resume button's own touch is the interface's, and every new touch sets the flag afresh.
void HUDMenuLogic::Resume() {
    engine::Debug::Log(std::string(ResumeLogMessage));
    // The pop-ups are hidden and GameManager::paused is false before GameResumed goes out, so its
    // listeners meet a running game.
    ResumeAudioAndHide();
    Broadcast(Keys::GameResumed);
}

void HUDMenuLogic::Continue() { Resume(); }

void HUDMenuLogic::RestartLevel() {
    if (GameManager* game = GameManager::Instance())
        game->Restart();
    else
        engine::Debug::LogError(ToString() + ": no GameManager to restart the level");
    if (SceneManager* scenes = Scenes()) scenes->ResetStats();
}

void HUDMenuLogic::GoToMenu() {
    SceneManager* scenes = Scenes();
    // Tested before anything is stopped or announced, so a refused press does no more than log the
    // warning.
    if (LoadOnItsWay(scenes, "Menu")) return;
    if (AudioManager* audio = Audio()) audio->StopAll();
    Broadcast(Keys::LevelQuit);
    if (scenes) scenes->LoadLevel(std::string(SceneManager::MenuSceneName), true);
}

void HUDMenuLogic::LoadNextLevel() {
    SceneManager* scenes = Scenes();
    if (LoadOnItsWay(scenes, "Next")) return;
    if (AudioManager* audio = Audio()) audio->StopAll();
    if (scenes) scenes->LoadLevel(std::string(SceneManager::LevelScenePrefix) + std::to_string(nextLevel), true);
}

void HUDMenuLogic::PlayReplay() {
    Broadcast(Keys::ReplayShared);
    engine::Everyplay::PlayLastRecording();
}

void HUDMenuLogic::EnableFaceCam() {
    // The press is itself a touch: marked as the interface's, it does not start play when the
    // waiting check ends.
    ignoreNextTouch = true;
    if (ReplayManager* replays = Replays()) replays->EnableFaceCam();
    SetShown(faceCamButton, false);
}

void HUDMenuLogic::ToggleMusic() {
    if (AudioManager* audio = Audio())
        FlipSwitch(*audio, musicToggleGraphic, audio->MusicMuted(), &AudioManager::UnmuteMusic, &AudioManager::MuteMusic);
}

void HUDMenuLogic::ToggleSound() {
    if (AudioManager* audio = Audio())
        FlipSwitch(*audio, soundToggleGraphic, audio->EffectsMuted(), &AudioManager::UnmuteEffects,
                   &AudioManager::MuteEffects);
}

void HUDMenuLogic::FlipSwitch(AudioManager& audio, engine::Graphic* look, bool muted, void (AudioManager::*unmute)(),
                              void (AudioManager::*mute)()) const {
    // The parameter holds the state before the press, so it is negated for the look: with muted
    // false the look takes the off alpha, 0.4 by default, and mute is called.
    if (look) look->color = GetToggleAlpha(look->color, !muted);
    (audio.*(muted ? unmute : mute))();
}

void HUDMenuLogic::ShowPopUp(TypeOfPopUp type) {
    GameManager::paused = true;
    shownPopUp = type;
    if (pauseButton) pauseButton->SetInteractable(false);
    if (AudioManager* audio = Audio()) audio->PauseAll();
    SetShown(pausePopUp, false);
    SetShown(completePopUp, false);
    SetShown(pauseButtonObject, false);
    SetShown(hudPanel, false);

    SceneManager* scenes = Scenes();
    if (!scenes) return;
    if (type == TypeOfPopUp::Pause) {
        ShowStars(pauseStars, scenes->collected);
        ShowLevelNumber(scenes->GetLevelNumber());
        if (pauseDeathsText) pauseDeathsText->text = std::to_string(scenes->deaths);
        SetShown(pausePopUp, true);
    } else if (type == TypeOfPopUp::LevelComplete) {
        ShowLevelResult();
    }
}

// Called from ShowPopUp, which has already found a scene manager; the pointer is used here without
// a test, so a new caller has to make sure of one first.
void HUDMenuLogic::ShowLevelResult() {
    SceneManager* scenes = Scenes();
    ShowStars(completeStars, scenes->collected);
    ShowLevelNumber(scenes->GetLevelNumber());
    if (nextLevelButton) {
        LevelManager* levels = Levels();
        nextLevelButton->SetInteractable(levels && levels->IsUnlocked(nextLevel));
    }
    if (completeDeathsText) completeDeathsText->text = std::to_string(scenes->deaths);
    scenes->CompleteLevel();
    SetShown(completePopUp, true);

    // By the level number, not the scene's place in the build list, which is the build's to order; a build
    // without the next level's scene ends here too, as "Next" would lead nowhere.
    const std::string nextScene = std::string(SceneManager::LevelScenePrefix) + std::to_string(nextLevel);
    // Both tests are needed. At the last level nextLevel is capped to that same level, whose scene
    // is the one running, so the level number must decide there; below it the build index,
    // negative for an absent scene, finds a build that stops early.
    bool lastLevel = scenes->GetLevelNumber() >= LevelManager::maxLevel ||
                     engine::SceneLoader::manifest().BuildIndex(nextScene) < 0;
    if (nextLevelButton) SetShown(nextLevelButton, !lastLevel);
    SetShown(lastLevelMarker, lastLevel);

    // Three stars without a death earn the badge in place of the death count. Three stars with one
    // death show the count 1, and two stars without a death show 0.
    bool perfect = scenes->collected >= 3 && scenes->deaths == 0;
    SetShown(perfectBadge, perfect);
    SetShown(completeDeathsText, !perfect);
    SetShown(completeDeathsLabel, !perfect);

    ReplayManager* replays = Replays();
    SetShown(replayButton, replays && replays->CanRecord());
}

void HUDMenuLogic::ShowStars(std::span<const engine::Ref<engine::GameObject>> stars, int collected) const {
    // All are hidden first, as some may still be on. The clamp keeps the index inside the list:
    // with three images, a count of 5 lights three and -1 lights none.
    for (const auto& star : stars) SetShown(star.Get(), false);
    int shown = std::clamp(collected, 0, int(stars.size()));
    for (int i = 0; i < shown; ++i) SetShown(stars[i].Get(), true);
}

void HUDMenuLogic::ShowLevelNumber(int level) const {
    for (const auto& text : levelNumberTexts)
        if (text) text->text = std::to_string(level);
}

// Undoes ShowPopUp whichever pop-up was open, the two tips included, but leaves the audio paused;
// ResumeAudioAndHide takes care of that.
void HUDMenuLogic::HidePopUps() {
    SetShown(pausePopUp, false);
    SetShown(completePopUp, false);
    SetShown(tipPopUp, false);
    SetShown(startTipPopUp, false);
    SetShown(pauseButtonObject, true);
    SetShown(hudPanel, true);
    GameManager::paused = false;
    shownPopUp = TypeOfPopUp::None;
    if (pauseButton) pauseButton->SetInteractable(true);
}

void HUDMenuLogic::ResumeAudioAndHide() {
    if (AudioManager* audio = Audio()) audio->ResumeAll();
    HidePopUps();
}

void HUDMenuLogic::ShowLevelComplete() {
    Broadcast(Keys::LevelFinished);
    ShowPopUp(TypeOfPopUp::LevelComplete);
}

engine::Color HUDMenuLogic::GetToggleAlpha(engine::Color color, bool off) const {
    color.a = off ? toggleOffColor.a : toggleOnColor.a;
    return color;
}

void HUDMenuLogic::Broadcast(std::string_view name) {
    if (NotificationManager* hub = Hub()) hub->Broadcast(name, this);
}

// The strings name the fields for the visitor. Left out are those the code fills itself:
// nextLevel, the marker and the two buttons in Start, and shownPopUp and levelCompleted during
// play.
void HUDMenuLogic::Fields(engine::FieldVisitor& f) {
    f("hudPanel", hudPanel);
    f("pausePopUp", pausePopUp);
    f("pauseButtonObject", pauseButtonObject);
    f("completePopUp", completePopUp);
    f("replayButton", replayButton);
    f("faceCamButton", faceCamButton);
    f("completeDeathsText", completeDeathsText);
    f("completeDeathsLabel", completeDeathsLabel);
    f("perfectBadge", perfectBadge);
    f("pauseDeathsText", pauseDeathsText);
    f("completeStars", completeStars);
    f("pauseStars", pauseStars);
    f("completeDelay", completeDelay);
    f("soundToggleGraphic", soundToggleGraphic);
    f("musicToggleGraphic", musicToggleGraphic);
    f("starCounterAnimator", starCounterAnimator);
    f("tipText", tipText);
    f("tipPopUp", tipPopUp);
    f("startTipPopUp", startTipPopUp);
    f("levelNumberTexts", levelNumberTexts);
    f("toggleOnColor", toggleOnColor);
    f("toggleOffColor", toggleOffColor);
    f("ignoreNextTouch", ignoreNextTouch);
}

// The handlers that can be reached by name. ShowLevelComplete is here for the timed call in
// OnLevelCompleted; renaming an entry breaks whatever refers to the old string.
void HUDMenuLogic::Methods(engine::MethodTable<HUDMenuLogic>& m) {
    m("Pause", &HUDMenuLogic::Pause);
    m("Resume", &HUDMenuLogic::Resume);
    m("Continue", &HUDMenuLogic::Continue);
    m("RestartLevel", &HUDMenuLogic::RestartLevel);
    m("GoToMenu", &HUDMenuLogic::GoToMenu);
    m("LoadNextLevel", &HUDMenuLogic::LoadNextLevel);
    m("PlayReplay", &HUDMenuLogic::PlayReplay);
    m("EnableFaceCam", &HUDMenuLogic::EnableFaceCam);
    m("ToggleMusic", &HUDMenuLogic::ToggleMusic);
    m("ToggleSound", &HUDMenuLogic::ToggleSound);
    m("HidePopUps", &HUDMenuLogic::HidePopUps);
    m("ShowLevelComplete", &HUDMenuLogic::ShowLevelComplete);
}

}  // namespace game
