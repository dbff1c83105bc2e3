#pragma once
// The fixture of the tests of the game's level objects: the running world with the hub, a hero body, and the
// game's data folder for placing its prefabs, with the names these tests share.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/scene/data_folder.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/scene/prefab.hpp"
#include "tests/game/level_objects/switch_fixture.hpp"

namespace game_test {

using engine::GameObject;
using engine::LogType;
using engine::Vector2;
using engine::Vector3;
using Keys = game::NotificationsKeyProvider;

class LevelObjectFixture : public SwitchFixture {
protected:
    // A prefab of the game's data placed at `at`, under `parent` when one is given; null when it does not load.
    GameObject* Place(const std::string& prefab, Vector2 at, engine::Transform* parent = nullptr) {
        engine::Prefab* loaded = engine::Prefab::Load(assets, prefab);
        EXPECT_NE(loaded, nullptr) << prefab;
        if (!loaded) return nullptr;
        GameObject* placed = engine::Instantiate(*loaded, Vector3(at.x, at.y, 0), engine::Quaternion::identity);
        if (parent) placed->transform()->SetParent(parent);
        return placed;
    }
    // A hero body with one small collider, tagged as the hero unless told otherwise.
    static GameObject* Hero(const std::string& name, Vector2 at, std::string_view tag = game::FlyLogic::PlayerTag) {
        engine::Rigidbody2D* body = Mover(name, at, tag);
        body->gameObject()->AddComponent<engine::BoxCollider2D>()->SetSize(Vector2(0.5f, 0.5f));
        return body->gameObject();
    }
    static void Put(GameObject* go, Vector2 at) { go->transform()->SetPosition(Vector3(at.x, at.y, 0)); }

    const engine::DataFolder assets{std::filesystem::path(AMBRIX_SOURCE_DIR) / "assets"};
};

}  // namespace game_test
