#include <gtest/gtest.h>

#include "engine/core/transform.hpp"
#include "engine/kits/handheld.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "game/front_end/level_button_logic.hpp"
#include "game/front_end/menu_logic.hpp"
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
        engine::SceneLoader::LoadLevel(0);
        world.Run(3, 0.02f);
        menu = engine::FindObjectOfType<MenuLogic>();
    }
    void TearDown() override {
        engine::Handheld::TakePendingMovie();
        game::GameManager::introMovieShown = false;
        GameCoreFixture::TearDown();
    }
    MenuLogic* menu = nullptr;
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

}  // namespace
