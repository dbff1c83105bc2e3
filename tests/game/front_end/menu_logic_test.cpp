/*
 * Drives the menu through a small scene built in code and checks what it shows, stores and
 * announces. SetUp resets the static state and creates the managers; a test then stores its
 * unlocks and preferences, calls MakeMenu, and acts through menu methods or button clicks. Results
 * are read from the animator's triggers, the preferences, the loaded scene's name and the log of
 * heard notifications. Whatever the menu reads at its start has to be stored before MakeMenu,
 * which runs the first frame.
 */
#include "game/front_end/menu_logic.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/anim/animator.hpp"
#include "engine/core/transform.hpp"
#include "engine/kits/handheld.hpp"
#include "engine/kits/path_terrain.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/bundle_version_bindings.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/front_end/map_controller.hpp"
#include "game/front_end/map_path_renderer.hpp"
#include "game/front_end/scroll_center.hpp"
#include "game/level_objects/poly_bezier.hpp"
#include "tests/game/core/game_core_fixture.hpp"
#include "tests/game/hud/hud_fixture.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::PlayerPrefs;
using game::GameManager;
using game::LevelButtonLogic;
using game::MenuLogic;
using game::SceneManager;
using Keys = game::NotificationsKeyProvider;

GameObject* Child(GameObject* parent, std::string_view name) {
    auto* child = GameObject::Create(std::string(name));
    child->transform()->SetParent(parent->transform(), false);
    return child;
}

// The one state has no transitions, so nothing in the controller uses up a trigger. It stays set
// until ResetTriggers clears it, and a test can look at it many frames later.
std::shared_ptr<engine::AnimatorController> MenuAnimations() {
    auto controller = std::make_shared<engine::AnimatorController>();
    for (auto trigger : {MenuLogic::MapOpenTrigger, MenuLogic::MovieStartTrigger, MenuLogic::LevelChosenTrigger})
        controller->parameters.push_back({std::string(trigger), engine::AnimatorControllerParameterType::Trigger});
    controller->states.push_back({});
    return controller;
}

// The menu scene in small: the menu with its panels, switches, emblem and animator; a map whose nodes are levels
// 1 to 8 and 60, each with its button child, labels, terrain and path; the map controller and the centring.
class MenuTest : public game_test::GameCoreFixture {
protected:
    // Levels 9 to 59 have no button. A test that unlocks everything can therefore only centre on
    // 60 if the search follows the unlock records and not the buttons.
    static constexpr int kLevels[] = {1, 2, 3, 4, 5, 6, 7, 8, 60};

    void SetUp() override {
        GameCoreFixture::SetUp();
        // The current folder is saved before the fixture's scenes are opened. TearDown restores
        // it, also for the test that points the folder at the game's own assets.
        savedFolder = engine::DataFolder::Current();
        engine::SceneLoader::Open(AMBRIX_TEST_FIXTURES "/game_scenes");
        game::BundleVersionBindings::bundleVersion = "2.5";
        GameManager::introMovieShown = false;
        // Takes and drops any movie left pending by an earlier test, which would otherwise be
        // counted as this test's movie.
        engine::Handheld::TakePendingMovie();
        hub = game_test::MakeHub(world);
        hub->GetComponent<game::LevelManager>()->levelOffset = 0;  // as in the game: level 1 is open from the start
        world.Run(2, 0.02f);
        scenes = GameManager::GetSceneManager();
        levels = GameManager::GetLevelManager();
        for (std::string_view name : {Keys::LevelSelected, Keys::GameUnpaused, Keys::MapPathAnimationFinished}) {
            auto* probe = game_test::MakeProbe(std::string(name));
            // Some tests load other scenes while the probes are still listening, so the probes
            // have to survive a scene change.
            GameObject::DontDestroyOnLoad(probe->gameObject());
            GameManager::GetNotificationManager()->AddListener(name, probe->Listener());
        }
    }
    void TearDown() override {
        // The pending movie, the movie flag and the bundle version are global and would leak into
        // the next test, so they are undone before the base fixture goes down.
        engine::Handheld::TakePendingMovie();
        GameManager::introMovieShown = false;
        game::BundleVersionBindings::bundleVersion.reset();
        engine::DataFolder::SetCurrent(savedFolder);
        GameCoreFixture::TearDown();
    }

    void Unlock(int upTo) {
        // Begins at 2 because level 1 is open already through levelOffset 0. Unlock(1) therefore
        // does nothing.
        for (int n = 2; n <= upTo; ++n) levels->SaveLevel(game::Level(n, true));
    }

    // Builds the menu in one batch, as a scene load does, and lets it start.
    MenuLogic* MakeMenu() {
        // References such as levelButtonsRoot are filled in after AddComponent. All of that stays
        // inside the batch, so the menu starts with its references in place.
        world.BeginBatch();
        controller = GameObject::Create("MapController")->AddComponent<game::MapController>();
        // These bounds give the zoom tests their numbers: the target z is -40 at zoom 0 and -40 +
        // 0.5 * 30 = -25 at zoom 0.5.
        controller->minZ = -40;
        controller->maxZ = -10;
        auto* scrollView = GameObject::Create("ScrollView");
        auto* scroll = scrollView->AddComponent<engine::ScrollRect>();
        scroll->movementType = engine::MovementType::Unrestricted;  // no viewport here to spring back into
        auto* content = Child(scrollView, "Content")->AddComponent<engine::RectTransform>();
        scroll->content = content;
        centre = scrollView->AddComponent<game::ScrollCenter>();
        centre->mapController = controller;
        centre->centerMarker = Child(scrollView, "Centre")->transform();
        auto* map = Child(content->gameObject(), "Map");
        for (int n : kLevels) MakeLevel(map, n);
        mapPanel = GameObject::Create("MapPanel");

        auto* menuObject = GameObject::Create("Menu");
        menuObject->AddComponent<engine::Animator>()->SetController(MenuAnimations());
        frontPanel = Child(menuObject, MenuLogic::FrontPanelName);
        secondaryPanel = Child(menuObject, MenuLogic::SecondaryPanelName);
        menu = menuObject->AddComponent<MenuLogic>();
        menu->levelButtonsRoot = map->transform();
        menu->mapPanel = mapPanel->transform();
        menu->soundButton = Child(frontPanel, "Sound")->AddComponent<engine::Graphic>();
        menu->musicButton = Child(frontPanel, "Music")->AddComponent<engine::Graphic>();
        menu->gameCenterButton = Child(frontPanel, "Social")->AddComponent<engine::Graphic>();
        menu->musicButton->color = Color(0.2f, 0.4f, 0.6f, 1);
        // The two colours differ only in alpha, so a switch's state can be read from color.a: 1
        // for on, 0.25 for off.
        menu->onColor = Color(1, 1, 1, 1);
        menu->offColor = Color(1, 1, 1, 0.25f);
        menu->versionText = Child(frontPanel, "Version")->AddComponent<engine::Text>();
        menu->emblem = Child(frontPanel, "Emblem")->AddComponent<engine::Image>();
        menu->emblem->sprite = sceneEmblem;
        menu->perfectEmblemSprite = perfectEmblem;
        menu->completedEmblemSprite = completedEmblem;
        for (auto* list : {&menu->languageMarks1, &menu->languageMarks2, &menu->languageMarks3, &menu->languageMarks4,
                           &menu->languageMarks5})
            for (int i = 0; i < 2; ++i) list->push_back(Child(frontPanel, "Mark"));
        world.EndBatch();
        world.Step(0.02f);
        // Forgets everything heard up to and including the first frame, so Count covers only what
        // the test itself causes afterwards.
        game_test::Heard().clear();
        return menu;
    }
    void MakeLevel(GameObject* map, int n) {
        auto* node = Child(map, "Level" + std::to_string(n));
        // A level sits at x = 10 * n, so centring on it moves the content to -10 * n: level 7
        // gives -70.
        node->transform()->SetPosition({10.0f * float(n), 0, 0});
        auto* terrain = node->AddComponent<engine::Ferr2DT_PathTerrain>();
        terrain->pathVerts = {{0, 0}, {4, 0}};
        // Node lookups take the button as child 0 of the level's node, so nothing may be added to
        // the node before it.
        auto* button = Child(node, MenuLogic::LevelButtonChildName);
        button->AddComponent<engine::Button>();
        Child(button, LevelButtonLogic::LevelNumberChildName)->AddComponent<engine::Text>();
        Child(button, LevelButtonLogic::LevelCaptionChildName)->AddComponent<engine::Text>();
        for (auto name : LevelButtonLogic::StarChildNames) Child(button, name);
        Child(button, LevelButtonLogic::DeathsChildName)->AddComponent<engine::Text>();
        Child(button, LevelButtonLogic::PerfectBadgeChildName);
        Child(button, LevelButtonLogic::LockChildName);
        button->AddComponent<LevelButtonLogic>();
        // The path is a sibling of the level nodes under the map, not a child of its level, and is
        // tied to it by the number in its name.
        auto* path = Child(map, std::string(LevelButtonLogic::MapPathNamePrefix) + std::to_string(n));
        path->AddComponent<game::PolyBezier>()->path = {{{0, 0, 0}, {6, 0, 0}}, {{0, 0, 0}, {2, 0, 0}},
                                                        {{4, 0, 0}, {6, 0, 0}}};
        auto* renderer = path->AddComponent<game::MapPathRenderer>();
        // Eight dots are two dashes at the default of four per dash, so a reveal lasts only about
        // 0.2 seconds. Run(1) outlasts one reveal and Run(3) a chain of three.
        renderer->dotCount = 8;
        renderer->stepDelay = 0.1f;
    }

    // Searches below the current menu's root, so this and the helpers built on it need MakeMenu
    // first.
    engine::Transform* Node(int n) const { return menu->levelButtonsRoot->Find("Level" + std::to_string(n)); }
    LevelButtonLogic* Logic(int n) const { return Node(n)->GetChild(0)->GetComponent<LevelButtonLogic>(); }
    engine::Button* Button(int n) const { return Node(n)->GetChild(0)->GetComponent<engine::Button>(); }
    std::string Label(int n, std::string_view child) const {
        return Node(n)->GetChild(0)->Find(child)->GetComponent<engine::Text>()->text;
    }
    bool Trigger(std::string_view name) const { return menu->GetComponent<engine::Animator>()->GetBool(name); }
    void ResetTriggers() const {
        for (auto t : {MenuLogic::MapOpenTrigger, MenuLogic::MovieStartTrigger, MenuLogic::LevelChosenTrigger})
            menu->GetComponent<engine::Animator>()->ResetTrigger(t);
    }
    int Count(std::string_view name) const { return int(std::ranges::count(game_test::Heard(), std::string(name))); }
    // The levels whose path is drawn, in level order.
    std::vector<int> PathsShown() const {
        std::vector<int> shown;
        for (int n : kLevels)
            if (Logic(n)->pathShown) shown.push_back(n);
        return shown;
    }
    // Tells only whether the key exists. A key stored with 0 counts here, although the button
    // logic reads it as not revealed.
    static bool PathFlag(int n) { return PlayerPrefs::HasKey(LevelButtonLogic::PathRevealedKey(n)); }
    // The half rounds to the nearest whole frame; without it a quotient just under 20 for 0.4
    // seconds would be cut to 19. The movie test depends on such exact frame counts.
    void Run(float seconds) { world.Run(int(seconds / 0.02f + 0.5f), 0.02f); }

    engine::DataFolder savedFolder;
    GameObject* hub = nullptr;
    SceneManager* scenes = nullptr;
    game::LevelManager* levels = nullptr;
    MenuLogic* menu = nullptr;
    game::MapController* controller = nullptr;
    game::ScrollCenter* centre = nullptr;
    GameObject* mapPanel = nullptr;
    GameObject* frontPanel = nullptr;
    GameObject* secondaryPanel = nullptr;
    // The sprites are empty and told apart by pointer alone, so each needs its own object.
    std::shared_ptr<engine::Sprite> sceneEmblem = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> perfectEmblem = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> completedEmblem = std::make_shared<engine::Sprite>();
};

// ---- start ----

TEST_F(MenuTest, TheFirstStartShowsTheFrontScreenAndRecordsTheFirstLaunch) {
    // Muted before the menu is made, so the colour checked below comes from the menu's start and
    // not from a toggle.
    GameManager::GetAudioManager()->EffectsMuted(true);
    MakeMenu();
    EXPECT_FALSE(mapPanel->activeSelf());
    EXPECT_TRUE(frontPanel->activeSelf());
    EXPECT_FALSE(controller->ZoomEnabled);
    EXPECT_FALSE(controller->TiltEnabled);
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(MenuLogic::FirstLaunchKey)), 1);
    EXPECT_EQ(menu->versionText->text, "v2.5");
    EXPECT_EQ(menu->emblem->sprite, sceneEmblem) << "no completion marker: the scene's emblem";
    EXPECT_FLOAT_EQ(menu->soundButton->color.a, 0.25f) << "effects muted";
    EXPECT_FLOAT_EQ(menu->musicButton->color.a, 1);
    Color social = menu->gameCenterButton->color;
    // The alpha is set to 1 for the comparison because it shows the sign-in state separately; only
    // red, green and blue are taken over.
    EXPECT_EQ(Color(social.r, social.g, social.b, 1), menu->musicButton->color) << "the social button takes the music's colour";
    EXPECT_FLOAT_EQ(social.a, game::SocialManager::IsAuthenticated() ? 1 : 0.25f);
    EXPECT_EQ(menu->frontPanel.Get(), frontPanel->transform());
    EXPECT_EQ(menu->secondaryPanel.Get(), secondaryPanel->transform());
    GameManager::GetAudioManager()->EffectsMuted(false);
}

TEST_F(MenuTest, TheEmblemFollowsTheCompletionMarker) {
    // A stored 0 is not the same as no key: it gives the completed emblem, while a missing key
    // leaves the scene's own emblem in place.
    const std::pair<int, std::shared_ptr<engine::Sprite>*> cases[] = {
        {1, &perfectEmblem}, {2, &completedEmblem}, {0, &completedEmblem}};
    for (auto [marker, sprite] : cases) {
        PlayerPrefs::SetInt(std::string(SceneManager::GameCompletionKey), marker);
        MakeMenu();
        EXPECT_EQ(menu->emblem->sprite, *sprite) << marker;
    }
}

// ---- the level buttons ----

TEST_F(MenuTest, PreparingTheButtonsHandsEachLevelItsRecordsAndItsLabels) {
    Unlock(3);
    PlayerPrefs::SetInt(std::string(SceneManager::BestCollectedKeyPrefix) + "Level2", 2);
    PlayerPrefs::SetInt(std::string(SceneManager::FewestDeathsKeyPrefix) + "Level2", 7);
    PlayerPrefs::SetInt(LevelButtonLogic::PathRevealedKey(1), 1);
    // Stores the key with 0, to show that the value decides and not the key's presence: level 3 is
    // expected without its path flag.
    PlayerPrefs::SetInt(LevelButtonLogic::PathRevealedKey(3), 0);
    MakeMenu();
    menu->PreparePlayButtons();

    struct Expected {
        int level;
        bool unlocked;
        int stars, deaths;
        bool pathFlag;
    };
    // Level 2 has records and gets 2 stars and 7 deaths. An open level without records gets -1
    // deaths, while a locked level is left with 5000, so the two cases stay distinguishable.
    const Expected expected[] = {{1, true, 0, -1, true}, {2, true, 2, 7, false}, {3, true, 0, -1, false},
                                 {4, false, 0, 5000, false}, {60, false, 0, 5000, false}};
    // Taken from the translations, so the expected caption follows the current language. The check
    // below that it is not empty keeps the caption comparison meaningful.
    const std::string word = game::TranslationManager::GetText(game::Google2u::Translations::rowIds::Level);
    for (const Expected& e : expected) {
        LevelButtonLogic* logic = Logic(e.level);
        EXPECT_EQ(logic->unlocked, e.unlocked) << e.level;
        EXPECT_EQ(logic->stars, e.stars) << e.level;
        EXPECT_EQ(logic->deaths, e.deaths) << e.level;
        EXPECT_EQ(logic->pathRevealed, e.pathFlag) << e.level;
        EXPECT_EQ(Button(e.level)->interactable(), e.unlocked) << e.level;
        EXPECT_EQ(Button(e.level)->onClick.listenerCount(), e.unlocked ? 2 : 0) << e.level;
        EXPECT_EQ(Label(e.level, LevelButtonLogic::LevelNumberChildName), std::to_string(e.level));
        EXPECT_EQ(Label(e.level, LevelButtonLogic::LevelCaptionChildName), word + " " + std::to_string(e.level));
    }
    EXPECT_FALSE(word.empty());
    // The list holds the unlocked levels only, in level order, so index 2 is level 3.
    ASSERT_EQ(menu->levelButtons.size(), 3u);
    EXPECT_EQ(menu->levelButtons[2].Get(), Button(3));

    menu->PreparePlayButtons();
    EXPECT_EQ(menu->levelButtons.size(), 3u) << "preparing again replaces the list";
    EXPECT_EQ(Button(1)->onClick.listenerCount(), 2) << "and the listeners";

    menu->DisableLevelButtons();
    EXPECT_FALSE(Button(1)->interactable() || Button(2)->interactable() || Button(3)->interactable());
    // Enabling must not open level 4, which is on the map but not unlocked.
    menu->EnableLevelButtons();
    EXPECT_TRUE(Button(1)->interactable() && Button(2)->interactable() && Button(3)->interactable());
    EXPECT_FALSE(Button(4)->interactable()) << "a locked level stays locked";
}

TEST_F(MenuTest, AClickOnALevelButtonStartsThatLevelOnceInsteadOfItsSceneCall) {
    Unlock(2);
    MakeMenu();
    auto* wired = game_test::MakeProbe("wired");
    engine::PersistentCall call;
    call.target = wired;
    call.methodName = "On";
    // Added before the buttons are prepared, because preparing is what switches the scene's calls
    // off.
    Button(2)->onClick.AddPersistentCall(call);
    menu->PreparePlayButtons();

    Button(2)->onClick.Invoke();
    EXPECT_EQ(wired->calls, 0) << "the scene's own call is switched off";
    EXPECT_TRUE(Trigger(MenuLogic::LevelChosenTrigger));
    EXPECT_EQ(Count(Keys::LevelSelected), 1);
    EXPECT_EQ(menu->levelToLoad, "Level2");
    EXPECT_TRUE(menu->loadingStarted);
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(MenuLogic::LastChosenLevelKey)), 2);
    // Choosing level 2 also stores the path flags of levels 1 and 2, although no reveal has run in
    // this test.
    EXPECT_TRUE(PathFlag(1) && PathFlag(2));
    EXPECT_FALSE(PathFlag(3));
    EXPECT_FALSE(frontPanel->activeSelf());
    EXPECT_FALSE(secondaryPanel->activeSelf());

    // Triggers stay set here, so they are cleared first; otherwise the check after the second
    // click would see the first click's trigger.
    ResetTriggers();
    Button(1)->onClick.Invoke();
    EXPECT_EQ(Count(Keys::LevelSelected), 1) << "a second choice while loading is ignored";
    EXPECT_TRUE(Trigger(MenuLogic::LevelChosenTrigger)) << "its animation still plays";
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(MenuLogic::LastChosenLevelKey)), 2);

    // The load takes several frames, so the loop steps until the level's name appears and gives up
    // after ten.
    for (int i = 0; i < 10 && engine::SceneLoader::loadedLevelName() != "Level2"; ++i) world.Step(0.02f);
    EXPECT_EQ(engine::SceneLoader::loadedLevelName(), "Level2");
}

// The fixture's build list has no scene for level 4, though the map has its button.
TEST_F(MenuTest, ALevelButtonWhoseSceneIsMissingLeadsBackToTheMapWithTheErrorLogged) {
    Unlock(4);
    MakeMenu();
    menu->PreparePlayButtons();
    Button(4)->onClick.Invoke();
    std::vector<std::string> seen;
    for (int i = 0; i < 10; ++i) {
        world.Step(0.02f);
        // A scene that stays for several frames is noted once, so the list shows the order of the
        // scenes and not how long each lasted.
        if (seen.empty() || seen.back() != engine::SceneLoader::loadedLevelName())
            seen.push_back(engine::SceneLoader::loadedLevelName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading", "Menu"}));
    EXPECT_TRUE(scenes->returnToMap) << "the menu opens on its map";
    EXPECT_FALSE(scenes->loadPending());
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "Level4"));
}

TEST_F(MenuTest, NoLevelStartsWhileTheGameIsPaused) {
    MakeMenu();
    GameManager::paused = true;
    // The refusal has to come before anything is stored: a level noted as last chosen would change
    // which path is revealed next.
    menu->PlayLevel(1);
    EXPECT_EQ(Count(Keys::LevelSelected), 0);
    EXPECT_FALSE(menu->loadingStarted);
    EXPECT_FALSE(PlayerPrefs::HasKey(std::string(MenuLogic::LastChosenLevelKey)));
    GameManager::paused = false;
    menu->PlayLevel(1);
    EXPECT_EQ(Count(Keys::LevelSelected), 1);
}

TEST_F(MenuTest, APauseFromTheBackgroundLeavesTheLevelButtonsWorking) {
    MakeMenu();
    // Passes the threshold by half a second, so the pause call falls clearly beyond it.
    Run(GameManager::Instance()->backgroundPauseThreshold + 0.5f);
    hub->GetComponent<GameManager>()->OnApplicationPause(true);  // the application was away that long
    EXPECT_FALSE(GameManager::paused);
    menu->PlayLevel(1);
    EXPECT_EQ(Count(Keys::LevelSelected), 1);
    EXPECT_TRUE(menu->loadingStarted);
}

TEST_F(MenuTest, AListenerThatChoosesAgainWhileTheChoiceIsAnnouncedIsRefused) {
    Unlock(3);
    MakeMenu();
    auto* chooser = game_test::MakeProbe("chooser");
    // Runs inside the announcement of level 2. Level 3 is unlocked, so it can only be refused
    // because a choice is already under way. If it were accepted, it would replace levelToLoad and
    // announce again, which would call this listener once more.
    chooser->onCall = [this](game_test::Probe&) { menu->PlayLevel(3); };
    GameManager::GetNotificationManager()->AddListener(Keys::LevelSelected, chooser->Listener());
    menu->PlayLevel(2);
    EXPECT_EQ(Count(Keys::LevelSelected), 1);
    EXPECT_EQ(menu->levelToLoad, "Level2");
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(MenuLogic::LastChosenLevelKey)), 2);
}

// ---- play, the movie and the path ----

TEST_F(MenuTest, TheFirstPlayShowsTheMovieThenOpensTheMapAndRevealsTheFirstPath) {
    MakeMenu();
    engine::DataFolder::SetCurrent(game_test::GameAssets());  // the game's own movie
    // Paused beforehand, so that the menu's unpausing at the end of the sequence can be seen.
    GameManager::paused = true;
    menu->Play();
    EXPECT_TRUE(mapPanel->activeSelf());
    EXPECT_TRUE(controller->ZoomEnabled && controller->TiltEnabled);
    EXPECT_TRUE(Trigger(MenuLogic::MovieStartTrigger));
    EXPECT_TRUE(GameManager::introMovieShown);
    EXPECT_EQ(Logic(1)->unlocked, true) << "the buttons are prepared";

    Run(0.4f);
    EXPECT_FALSE(engine::Handheld::TakePendingMovie()) << "the movie waits half a second";
    // Brings the time since Play to 0.52 seconds, just past the half second. The check at 0.4
    // seconds shows that the movie did not come early.
    Run(0.12f);
    auto movie = engine::Handheld::TakePendingMovie();
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->controlMode, engine::FullScreenMovieControlMode::CancelOnInput);
    EXPECT_EQ(movie->scalingMode, engine::FullScreenMovieScalingMode::AspectFit);
    EXPECT_EQ(movie->background, Color::black);
    EXPECT_TRUE(Trigger(MenuLogic::MapOpenTrigger)) << "the movie's end came with that frame's end";

    // The unpause is caught between 0.66 and 0.72 seconds after the previous check: nothing after
    // 33 frames, done after 3 more. The first path is shown in the same span.
    Run(0.66f);
    EXPECT_EQ(Count(Keys::GameUnpaused), 0);
    EXPECT_TRUE(PathsShown().empty());
    Run(0.06f);
    EXPECT_EQ(Count(Keys::GameUnpaused), 1);
    EXPECT_FALSE(GameManager::paused);
    EXPECT_EQ(PathsShown(), std::vector<int>{1}) << "no level chosen yet: the first path";
    EXPECT_TRUE(PathFlag(1));

    ResetTriggers();
    menu->Play();
    // Longer than the wait for a movie and the wait for the unpause together, so a second movie
    // would have turned up by now.
    Run(1.5f);
    EXPECT_FALSE(Trigger(MenuLogic::MovieStartTrigger)) << "once per run";
    EXPECT_FALSE(engine::Handheld::TakePendingMovie());
    EXPECT_TRUE(Trigger(MenuLogic::MapOpenTrigger));
    EXPECT_EQ(Count(Keys::GameUnpaused), 2);
}

TEST_F(MenuTest, PlayCentresOnTheLastLevelOfTheUnlockedRunFromLevelOne) {
    MakeMenu();
    // The cases build on each other, as nothing is locked again. First only level 1 is open; then
    // 2, 3 and 5 open, but the gap at 4 stops the run at 3; then 4, 6, 7 and 8 join the 5 from
    // before, and the run reaches 8. The last case opens every level.
    const std::pair<std::vector<int>, int> cases[] = {{{}, 1}, {{2, 3, 5}, 3}, {{4, 6, 7, 8}, 8}, {{}, 60}};
    for (const auto& [unlocked, centred] : cases) {
        for (int n : unlocked) levels->SaveLevel(game::Level(n, true));
        // Fills the manager's records directly, including the levels that have no button on this
        // map.
        if (centred == 60)
            for (int n = 1; n <= game::LevelManager::maxLevel; ++n) levels->levels[n] = std::make_unique<game::Level>(n, true);
        menu->Play();
        EXPECT_EQ(centre->targetPosition, engine::Vector2(-10.0f * float(centred), 0)) << centred;
        centre->content->SetAnchoredPosition({0, 0});  // as the easing would have left it
        EXPECT_TRUE(centre->animating) << "the last call eases";
        EXPECT_FLOAT_EQ(controller->transform()->position().z, -10) << "from the zoomed-out end";
        EXPECT_FLOAT_EQ(centre->targetZ, -40) << "to zoom 0";
    }
}

TEST_F(MenuTest, EachNewPathRevealedLeadsToTheNextUnlockedLevelsPath) {
    Unlock(3);
    // Must be stored before the buttons are prepared, because preparing reads the flag and draws
    // such a path at once.
    PlayerPrefs::SetInt(LevelButtonLogic::PathRevealedKey(2), 1);
    MakeMenu();
    menu->PreparePlayButtons();
    EXPECT_EQ(PathsShown(), std::vector<int>{2}) << "a path revealed before is drawn with the buttons";
    menu->MarkNextLevel();
    EXPECT_EQ(PathsShown(), (std::vector<int>{1, 2}));
    // Level 3 is unlocked and its path is new, yet it is not revealed: the chain goes on only from
    // a path that has just been animated, and it stops at level 2.
    Run(1);
    EXPECT_EQ(Count(Keys::MapPathAnimationFinished), 1) << "only level 1's path was new";
    EXPECT_EQ(PathsShown(), (std::vector<int>{1, 2})) << "level 2's path was already drawn, so the chain ends";

    // Level 1's key was written by its reveal and level 2's by this test. Level 3 never got one,
    // so after this all three paths are new again.
    for (int n : {1, 2}) PlayerPrefs::DeleteKey(LevelButtonLogic::PathRevealedKey(n));
    menu->PreparePlayButtons();
    EXPECT_TRUE(PathsShown().empty());
    menu->MarkNextLevel();
    Run(3);
    // The count goes on from the 1 above, so 4 means three more reveals.
    EXPECT_EQ(Count(Keys::MapPathAnimationFinished), 4) << "levels 1, 2 and 3 animate, one after the other";
    EXPECT_EQ(PathsShown(), (std::vector<int>{1, 2, 3})) << "level 4 is locked";
}

TEST_F(MenuTest, TheNextPathIsTheOneAfterTheLastChosenLevel) {
    Unlock(8);
    // Level 5 leads to 6, and the last level, 60, leads to no further path. A stored 0 or negative
    // number is treated like no choice and gives the first path.
    const std::pair<int, std::vector<int>> cases[] = {{5, {6}}, {60, {}}, {-3, {1}}, {0, {1}}};
    MakeMenu();
    for (const auto& [chosen, shown] : cases) {
        // The reveal of the round before stored its flag. Left in place, it would make preparing
        // draw that path again and add it to the list. No frame runs in this test, so a chain
        // never gets past its first path.
        for (int n : kLevels) PlayerPrefs::DeleteKey(LevelButtonLogic::PathRevealedKey(n));
        PlayerPrefs::SetInt(std::string(MenuLogic::LastChosenLevelKey), chosen);
        menu->PreparePlayButtons();
        menu->MarkNextLevel();
        EXPECT_EQ(PathsShown(), shown) << chosen;
    }
}

TEST_F(MenuTest, ComingBackFromALevelOpensTheMapWithoutTheMovie) {
    Unlock(8);
    PlayerPrefs::SetInt(std::string(MenuLogic::LastChosenLevelKey), 6);
    PlayerPrefs::SetInt(LevelButtonLogic::PathRevealedKey(7), 1);  // drawn at once: no path head to follow
    // Both values are read when the menu starts, so they are set before MakeMenu. With them the
    // map opens without a call to Play.
    scenes->returnToMap = true;
    scenes->lastLevelName = "Level7";
    MakeMenu();
    EXPECT_FALSE(frontPanel->activeSelf());
    EXPECT_TRUE(mapPanel->activeSelf());
    EXPECT_TRUE(controller->ZoomEnabled && controller->TiltEnabled);
    EXPECT_TRUE(Trigger(MenuLogic::MapOpenTrigger));
    EXPECT_FALSE(Trigger(MenuLogic::MovieStartTrigger));
    EXPECT_EQ(menu->levelButtons.size(), 8u);
    EXPECT_EQ(PathsShown(), std::vector<int>{7});
    // Level 7 is the one after the last choice, 6. Here the content itself has already moved,
    // whereas Play only sets a target and eases towards it.
    EXPECT_EQ(centre->content->anchoredPosition(), engine::Vector2(-70, 0)) << "centred on level 7 at once";
    EXPECT_FALSE(centre->animating);
    EXPECT_FLOAT_EQ(centre->targetZ, -25) << "at zoom 0.5, halfway between the bounds";
    // Well past the half second a movie would wait, so the check also covers a late one.
    Run(1);
    EXPECT_FALSE(engine::Handheld::TakePendingMovie());
}

// ---- settings ----

TEST_F(MenuTest, TheSwitchesFlipTheMuteFlagsAndShowTheNewState) {
    MakeMenu();
    game::AudioManager* audio = GameManager::GetAudioManager();
    menu->ToggleMusic();
    EXPECT_TRUE(audio->MusicMuted());
    EXPECT_FLOAT_EQ(menu->musicButton->color.a, 0.25f);
    menu->ToggleMusic();
    EXPECT_FALSE(audio->MusicMuted());
    EXPECT_FLOAT_EQ(menu->musicButton->color.a, 1);
    menu->ToggleSound();
    EXPECT_TRUE(audio->EffectsMuted());
    EXPECT_FLOAT_EQ(menu->soundButton->color.a, 0.25f);
    menu->ToggleSound();
    EXPECT_FALSE(audio->EffectsMuted());
    EXPECT_FLOAT_EQ(menu->soundButton->color.a, 1);

    // Red differs from the music button's colour, so the check can only pass if the sign-in
    // handler really repaints the button. The handler takes a null sender.
    menu->gameCenterButton->color = Color::red;
    menu->OnGameCenterSignedIn(nullptr);
    EXPECT_EQ(menu->gameCenterButton->color, menu->musicButton->color);
}

TEST_F(MenuTest, TheLanguageButtonsSetTheLanguageAndTheMarksShowOneList) {
    MakeMenu();
    menu->SetLanguage(int(game::Language::Polish));
    EXPECT_EQ(game::TranslationManager::currentLanguage, game::Language::Polish);
    EXPECT_EQ(PlayerPrefs::GetString(std::string(game::TranslationManager::LanguageKey)), "Polish");
    // The current language is static, so it is set back for the tests that follow.
    menu->SetLanguage(int(game::Language::English));

    auto lists = [&] {
        return std::vector<const std::vector<engine::Ref<GameObject>>*>{&menu->languageMarks1, &menu->languageMarks2,
                                                                         &menu->languageMarks3, &menu->languageMarks4,
                                                                         &menu->languageMarks5};
    };
    // A number from 1 to 5 shows the list of that number. An unknown one, here 9, falls back to
    // the first list.
    const std::pair<int, int> cases[] = {{3, 3}, {5, 5}, {1, 1}, {9, 1}};
    for (auto [selected, shownList] : cases) {
        menu->selectedLanguage = MenuLogic::TypeLanguage(selected);
        menu->RefreshLanguageMarks();
        int list = 1;
        for (auto* marks : lists()) {
            for (auto& mark : *marks) EXPECT_EQ(mark->activeSelf(), list == shownList) << selected << " list " << list;
            ++list;
        }
    }
}

TEST_F(MenuTest, UnlockingAllAndMarkingUnlockedPathsWriteTheStore) {
    MakeMenu();
    menu->PreparePlayButtons();  // the number labels name the levels
    // Unlocked after preparing on purpose: the marking has to ask the level records and not rely
    // on the buttons prepared as unlocked.
    Unlock(3);
    menu->MarkUnlockedPaths();
    EXPECT_FALSE(PathFlag(1)) << "from level 2 on";
    EXPECT_TRUE(PathFlag(2) && PathFlag(3));
    EXPECT_FALSE(PathFlag(4));

    menu->UnlockAllLevels();
    for (int n : {1, 30, 60}) EXPECT_TRUE(levels->IsUnlocked(n)) << n;
    // Checks the stored key as well as the manager's answer, since an unlock held in memory alone
    // would be lost with the next run.
    EXPECT_TRUE(PlayerPrefs::HasKey(game::LevelManager::UnlockKey(60)));
}

TEST_F(MenuTest, MissingSceneReferencesAreLoggedAndTheMenuStaysInert) {
    world.BeginBatch();
    auto* menuObject = GameObject::Create("Menu");
    // The object has no animator, panels or references. Each call below has to log what it lacks
    // and return, and the frames after them give any delayed work the chance to fail too.
    menu = menuObject->AddComponent<MenuLogic>();
    world.EndBatch();
    world.Step(0.02f);
    menu->Play();
    menu->ShowMapAtLastLevel();
    menu->MarkNextLevel();
    menu->OnPathDrawn(nullptr);
    menu->ToggleMusic();
    world.Run(5, 0.02f);
    for (const char* missing : {"soundButton is missing", "levelButtonsRoot is missing", "the level button of level 1",
                                "mapPanel is missing", "no path renderer"})
        EXPECT_TRUE(log_.Contains(engine::LogType::Error, missing)) << missing;
    EXPECT_FALSE(menu->loadingStarted);
}

}  // namespace
