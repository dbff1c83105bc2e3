/*
 * Runs the main menu: the sound, music and language switches, the level map with its buttons, and
 * the start of a level. Start restores the look of the switches from the managers and opens the
 * map directly when the scene manager asks for it; otherwise Play opens it through the Video
 * coroutine. Both ways call PreparePlayButtons before MarkNextLevel, which asks one button to
 * reveal its path; each finished reveal comes back through OnPathDrawn and passes the turn to the
 * next level. PlayLevel stores the choice in PlayerPrefs, where MarkNextLevel finds it on a later
 * visit, and loads the scene.
 */
#include "game/front_end/menu_logic.hpp"

#include <algorithm>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/handheld.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/bundle_version_bindings.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/level.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/front_end/localised_asset.hpp"
#include "game/front_end/map_controller.hpp"
#include "game/front_end/map_path_renderer.hpp"
#include "game/front_end/scroll_center.hpp"

namespace game {

AMBRIX_COMPONENT(MenuLogic);

using Keys = NotificationsKeyProvider;
using Action = NotificationManager::NotificationAction;
using engine::PlayerPrefs;

namespace {

void LogMissing(const MenuLogic& menu, std::string_view what) {
    engine::Debug::LogError(menu.ToString() + ": " + std::string(what) + " is missing");
}

// A scene reference the operation cannot do without; a missing one is logged.
template <class T>
T* Need(const engine::Ref<T>& ref, std::string_view what, const MenuLogic& menu) {
    // Logs but still returns null, so each caller has to test the result before using it.
    if (!ref) LogMissing(menu, what);
    return ref.Get();
}

template <class T>
T* NeedManager(T* manager, std::string_view what) {
    return RequiredManager(manager, "MenuLogic", what);
}
// These four fetch the manager anew at each call instead of keeping it, and the result can be
// null, so callers test it.
AudioManager* Audio() { return NeedManager(GameManager::GetAudioManager(), "AudioManager"); }
SceneManager* Scenes() { return NeedManager(GameManager::GetSceneManager(), "SceneManager"); }
LevelManager* Levels() { return NeedManager(GameManager::GetLevelManager(), "LevelManager"); }
NotificationManager* Hub() { return NeedManager(GameManager::GetNotificationManager(), "NotificationManager"); }

void SetActive(const engine::Ref<engine::Transform>& t, bool active) {
    // A missing panel is passed over without a log, unlike a reference taken through Need.
    if (t) t->gameObject()->SetActive(active);
}

// The shared second click listener of every level button: the scene's menu plays its level-chosen animation.
void OnLevelButtonClicked() {
    // Looked up at the moment of the click, so the listener holds no menu that could be gone by
    // then.
    auto* menu = engine::FindObjectOfType<MenuLogic>();
    if (!menu) {
        engine::Debug::LogError("A level button was clicked with no MenuLogic in the scene");
        return;
    }
    if (auto* animator = menu->GetComponent<engine::Animator>())
        animator->SetTrigger(MenuLogic::LevelChosenTrigger);
    else
        LogMissing(*menu, "its Animator");
}

}  // namespace

void MenuLogic::Start() {
    if (NotificationManager* hub = Hub()) {
        // Subscribed before the early returns below, so the menu hears these events even when a
        // switch or the map is missing.
        hub->AddListener(Keys::SocialSignedIn, Action::Of(this, &MenuLogic::OnGameCenterSignedIn));
        hub->AddListener(Keys::MapPathAnimationFinished, Action::Of(this, &MenuLogic::OnPathDrawn));
        hub->AddListener(Keys::GamePaused, Action::Of(this, &MenuLogic::OnGamePaused));
    }
    ShowCurrentLanguageMark();
    AudioManager* audio = Audio();
    engine::Graphic* sound = Need(soundButton, "soundButton", *this);
    engine::Graphic* music = Need(musicButton, "musicButton", *this);
    engine::Graphic* social = Need(gameCenterButton, "gameCenterButton", *this);
    if (!audio || !sound || !music || !social) return;
    sound->color = GetToggleAlpha(audio->EffectsMuted(), sound->color);
    music->color = GetToggleAlpha(audio->MusicMuted(), music->color);
    // Takes red, green and blue from the music switch and only the alpha from the sign-in state,
    // with signed out shown like muted.
    social->color = GetToggleAlpha(!SocialManager::IsAuthenticated(), music->color);

    mapController = engine::FindObjectOfType<MapController>();
    if (!mapController) return LogMissing(*this, "the scene's MapController");
    // The map must not react to input behind the front panel; Play and ShowMapAtLastLevel switch
    // both on.
    SetZoomAndTilt(false);

    const std::string completionKey(SceneManager::GameCompletionKey);
    // Without this key the emblem keeps the sprite it has. A stored 1 selects the perfect emblem,
    // and any other value the completed one.
    if (PlayerPrefs::HasKey(completionKey)) {
        engine::Image* shown = Need(emblem, "emblem", *this);
        if (!shown) return;
        shown->sprite = PlayerPrefs::GetInt(completionKey) == 1 ? perfectEmblemSprite : completedEmblemSprite;
    }

    scrollCenter = engine::FindObjectOfType<ScrollCenter>();
    loadingStarted = false;
    if (versionText) versionText->text = std::string(VersionTextPrefix) + BundleVersionBindings::GetBundleVersion();
    // The panels and scrollCenter must be found before ShowMapAtLastLevel runs below, since it
    // uses both.
    secondaryPanel = transform()->Find(SecondaryPanelName);
    frontPanel = transform()->Find(FrontPanelName);

    SceneManager* scenes = Scenes();
    if (!scenes) return;
    if (scenes->returnToMap)
        ShowMapAtLastLevel();
    else
        SetMapShown(false);

    const std::string firstLaunchKey(FirstLaunchKey);
    // The key is written once and then left alone; Save puts it in the store at once.
    if (!PlayerPrefs::HasKey(firstLaunchKey)) {
        PlayerPrefs::SetInt(firstLaunchKey, 1);
        PlayerPrefs::Save();
    }
}

engine::Transform* MenuLogic::LevelNode(int level) const {
    if (!levelButtonsRoot) return nullptr;
    // The node's name is the scene prefix followed by the number, the same string that PlayLevel
    // builds as the scene to load.
    return levelButtonsRoot->Find(std::string(SceneManager::LevelScenePrefix) + std::to_string(level));
}

LevelButtonLogic* MenuLogic::ButtonLogicOf(int level) const {
    engine::Transform* node = LevelNode(level);
    // The logic is expected on the node's first child. A level without a node, such as 0, gives
    // null and a log entry.
    LevelButtonLogic* logic = node && node->childCount() > 0 ? node->GetChild(0)->GetComponent<LevelButtonLogic>() : nullptr;
    if (!logic) LogMissing(*this, "the level button of level " + std::to_string(level));
    return logic;
}

void MenuLogic::SetMapShown(bool shown) const {
    if (engine::Component* panel = Need(mapPanel, "mapPanel", *this)) panel->gameObject()->SetActive(shown);
}

void MenuLogic::SetZoomAndTilt(bool enabled) const {
    // Start has to find the controller first; until then this only logs and changes nothing.
    MapController* controller = Need(mapController, "the scene's MapController", *this);
    if (!controller) return;
    controller->ZoomEnabled = enabled;
    controller->TiltEnabled = enabled;
}

void MenuLogic::FireTrigger(std::string_view trigger) const {
    if (auto* animator = GetComponent<engine::Animator>())
        animator->SetTrigger(trigger);
    else
        LogMissing(*this, "its Animator");
}

// Labels the buttons of all levels, then opens those of the unlocked ones with their saved results
// and click listeners. A level with no node or no button child is skipped silently, one without
// its button components is logged, and the loop goes on with the next in both cases.
void MenuLogic::PreparePlayButtons() {
    LevelManager* levels = Levels();
    if (!Need(levelButtonsRoot, "levelButtonsRoot", *this) || !levels) return;
    // Preparing again (a second Play) replaces the buttons' listeners instead of adding a second pair.
    for (const AddedListener& added : addedListeners_)
        if (added.button) added.button->onClick.RemoveListener(added.id);
    addedListeners_.clear();
    // Refilled below with the unlocked buttons only, which EnableLevelButtons relies on.
    levelButtons.clear();

    TranslationManager* translations = GameManager::GetTranslationManager();
    // Without a translation manager the font is null, and that null is assigned to the labels as
    // well.
    const std::shared_ptr<engine::Font> font =
        translations ? LoadLocalisedAsset<engine::Font>(translations->GetFont()) : nullptr;
    const std::string levelWord = TranslationManager::GetText(Google2u::Translations::rowIds::Level);
    for (int n = 1; n <= LevelManager::maxLevel; ++n) {
        engine::Transform* node = LevelNode(n);
        if (!node) continue;
        engine::Transform* child = node->Find(LevelButtonChildName);
        if (!child) continue;
        engine::Transform* caption = child->Find(LevelCaptionChildName);
        if (auto* captionText = caption ? caption->GetComponent<engine::Text>() : nullptr) {
            captionText->text = levelWord + std::string(CaptionSeparator) + std::to_string(n);
            captionText->font = font;
            // The number label is looked for only when the caption text exists, so a button
            // without a caption gets no number and no log entry.
            engine::Transform* number = child->Find(LevelNumberChildName);
            if (auto* numberText = number ? number->GetComponent<engine::Text>() : nullptr) {
                numberText->text = std::to_string(n);
                numberText->font = font;
            } else {
                LogMissing(*this, "the number label of level " + std::to_string(n));
            }
        }
        auto* logic = child->GetComponent<LevelButtonLogic>();
        auto* button = child->GetComponent<engine::Button>();
        if (!logic || !button) {
            LogMissing(*this, "the button or the LevelButtonLogic of level " + std::to_string(n));
            continue;
        }
        // Runs before the state is set, for locked and unlocked levels alike, so a second
        // preparation starts from a stopped path.
        logic->StopPath();
        bool unlocked = levels->IsUnlocked(n);
        button->SetInteractable(unlocked);
        // A locked level gets no listeners and is not added to levelButtons, so neither a click
        // nor EnableLevelButtons can open it.
        if (!unlocked) {
            logic->SetState(false, 0, kLockedDeaths, false);
            continue;
        }
        levelButtons.push_back(button);
        const std::string& scene = node->gameObject()->name;
        // The results are stored per scene name, so renaming a level node would detach it from its
        // saved stars and deaths.
        int stars = PlayerPrefs::GetInt(std::string(SceneManager::BestCollectedKeyPrefix) + scene, 0);
        const std::string deathsKey = std::string(SceneManager::FewestDeathsKeyPrefix) + scene;
        // -1 marks a level with no record, which keeps it apart from a record of 0 deaths.
        int deaths = PlayerPrefs::HasKey(deathsKey) ? PlayerPrefs::GetInt(deathsKey) : -1;
        const std::string pathKey = LevelButtonLogic::PathRevealedKey(n);
        bool pathRevealed = PlayerPrefs::HasKey(pathKey) && PlayerPrefs::GetInt(pathKey) > 0;
        logic->SetState(true, stars, deaths, pathRevealed);

        // Switches off the first listener set up in the scene, so that it does not run besides the
        // ones added here.
        if (button->onClick.GetPersistentEventCount() > 0)
            button->onClick.SetPersistentListenerState(0, engine::CallState::Off);
        // The listener holds references that it tests at the click, because the menu or the node
        // may be gone by then.
        engine::Ref<MenuLogic> self = this;
        engine::Ref<engine::Transform> capturedNode = node;
        int playLevelOfNode = button->onClick.AddListener([self, capturedNode] {
            // The level is read from the node's name at the click, not from n at the time of
            // preparation.
            if (self && capturedNode) self->PlayLevel(SceneManager::LevelNumberOf(capturedNode->gameObject()->name));
        });
        int clicked = button->onClick.AddListener(&OnLevelButtonClicked);
        addedListeners_.push_back({button, playLevelOfNode});
        addedListeners_.push_back({button, clicked});
    }
}

void MenuLogic::Play() {
    // The coroutine runs up to its first wait within this call, so the buttons are already
    // prepared when the lines below look for one.
    StartCoroutine(Video());
    SetZoomAndTilt(true);
    LevelManager* levels = Levels();
    if (!levels) return;
    int k = 1;
    while (levels->IsUnlocked(k + 1)) ++k;
    engine::Transform* node = LevelNode(k);
    engine::Transform* target = node && node->childCount() > 0 ? node->GetChild(0) : nullptr;
    ScrollCenter* centre = Need(scrollCenter, "the scene's ScrollCenter", *this);
    if (!target) LogMissing(*this, "the level button of level " + std::to_string(k));
    // Leaves before SetMapShown, so the map panel is not shown without a button to centre on.
    if (!target || !centre) return;
    centre->CenterOn(target, false, false, 1);
    centre->CenterOn(target, false, false, 0);
    centre->CenterOn(target, true, true, 0);
    SetMapShown(true);
}

engine::Coroutine MenuLogic::Video() {
    if (AudioManager* audio = Audio()) audio->PlaySound(clickSound);
    // Prepared before the movie, so the buttons are ready when the map opens after it.
    PreparePlayButtons();
    // Returns at once when the movie has been shown before; otherwise the map waits until it is
    // over.
    co_await PlayVideo();
    FireTrigger(MapOpenTrigger);
    co_await engine::WaitForSeconds{kMapOpenDelay};
    // Undoes the PauseMusic of PlayVideo.
    if (AudioManager* audio = Audio()) audio->ResumeMusic();
    if (GameManager* manager = GameManager::Instance()) manager->SetPaused(false);
    // Comes last, so the path reveal starts only after the map has had its delay to open.
    MarkNextLevel();
}

engine::Coroutine MenuLogic::PlayVideo() {
    if (GameManager::introMovieShown) co_return;
    FireTrigger(MovieStartTrigger);
    if (AudioManager* audio = Audio()) audio->PauseMusic();
    // Set before the first wait, so a second Play during the delay does not start the movie again.
    GameManager::introMovieShown = true;
    co_await engine::WaitForSeconds{kMovieStartDelay};
    engine::Handheld::PlayFullScreenMovie(std::string(IntroMovieFile), engine::Color::black,
                                          engine::FullScreenMovieControlMode::CancelOnInput);
    co_await engine::WaitForEndOfFrame{};
}

void MenuLogic::PlayLevel(int level) {
    // Refuses a second choice while a level is loading, and any choice while the game is paused.
    if (loadingStarted || GameManager::paused) return;
    AudioManager* audio = Audio();
    SceneManager* scenes = Scenes();
    if (!audio || !scenes) return;
    audio->StopMusic();
    GameManager* manager = GameManager::Instance();
    audio->PlaySoundAt(clickSound, manager ? manager->transform() : nullptr);
    // MarkNextLevel reads this value back: after choosing 4, the next visit to the map begins its
    // reveal at level 5.
    PlayerPrefs::SetInt(std::string(LastChosenLevelKey), level);
    PlayerPrefs::Save();
    // Choosing level 3 marks the paths of 1, 2 and 3 as revealed, so a reveal cut short by the
    // choice still counts as done.
    for (int i = 1; i <= level; ++i)
        if (LevelButtonLogic* logic = ButtonLogicOf(i)) logic->MarkPathRevealed();
    SetActive(secondaryPanel, false);
    SetActive(frontPanel, false);
    // Filled in before the broadcast, so listeners to LevelSelected can read which level is
    // coming.
    levelToLoad = std::string(SceneManager::LevelScenePrefix) + std::to_string(level);
    // Before the broadcast, so a listener that chooses again is refused instead of overwriting this choice.
    loadingStarted = true;
    if (NotificationManager* hub = Hub()) hub->Broadcast(Keys::LevelSelected, this);
    scenes->LoadLevel(levelToLoad, true);
}

void MenuLogic::ShowMapAtLastLevel() {
    if (engine::Transform* front = Need(frontPanel, "the front panel", *this)) front->gameObject()->SetActive(false);
    SetZoomAndTilt(true);
    // Must come before MarkNextLevel: preparing calls StopPath on the buttons, which would
    // otherwise hit the one just asked to reveal its path.
    PreparePlayButtons();
    FireTrigger(MapOpenTrigger);
    MarkNextLevel();
    SceneManager* scenes = Scenes();
    ScrollCenter* centre = Need(scrollCenter, "the scene's ScrollCenter", *this);
    // Without a level played before (the level number is 0) there is no button to centre on.
    LevelButtonLogic* last = scenes ? ButtonLogicOf(scenes->GetLastLevelNumber()) : nullptr;
    if (centre && last) centre->CenterOn(last->transform(), false, false, 0.5f);
    SetMapShown(true);
}

// Picks the level after the last chosen one, or level 1 when nothing is stored. A stored 4 gives
// 5, a stored -3 gives max(1, -2) = 1, and the highest level or above reveals nothing.
void MenuLogic::MarkNextLevel() {
    int next = 1;
    const std::string key(LastChosenLevelKey);
    if (PlayerPrefs::HasKey(key)) {
        int chosen = PlayerPrefs::GetInt(key);
        // Tested before the addition, so chosen + 1 cannot overflow even for the largest stored
        // number.
        if (chosen >= LevelManager::maxLevel) return;
        // The store is also written from outside; a number below 1 names no level and counts as none.
        next = std::max(1, chosen + 1);
    }
    if (LevelButtonLogic* logic = ButtonLogicOf(next)) logic->RevealPath();
}

// Links the reveals into a chain: when the path of level 3 ends, the button of level 4 is asked to
// reveal its own. The level comes from the sender's object name, so the broadcast must carry the
// path renderer itself.
void MenuLogic::OnPathDrawn(engine::Component* sender) {
    auto* path = dynamic_cast<MapPathRenderer*>(sender);
    if (!path) return engine::Debug::LogError(ToString() + ": a path reveal ended with no path renderer as sender");
    int level = path->GetLevelNumber();
    if (level >= LevelManager::maxLevel) return;
    if (LevelButtonLogic* logic = ButtonLogicOf(level + 1)) logic->RevealPath();
}

engine::Color MenuLogic::GetToggleAlpha(bool muted, engine::Color colour) const {
    // Only the alpha changes; the switch keeps its own red, green and blue.
    colour.a = muted ? offColor.a : onColor.a;
    return colour;
}

void MenuLogic::ToggleMusic() {
    AudioManager* audio = Audio();
    engine::Graphic* look = Need(musicButton, "musicButton", *this);
    if (audio && look)
        FlipSwitch(*audio, *look, audio->MusicMuted(), &AudioManager::UnmuteMusic, &AudioManager::MuteMusic);
}

void MenuLogic::ToggleSound() {
    AudioManager* audio = Audio();
    engine::Graphic* look = Need(soundButton, "soundButton", *this);
    if (audio && look)
        FlipSwitch(*audio, *look, audio->EffectsMuted(), &AudioManager::UnmuteEffects, &AudioManager::MuteEffects);
}

void MenuLogic::FlipSwitch(AudioManager& audio, engine::Graphic& look, bool muted, void (AudioManager::*unmute)(),
                           void (AudioManager::*mute)()) const {
    // muted is the state before the click, so the look is computed for its opposite: a muted
    // switch gets the alpha of onColor and is then unmuted.
    look.color = GetToggleAlpha(!muted, look.color);
    (audio.*(muted ? unmute : mute))();
}

void MenuLogic::SetLanguage(int language) {
    // The number is cast without a range check, so callers have to pass a value of Language.
    if (TranslationManager* translations = NeedManager(GameManager::GetTranslationManager(), "TranslationManager"))
        translations->SetLanguage(static_cast<Language>(language));
}

void MenuLogic::OnGamePaused(engine::Component*) {
    // Answers each pause with an unpause, because PlayLevel refuses every choice while the game is
    // paused.
    if (GameManager* manager = GameManager::Instance()) manager->SetPaused(false);
}

void MenuLogic::ShowGameCenter() { SocialManager::ShowGameCenterUI(); }

void MenuLogic::OnGameCenterSignedIn(engine::Component*) {
    engine::Graphic* social = Need(gameCenterButton, "gameCenterButton", *this);
    engine::Graphic* music = Need(musicButton, "musicButton", *this);
    // Uses the same colour rule as Start, with the signed-in state fixed.
    if (social && music) social->color = GetToggleAlpha(false, music->color);
}

void MenuLogic::EnableLevelButtons() {
    // After PreparePlayButtons the list holds unlocked levels only, so this does not open a locked
    // one. A level unlocked since then is missing until the buttons are prepared again.
    for (auto& button : levelButtons)
        if (button) button->SetInteractable(true);
}

void MenuLogic::DisableLevelButtons() {
    for (auto& button : levelButtons)
        if (button) button->SetInteractable(false);
}

std::span<const engine::Ref<engine::GameObject>> MenuLogic::LanguageMarks(TypeLanguage type) const {
    switch (type) {
        case TypeLanguage::Two: return languageMarks2;
        case TypeLanguage::Three: return languageMarks3;
        case TypeLanguage::Four: return languageMarks4;
        case TypeLanguage::Five: return languageMarks5;
        // The first list also serves any value outside Two to Five.
        default: return languageMarks1;
    }
}

void MenuLogic::HideLanguageMarks() const {
    // Goes through all five lists, not just the selected one, so no mark of the previous language
    // stays visible.
    for (int type = 1; type <= 5; ++type)
        for (auto& mark : LanguageMarks(TypeLanguage(type)))
            if (mark) mark->SetActive(false);
}

void MenuLogic::ShowCurrentLanguageMark() {
    auto marked = std::ranges::find(markLanguages, LanguageIndex(TranslationManager::currentLanguage));
    // The position in markLanguages decides the list: a language found at position 2 selects type
    // 3 and thus languageMarks3. One that is absent, or at position 5 or later, has no list, so
    // all marks are hidden and selectedLanguage keeps its value.
    if (marked == markLanguages.end() || marked - markLanguages.begin() >= 5) return HideLanguageMarks();
    selectedLanguage = TypeLanguage(marked - markLanguages.begin() + 1);
    RefreshLanguageMarks();
}

void MenuLogic::RefreshLanguageMarks() {
    HideLanguageMarks();
    for (auto& mark : LanguageMarks(selectedLanguage))
        if (mark) mark->SetActive(true);
}

void MenuLogic::MarkUnlockedPaths() {
    LevelManager* levels = Levels();
    if (!levels) return;
    // Starts at 2 and ends at the first locked level: with 1 to 5 unlocked, the paths of 2 to 5
    // are marked. The loop has no upper bound of its own and relies on IsUnlocked turning false.
    for (int n = 2; levels->IsUnlocked(n); ++n)
        if (LevelButtonLogic* logic = ButtonLogicOf(n)) logic->MarkPathRevealed();
}

void MenuLogic::UnlockAllLevels() {
    LevelManager* levels = Levels();
    if (!levels) return;
    // Only saves the levels; buttons already on the map stay as they are until PreparePlayButtons
    // runs again.
    for (int n = 1; n <= LevelManager::maxLevel; ++n) levels->SaveLevel(Level(n, true));
}

// addedListeners_ is left out: its ids belong to listeners added while running and mean nothing
// outside that run.
void MenuLogic::Fields(engine::FieldVisitor& f) {
    f("clickSound", clickSound);
    f("levelButtonsRoot", levelButtonsRoot);
    f("mapPanel", mapPanel);
    f("soundButton", soundButton);
    f("musicButton", musicButton);
    f("gameCenterButton", gameCenterButton);
    f("onColor", onColor);
    f("offColor", offColor);
    f("versionText", versionText);
    f("emblem", emblem);
    f("perfectEmblemSprite", perfectEmblemSprite);
    f("completedEmblemSprite", completedEmblemSprite);
    f("selectedLanguage", selectedLanguage);
    f("languageMarks1", languageMarks1);
    f("languageMarks2", languageMarks2);
    f("languageMarks3", languageMarks3);
    f("languageMarks4", languageMarks4);
    f("languageMarks5", languageMarks5);
    f("markLanguages", markLanguages);
    f("levelButtons", levelButtons);
    f("levelToLoad", levelToLoad);
    f("loadingStarted", loadingStarted);
    f("frontPanel", frontPanel);
    f("secondaryPanel", secondaryPanel);
    f("mapController", mapController);
    f("scrollCenter", scrollCenter);
}

void MenuLogic::Methods(engine::MethodTable<MenuLogic>& m) {
    m("Play", &MenuLogic::Play);
    m("ToggleMusic", &MenuLogic::ToggleMusic);
    m("ToggleSound", &MenuLogic::ToggleSound);
    m("SetLanguage", &MenuLogic::SetLanguage);
    m("ShowGameCenter", &MenuLogic::ShowGameCenter);
    m("OnGameCenterSignedIn", &MenuLogic::OnGameCenterSignedIn);
    m("OnPathDrawn", &MenuLogic::OnPathDrawn);
    m("OnGamePaused", &MenuLogic::OnGamePaused);
    m("RefreshLanguageMarks", &MenuLogic::RefreshLanguageMarks);
    m("MarkUnlockedPaths", &MenuLogic::MarkUnlockedPaths);
    m("UnlockAllLevels", &MenuLogic::UnlockAllLevels);
    m("PreparePlayButtons", &MenuLogic::PreparePlayButtons);
    m("PlayLevel", &MenuLogic::PlayLevel);
    m("ShowMapAtLastLevel", &MenuLogic::ShowMapAtLastLevel);
    m("MarkNextLevel", &MenuLogic::MarkNextLevel);
    m("EnableLevelButtons", &MenuLogic::EnableLevelButtons);
    m("DisableLevelButtons", &MenuLogic::DisableLevelButtons);
}

}  // namespace game
