#include "game/core/scene.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/registry.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/core/game_manager.hpp"

namespace game {

// Before every other script of its scene, so the scene manager knows the level before anyone asks.
AMBRIX_COMPONENT(Scene, -900);

void Scene::Start() {
    levelName = engine::SceneLoader::loadedLevelName();
    levelIndex = engine::SceneLoader::loadedLevel();
    SceneManager* scenes = GameManager::GetSceneManager();
    if (!scenes) {
        engine::Debug::LogError("scene " + levelName + " has no hub object: its marker reports to nobody");
        return;
    }
    scenes->SetLevelData(*this, levelIndex != lastLevelIndex);
    lastLevelIndex = levelIndex;
}

}  // namespace game
