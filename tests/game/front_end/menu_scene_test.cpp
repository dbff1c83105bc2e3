#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/kits/handheld.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "game/front_end/level_button_logic.hpp"
#include "game/front_end/menu_logic.hpp"
#include "game/core/level_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/core/scene_manager.hpp"
#include "game/hud/hud_menu_logic.hpp"
#include "game/front_end/map_controller.hpp"
#include "game/front_end/scroll_center.hpp"
#include "game/front_end/swipe_controller.hpp"
#include "game/front_end/translate_object.hpp"
#include "game/front_end/translation_manager.hpp"
#include "game/front_end/translations.hpp"
#include "tests/game/core/game_core_fixture.hpp"

namespace {

using game::MenuLogic;

// The game's own data: the menu is the first scene, and it holds everything the menu's parts look for.
class MenuSceneTest : public game_test::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        game::GameManager::introMovieShown = false;
        engine::SceneLoader::Open(AMBRIX_SOURCE_DIR "/assets");
        OpenMenu();
    }
    void OpenMenu() {
        engine::SceneLoader::LoadLevel(0);
        world.Run(3, 0.02f);
        menu = engine::FindObjectOfType<MenuLogic>();
    }
    void TearDown() override {
        engine::Handheld::TakePendingMovie();
        game::GameManager::introMovieShown = false;
        game::TranslationManager::currentLanguage = game::Language::English;
        GameCoreFixture::TearDown();
    }
    MenuLogic* menu = nullptr;

    // The number of the one mark list whose marks show, 0 when none shows; -1 when a list is half shown.
    int ShownMarkList() const {
        const std::vector<engine::Ref<engine::GameObject>>* lists[] = {&menu->languageMarks1, &menu->languageMarks2,
                                                                       &menu->languageMarks3, &menu->languageMarks4,
                                                                       &menu->languageMarks5};
        int shown = 0;
        for (int k = 1; k <= 5; ++k) {
            const auto& marks = *lists[k - 1];
            EXPECT_FALSE(marks.empty()) << "list " << k;
            int active = int(std::ranges::count_if(marks, [](auto& mark) { return mark && mark->activeSelf(); }));
            if (active == 0) continue;
            if (active != int(marks.size()) || shown != 0) return -1;
            shown = k;
        }
        return shown;
    }
    // Every localised label of the front screen shows its row in the language's column, in a font.
    void ExpectLabelsIn(game::Language language) const {
        auto labels = menu->frontPanel->GetComponentsInChildren<game::TranslateObject>(true);
        ASSERT_GE(labels.size(), 5u) << "the title, Play, the switches' and the language captions";
        for (auto* label : labels) {
            ASSERT_EQ(label->type, game::TranslateObject::TextType::UIText) << label->gameObject()->name;
            const auto* row = game::Google2u::Translations::Instance().GetRow(label->id);
            ASSERT_NE(row, nullptr) << label->gameObject()->name;
            EXPECT_EQ(label->uiText->text, row->GetStringData(int(language))) << label->gameObject()->name;
            EXPECT_NE(label->uiText->font, nullptr) << label->gameObject()->name;
        }
    }
    // How far the level's button stands from the point of the view that targets are centred on.
    float OffCentre(int level) const {
        engine::Transform* button = menu->levelButtonsRoot->Find("Level" + std::to_string(level))->GetChild(0);
        return engine::Vector2::Distance(engine::Vector2(button->position()),
                                         engine::Vector2(menu->scrollCenter->centerMarker->position()));
    }
    engine::Transform* Node(int level) const { return menu->levelButtonsRoot->Find("Level" + std::to_string(level)); }
    game::SwipeController* Paging() const { return engine::FindObjectOfType<game::SwipeController>(); }
    void Unlock(int upTo) const {
        for (int n = 2; n <= upTo; ++n) game::GameManager::GetLevelManager()->SaveLevel(game::Level(n, true));
    }
    std::string PlayLabel() const {
        return menu->frontPanel->Find("PlayButton")->Find("Label")->GetComponent<engine::Text>()->text;
    }
};

TEST_F(MenuSceneTest, TheGameStartsOnTheMenuWithAllItsParts) {
    EXPECT_EQ(engine::SceneLoader::loadedLevelName(), game::SceneManager::MenuSceneName);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(log_.Count(engine::LogType::Error), 0) << (log_.entries().empty() ? "" : log_.entries().back().message);
    EXPECT_TRUE(menu->frontPanel && menu->secondaryPanel && menu->mapController && menu->scrollCenter);
    EXPECT_FALSE(menu->mapPanel->gameObject()->activeSelf());
    for (int n = 1; n <= game::LevelManager::maxLevel; ++n) {
        engine::Transform* node = menu->levelButtonsRoot->Find("Level" + std::to_string(n));
        ASSERT_NE(node, nullptr) << n;
        engine::Transform* button = node->Find(MenuLogic::LevelButtonChildName);
        ASSERT_NE(button, nullptr) << n;
        EXPECT_TRUE(button->GetComponent<engine::Button>() && button->GetComponent<game::LevelButtonLogic>()) << n;
        EXPECT_NE(menu->levelButtonsRoot->Find(std::string(game::LevelButtonLogic::MapPathNamePrefix) + std::to_string(n)),
                  nullptr) << n;
    }
    EXPECT_TRUE(game::GameManager::GetLevelManager()->IsUnlocked(1)) << "the first level is open from the start";
}

TEST_F(MenuSceneTest, PlayOpensTheMapSeenThroughItsCameraAndReadsTheMovie) {
    ASSERT_NE(menu, nullptr);
    menu->Play();
    world.Run(30, 0.02f);
    auto* map = menu->mapPanel->GetComponent<engine::Canvas>();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->gameObject()->activeInHierarchy());
    ASSERT_NE(map->eventCamera(), nullptr) << "a world-space canvas read from data";
    EXPECT_EQ(map->eventCamera()->gameObject()->name, "Map Camera");
    EXPECT_TRUE(engine::Handheld::TakePendingMovie());
    EXPECT_EQ(menu->levelButtons.size(), 1u);
    EXPECT_EQ(log_.Count(engine::LogType::Error), 0) << (log_.entries().empty() ? "" : log_.entries().back().message);
}

// Play centres on the last level of the unlocked run, and the paging keeps it there: its page is the current one.
TEST_F(MenuSceneTest, PlayCentresTheMapOnTheLastUnlockedLevelAndItsPage) {
    ASSERT_NE(menu, nullptr);
    game::GameManager::introMovieShown = true;
    engine::PlayerPrefs::SetInt(std::string(MenuLogic::LastChosenLevelKey), 60);  // no path left to reveal
    const std::pair<int, int> cases[] = {{1, 1}, {13, 2}, {30, 3}, {60, 5}};  // more levels open case by case
    for (auto [last, page] : cases) {
        SCOPED_TRACE(last);
        Unlock(last);
        menu->Play();
        world.Run(150, 0.02f);
        EXPECT_EQ(Paging()->page, page);
        EXPECT_LT(OffCentre(last), 1.0f);
        EXPECT_EQ(Paging()->shownIndicator, page - 1);
        OpenMenu();
    }
}

// A swipe on the map settles on the next page within half a second, as a phone's paging does.
TEST_F(MenuSceneTest, ASwipeSettlesOnTheNextPageWithinHalfASecond) {
    ASSERT_NE(menu, nullptr);
    game::GameManager::introMovieShown = true;
    engine::PlayerPrefs::SetInt(std::string(MenuLogic::LastChosenLevelKey), 60);  // no path to follow
    menu->Play();
    world.Run(50, 0.02f);
    game::SwipeController* paging = Paging();
    ASSERT_EQ(paging->page, 1);
    engine::ScriptedInput finger;
    const int inputSystem = engine::InstallInput(world, finger);
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    finger.Press(0, {900, 200});
    world.Step(0.02f);
    for (float x = 800; x >= 300; x -= 100) {
        finger.Move(0, {x, 200});
        world.Step(0.02f);
    }
    finger.Release(0);
    world.Step(0.02f);
    ASSERT_EQ(paging->page, 2) << "the finger went 600 pixels towards smaller x";
    world.Run(25, 0.02f);
    EXPECT_EQ(paging->rectTransform->anchoredPosition(), paging->target);
    EXPECT_EQ(paging->shownIndicator, 1);
    world.RemoveSystem(inputSystem);
    engine::Input::Reset();
}

// Back from a level the map opens on that level, centred at once, on its page, and stays there.
TEST_F(MenuSceneTest, ComingBackFromALevelOpensTheMapCentredOnIt) {
    Unlock(40);
    engine::PlayerPrefs::SetInt(std::string(MenuLogic::LastChosenLevelKey), 60);  // no path left to reveal
    const std::pair<int, int> cases[] = {{30, 3}, {7, 1}, {40, 4}};
    for (auto [level, page] : cases) {
        SCOPED_TRACE(level);
        game::SceneManager* scenes = game::GameManager::GetSceneManager();
        scenes->returnToMap = true;
        scenes->lastLevelName = "Level" + std::to_string(level);
        OpenMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_LT(OffCentre(level), 1.0f) << "at once";
        world.Run(150, 0.02f);
        EXPECT_EQ(Paging()->page, page);
        EXPECT_LT(OffCentre(level), 1.0f) << "and after the snap";
        EXPECT_GE(menu->mapController->GetZoomProgress(), 0.5f) << "zoomed in far enough for the details";
    }
}

TEST_F(MenuSceneTest, ALanguageButtonRelabelsTheFrontScreenAndMovesTheMark) {
    ASSERT_NE(menu, nullptr);
    using game::Language;
    EXPECT_EQ(game::TranslationManager::currentLanguage, Language::English);
    EXPECT_EQ(ShownMarkList(), 1);
    EXPECT_EQ(PlayLabel(), "Play");
    struct Case {
        std::string button;  // empty: the language is chosen elsewhere (the system, another device)
        Language language;
        int markList;
    };
    const Case cases[] = {
        {"LanguageRU", Language::Russian, 5},
        {"LanguageFR", Language::French, 2},
        {"", Language::Dutch, 2},  // the marks follow the buttons' wiring only
        {"LanguageES", Language::Spanish, 4},
        {"LanguageEN", Language::English, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::LanguageName(c.language));
        if (c.button.empty()) {
            game::GameManager::GetTranslationManager()->SetLanguage(c.language);
        } else {
            engine::Transform* button = menu->frontPanel->Find(c.button);
            ASSERT_NE(button, nullptr);
            button->GetComponent<engine::Button>()->onClick.Invoke();
        }
        world.Step(0.02f);
        EXPECT_EQ(game::TranslationManager::currentLanguage, c.language);
        ExpectLabelsIn(c.language);
        EXPECT_EQ(ShownMarkList(), c.markList);
    }
    EXPECT_EQ(log_.Count(engine::LogType::Error), 0) << (log_.entries().empty() ? "" : log_.entries().back().message);
}

TEST_F(MenuSceneTest, TheMenuOpensInTheChosenLanguage) {
    ASSERT_NE(menu, nullptr);
    menu->frontPanel->Find("LanguageRU")->GetComponent<engine::Button>()->onClick.Invoke();
    engine::SceneLoader::LoadLevel(0);
    world.Run(3, 0.02f);
    menu = engine::FindObjectOfType<MenuLogic>();
    ASSERT_NE(menu, nullptr);
    ExpectLabelsIn(game::Language::Russian);
    using Table = game::Google2u::Translations;
    EXPECT_EQ(PlayLabel(), Table::Instance().GetRow(Table::rowIds::Play)->russian);
}

// The marks show the stored language's button when the menu opens, at the game's start as on every return.
TEST_F(MenuSceneTest, TheMenuOpensWithTheStoredLanguagesMark) {
    using game::Language;
    const std::pair<Language, int> cases[] = {
        {Language::Russian, 5}, {Language::Spanish, 4}, {Language::Dutch, 0}, {Language::English, 1}};
    for (auto [language, markList] : cases) {
        SCOPED_TRACE(game::LanguageName(language));
        engine::Object::DestroyImmediate(game::GameManager::Instance()->gameObject());
        engine::PlayerPrefs::SetString(std::string(game::TranslationManager::LanguageKey),
                                       std::string(game::LanguageName(language)));
        game::TranslationManager::currentLanguage = Language::English;
        OpenMenu();  // a fresh start: the hub reads the stored language
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(game::TranslationManager::currentLanguage, language);
        EXPECT_EQ(ShownMarkList(), markList);
        OpenMenu();  // back from a level
        EXPECT_EQ(ShownMarkList(), markList);
    }
}

}  // namespace

namespace {

// The loading screen between the menu and a level shows its word in the interface language.
TEST_F(MenuSceneTest, TheLoadingScreenSaysLoadingInTheInterfaceLanguage) {
    using game::Language;
    using Table = game::Google2u::Translations;
    for (Language language : {Language::French, Language::Russian, Language::Japanese}) {
        SCOPED_TRACE(game::LanguageName(language));
        game::GameManager::GetTranslationManager()->SetLanguage(language);
        engine::SceneLoader::LoadLevel(std::string(game::SceneManager::LoadingSceneName));
        world.Run(2, 0.02f);  // loaded at the end of the first frame, started in the second
        ASSERT_EQ(engine::SceneLoader::loadedLevelName(), game::SceneManager::LoadingSceneName);
        auto* label = engine::FindObjectOfType<game::TranslateObject>();
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->uiText);
        EXPECT_EQ(label->uiText->text, Table::Instance().GetRow(Table::rowIds::Loading)->GetStringData(
                                            language == Language::Japanese ? 0 : int(language)))
            << "the languages without texts of their own show the English one";
        EXPECT_TRUE(label->gameObject()->activeInHierarchy());
    }
    EXPECT_EQ(log_.Count(engine::LogType::Error), 0) << (log_.entries().empty() ? "" : log_.entries().back().message);
}

}  // namespace

namespace {

// The width in canvas units the drawing gives a label's text, measured with its own font file and size.
float DrawnWidth(const engine::Text& label) {
    if (!TTF_WasInit()) TTF_Init();
    const std::string path = AMBRIX_SOURCE_DIR "/assets/" + (label.font ? label.font->path : std::string());
    TTF_Font* font = TTF_OpenFont(path.c_str(), label.fontSize);
    if (!font) {
        ADD_FAILURE() << "no font at " << path << " for " << label.gameObject()->name;
        return 0;
    }
    int w = 0, h = 0;
    TTF_SizeUTF8(font, label.text.c_str(), &w, &h);
    TTF_CloseFont(font);
    return float(w);
}

// Every label of the front screen and every level caption of the map fits inside its own rectangle with room
// to spare on both sides, in each of the eleven languages.
TEST_F(MenuSceneTest, EveryLabelFitsItsButtonInEveryLanguage) {
    ASSERT_NE(menu, nullptr);
    constexpr float kSpareShare = 0.08f;  // of the rectangle's width, left free on each side
    for (int language = 0; language < game::LanguageCount; ++language) {
        SCOPED_TRACE(game::LanguageName(game::Language(language)));
        game::GameManager::GetTranslationManager()->SetLanguage(game::Language(language));
        menu->PreparePlayButtons();
        std::vector<engine::Text*> labels = menu->frontPanel->GetComponentsInChildren<engine::Text>(true);
        for (int n : {1, 10, 60})
            labels.push_back(menu->levelButtonsRoot->Find("Level" + std::to_string(n))->GetChild(0)
                                 ->Find(MenuLogic::LevelCaptionChildName)->GetComponent<engine::Text>());
        for (engine::Text* label : labels) {
            const float room = label->rectTransform()->rect().width;
            EXPECT_LE(DrawnWidth(*label), room * (1 - 2 * kSpareShare))
                << label->gameObject()->name << " under " << label->transform()->parent()->gameObject()->name << ": \""
                << label->text << "\"";
        }
    }
}

}  // namespace

namespace {

// Every button of the map starts its own level: the player reaches each of the game's levels from the map.
class MenuButtonTest : public MenuSceneTest, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Levels, MenuButtonTest, ::testing::Range(1, game::LevelManager::maxLevel + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST_P(MenuButtonTest, TheLevelsMapButtonStartsIt) {
    const int level = GetParam();
    ASSERT_NE(menu, nullptr);
    Unlock(level);
    const std::string scene = std::string(game::SceneManager::LevelScenePrefix) + std::to_string(level);
    menu->frontPanel->Find("PlayButton")->GetComponent<engine::Button>()->onClick.Invoke();
    world.Run(100, 0.02f);  // past the movie
    ASSERT_NE(Node(level), nullptr);
    Node(level)->Find(MenuLogic::LevelButtonChildName)->GetComponent<engine::Button>()->onClick.Invoke();
    for (int frame = 0; frame < 200 && engine::SceneLoader::loadedLevelName() != scene; ++frame) world.Step(0.02f);
    EXPECT_EQ(engine::SceneLoader::loadedLevelName(), scene);
}

// A player's round: Play on the front screen, level 1 on the map, a tap that starts the flight to the goal,
// then the result's menu button; the map opens zoomed in on level 1, centred on it, showing its three stars.
TEST_F(MenuSceneTest, PlayingLevelOneFromTheMenuReturnsToTheMapOnItsStars) {
    ASSERT_NE(menu, nullptr);
    engine::ScriptedInput touches;
    const int inputSystem = engine::InstallInput(world, touches);
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    auto runUntil = [&](auto done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) world.Step(0.02f);
        return done();
    };
    auto loaded = [](std::string_view name) { return [name] { return engine::SceneLoader::loadedLevelName() == name; }; };

    menu->frontPanel->Find("PlayButton")->GetComponent<engine::Button>()->onClick.Invoke();
    world.Run(100, 0.02f);  // past the movie
    Node(1)->Find(MenuLogic::LevelButtonChildName)->GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_TRUE(runUntil(loaded("Level1"), 200));
    world.Run(5, 0.02f);
    auto* hud = engine::FindObjectOfType<game::HUDMenuLogic>();
    ASSERT_NE(hud, nullptr);
    touches.Press(0, {640, 360});
    world.Run(3, 0.02f);
    touches.Release(0);
    world.Run(10, 0.02f);
    if (hud->startTipPopUp && hud->startTipPopUp->gameObject()->activeInHierarchy())  // a first start: the tip's OK
        hud->startTipPopUp->GetComponentInChildren<engine::Button>()->onClick.Invoke();
    ASSERT_TRUE(runUntil([&] { return hud->completePopUp && hud->completePopUp->gameObject()->activeInHierarchy(); }, 600))
        << "level 1 flies to its goal";
    hud->GoToMenu();
    ASSERT_TRUE(runUntil(loaded(game::SceneManager::MenuSceneName), 200));
    world.Run(2, 0.02f);  // loaded at the end of a frame, started in the next

    menu = engine::FindObjectOfType<MenuLogic>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->mapPanel->gameObject()->activeInHierarchy());
    EXPECT_FALSE(menu->frontPanel->gameObject()->activeSelf()) << "the front screen does not cover the map";
    EXPECT_LT(OffCentre(1), 1.0f);
    EXPECT_EQ(Paging()->page, 1);
    EXPECT_GE(menu->mapController->GetZoomProgress(), 0.5f);
    auto* level1 = Node(1)->GetChild(0)->GetComponent<game::LevelButtonLogic>();
    EXPECT_TRUE(level1->detailsShown);
    EXPECT_EQ(level1->stars, 3);
    for (auto star : game::LevelButtonLogic::StarChildNames)
        EXPECT_TRUE(Node(1)->GetChild(0)->Find(star)->gameObject()->activeInHierarchy()) << star;
    world.RemoveSystem(inputSystem);
    engine::Input::Reset();
}

}  // namespace
