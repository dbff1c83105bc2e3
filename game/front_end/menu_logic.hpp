#pragma once
// The menu scene: the front screen (Play, the music and sound switches, the language buttons, the social button,
// the version label and the completion emblem), the intro movie once per run, and the level map whose 60 level
// buttons it prepares from the progress records, whose newly reached path it reveals level after level, and from
// which it starts the chosen level. Coming back from a level it opens on the map, centred on that level.
//
// References the scene must hold are checked where they are used: a missing one is logged and the operation
// stops there, as it would have failed there.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/coroutine.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "game/front_end/level_button_logic.hpp"
#include "game/services/audio_manager.hpp"

namespace engine {
class Button;
class GameObject;
class Graphic;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace game {

class MapController;
class ScrollCenter;

class MenuLogic : public engine::Script {
public:
    enum class TypeLanguage { One = 1, Two = 2, Three = 3, Four = 4, Five = 5 };

    static constexpr std::string_view LevelButtonChildName = "Button";
    static constexpr std::string_view LevelCaptionChildName = LevelButtonLogic::LevelCaptionChildName;
    static constexpr std::string_view LevelNumberChildName = LevelButtonLogic::LevelNumberChildName;
    static constexpr std::string_view CaptionSeparator = " ";
    static constexpr std::string_view FrontPanelName = "FrontPanel";
    static constexpr std::string_view SecondaryPanelName = "SecondaryPanel";
    static constexpr std::string_view MapOpenTrigger = "OpenMap";
    static constexpr std::string_view MovieStartTrigger = "StartMovie";
    static constexpr std::string_view LevelChosenTrigger = "LevelChosen";
    static constexpr std::string_view IntroMovieFile = "intro.movie.json";
    static constexpr std::string_view VersionTextPrefix = "v";
    static constexpr std::string_view LastChosenLevelKey = "last_chosen_level";
    static constexpr std::string_view FirstLaunchKey = "first_launch";
    static constexpr float kMapOpenDelay = 0.7f;     // s from the movie's end to the music and the path reveal
    static constexpr float kMovieStartDelay = 0.5f;  // s from the movie trigger to the movie
    static constexpr int kLockedDeaths = 5000;        // the deaths a locked level's button is given

    AudioManager::Clip clickSound;
    engine::Ref<engine::Transform> levelButtonsRoot;  // the level nodes and the map's path objects
    engine::Ref<engine::Component> mapPanel;
    engine::Ref<engine::Graphic> soundButton;
    engine::Ref<engine::Graphic> musicButton;
    engine::Ref<engine::Graphic> gameCenterButton;
    engine::Color onColor;   // only the alpha is used: switch on, player signed in
    engine::Color offColor;  // only the alpha is used: switch muted, player not signed in
    engine::Ref<engine::Text> versionText;
    engine::Ref<engine::Image> emblem;
    std::shared_ptr<engine::Sprite> perfectEmblemSprite;
    std::shared_ptr<engine::Sprite> completedEmblemSprite;
    TypeLanguage selectedLanguage = TypeLanguage::One;
    std::vector<engine::Ref<engine::GameObject>> languageMarks1;
    std::vector<engine::Ref<engine::GameObject>> languageMarks2;
    std::vector<engine::Ref<engine::GameObject>> languageMarks3;
    std::vector<engine::Ref<engine::GameObject>> languageMarks4;
    std::vector<engine::Ref<engine::GameObject>> languageMarks5;
    // The language number each mark list stands for, in TypeLanguage order: the language of its button.
    std::vector<int> markLanguages;
    std::vector<engine::Ref<engine::Button>> levelButtons;  // the unlocked levels' buttons
    std::string levelToLoad;
    bool loadingStarted = false;
    engine::Ref<engine::Transform> frontPanel;
    engine::Ref<engine::Transform> secondaryPanel;
    engine::Ref<MapController> mapController;
    engine::Ref<ScrollCenter> scrollCenter;

    void Start() override;

    // The interface's handlers.
    void Play();
    void ToggleMusic();
    void ToggleSound();
    void SetLanguage(int language);
    void ShowGameCenter();
    void OnGameCenterSignedIn(engine::Component* sender);
    // The sender is the path renderer whose reveal ended.
    void OnPathDrawn(engine::Component* sender);
    // The menu has no pause pop-up to leave a pause by (one comes when the application was away): it ends the
    // pause at once, or every level button would stay dead.
    void OnGamePaused(engine::Component* sender);
    void RefreshLanguageMarks();
    void MarkUnlockedPaths();
    // The colour with the alpha of offColor when muted, else of onColor.
    engine::Color GetToggleAlpha(bool muted, engine::Color colour) const;
    void UnlockAllLevels();

    void PreparePlayButtons();
    // Refused while a load this menu asked for is pending and while the game is paused.
    void PlayLevel(int level);
    void ShowMapAtLastLevel();
    void MarkNextLevel();
    void EnableLevelButtons();
    void DisableLevelButtons();

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<MenuLogic>& m);

private:
    engine::Coroutine Video();
    engine::Coroutine PlayVideo();
    // The level node of level n under levelButtonsRoot, or null.
    engine::Transform* LevelNode(int level) const;
    // The LevelButtonLogic on the first child of level n's node; null, logged, when there is none.
    LevelButtonLogic* ButtonLogicOf(int level) const;
    void SetMapShown(bool shown) const;
    void SetZoomAndTilt(bool enabled) const;
    void FireTrigger(std::string_view trigger) const;
    // A sound switch: its look takes the alpha of the state it goes to, then the sound follows.
    void FlipSwitch(AudioManager& audio, engine::Graphic& look, bool muted, void (AudioManager::*unmute)(),
                    void (AudioManager::*mute)()) const;
    std::span<const engine::Ref<engine::GameObject>> LanguageMarks(TypeLanguage type) const;
    void HideLanguageMarks() const;
    // The marks of the current language's button, none for a language without a button.
    void ShowCurrentLanguageMark();

    // Listeners this menu added to level buttons, so preparing the buttons again replaces them.
    struct AddedListener {
        engine::Ref<engine::Button> button;
        int id;
    };
    std::vector<AddedListener> addedListeners_;
};

constexpr engine::EnumName kTypeLanguageNames[] = {{"One", 1}, {"Two", 2}, {"Three", 3}, {"Four", 4}, {"Five", 5}};
inline std::span<const engine::EnumName> EnumNames(MenuLogic::TypeLanguage) { return kTypeLanguageNames; }

}  // namespace game
