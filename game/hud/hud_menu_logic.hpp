#pragma once
// The in-level heads-up display on the level's overlay canvas: starts play at the first touch no button took,
// shows the pause, level-complete and tip pop-ups over the level, runs the bar's and the pop-ups' buttons and
// computes the level that follows this one, which the goal sends with LevelCompleted. A level tip shows its
// text in the tip pop-up, the start tip its own pop-up; both close, with the game resumed, through Continue.
//
// Once LevelCompleted has arrived the level is over: pausing is off for good (the pause button, the hardware
// keys and any GamePaused are ignored), so nothing can unfreeze the completed level or reload it before its
// result has been recorded.
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/coroutine.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Animator;
class Button;
class GameObject;
class Graphic;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AudioManager;

class HUDMenuLogic : public engine::Script {
public:
    enum class TypeOfPopUp { None = 0, Pause = 1, LevelComplete = 2, Quit = 3, Tip = 4 };

    // The star counter's triggers are this text followed by the star count; the goal's animator trigger is
    // this text alone.
    static constexpr std::string_view CollectTriggerName = "Collect";
    static constexpr std::string_view NextButtonChildName = "NextButton";
    static constexpr std::string_view LastLevelMarkerChildName = "LastLevelMarker";
    static constexpr std::string_view ResumeLogMessage = "Game resumed";
    static constexpr float kFirstTouchDelay = 0.1f;  // s from a touch to the start of play

    engine::Ref<engine::Component> hudPanel;           // the in-play bar, hidden under a pop-up
    engine::Ref<engine::Component> pausePopUp;
    engine::Ref<engine::Component> pauseButtonObject;  // on the pause button's object
    engine::Ref<engine::Transform> completePopUp;      // holds the next button and the last-level marker
    engine::Ref<engine::Component> replayButton;
    engine::Ref<engine::Component> faceCamButton;
    engine::Ref<engine::Text> completeDeathsText;
    engine::Ref<engine::Component> completeDeathsLabel;
    engine::Ref<engine::Component> perfectBadge;
    engine::Ref<engine::Text> pauseDeathsText;
    std::vector<engine::Ref<engine::GameObject>> completeStars;  // three images
    std::vector<engine::Ref<engine::GameObject>> pauseStars;     // three images
    float completeDelay = 1.0f;  // s from LevelCompleted to the level-complete pop-up
    engine::Ref<engine::Graphic> soundToggleGraphic;
    engine::Ref<engine::Graphic> musicToggleGraphic;
    engine::Ref<engine::Animator> starCounterAnimator;
    engine::Ref<engine::Text> tipText;            // on the tip pop-up
    engine::Ref<engine::Component> tipPopUp;
    engine::Ref<engine::Component> startTipPopUp;
    std::vector<engine::Ref<engine::Text>> levelNumberTexts;
    engine::Color toggleOnColor = engine::Color::white;  // only the alpha is used
    engine::Color toggleOffColor{1, 1, 1, 0.4f};         // only the alpha is used
    // The current touch is the interface's (it began over an element that takes touches, or the pause or
    // face-camera button set it): the waiting first-touch check must not start play. Set afresh by every touch.
    bool ignoreNextTouch = false;

    int nextLevel = 1;  // the level after this one, at most LevelManager::maxLevel
    engine::Ref<engine::GameObject> lastLevelMarker;
    engine::Ref<engine::Button> pauseButton;
    engine::Ref<engine::Button> nextLevelButton;  // null when completePopUp has no such child

    TypeOfPopUp shownPopUp = TypeOfPopUp::None;
    bool levelCompleted = false;  // LevelCompleted arrived; the level is over

    int NextLevel() const { return nextLevel; }
    // The smaller of the current level number + 1 and the last level; 1 for a scene name without digits.
    static int ComputeNextLevel();

    void Start() override;
    // The Home, Escape and Menu keys pause as the pause button does.
    void Update() override;

    void OnPause(engine::Component* sender);
    void OnLevelCompleted(engine::Component* sender);
    void OnStarCollected(engine::Component* sender);
    void OnTipShown(engine::Component* sender);
    void OnStartTipShown(engine::Component* sender);
    void RestartCheckTouch(engine::Component* sender);

    // The buttons' handlers.
    void Pause();
    void Resume();
    void Continue();
    void RestartLevel();
    void GoToMenu();
    void LoadNextLevel();
    void PlayReplay();
    void EnableFaceCam();
    void ToggleMusic();
    void ToggleSound();

    void ShowPopUp(TypeOfPopUp type);
    void HidePopUps();
    void ResumeAudioAndHide();
    void ShowLevelComplete();
    // The colour with the alpha of toggleOffColor when off, else of toggleOnColor.
    engine::Color GetToggleAlpha(engine::Color color, bool off) const;

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<HUDMenuLogic>& m);

private:
    engine::Coroutine CheckTouch();
    void FindChildren();
    void ReportMissingReferences() const;
    void ShowStars(std::span<const engine::Ref<engine::GameObject>> stars, int collected) const;
    void ShowLevelNumber(int level) const;
    void ShowLevelResult();
    // A mute switch pressed: its look shows the new state, then the manager takes it.
    void FlipSwitch(AudioManager& audio, engine::Graphic* look, bool muted, void (AudioManager::*unmute)(),
                    void (AudioManager::*mute)()) const;
    void Broadcast(std::string_view name);

    engine::CoroutineHandle checkTouch_;
};

constexpr engine::EnumName kTypeOfPopUpNames[] = {
    {"None", 0}, {"Pause", 1}, {"LevelComplete", 2}, {"Quit", 3}, {"Tip", 4}};
inline std::span<const engine::EnumName> EnumNames(HUDMenuLogic::TypeOfPopUp) { return kTypeOfPopUpNames; }

}  // namespace game
