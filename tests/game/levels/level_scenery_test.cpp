// The bendable scenery of the shipped levels, loaded as the game loads them: each picture is drawn whole at the
// size of its object, sways from one moment of play to the next while its base stays put, draws behind
// everything the hero can touch, and has nothing the hero could be stopped or killed by.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/debug.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/core/game_manager.hpp"
#include "game/level_objects/deformable_sprite.hpp"
#include "tests/engine/core/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Vector3;

const fs::path kAssets = fs::path(AMBRIX_SOURCE_DIR) / "assets";
constexpr float kFrameTime = 0.02f;
constexpr int kQuarterSway = 30;  // frames: the sway clip swings from one side to the other in 1.2 s

// Levels that carry bendable scenery.
const int kSceneryLevels[] = {41, 49, 59, 60};

struct Extent {
    Vector3 min, max;
};

Extent ExtentOf(const std::vector<Vector3>& points) {
    Extent e{points.front(), points.front()};
    for (const Vector3& p : points) {
        e.min = Vector3::Min(e.min, p);
        e.max = Vector3::Max(e.max, p);
    }
    return e;
}

bool HasCollider(engine::Transform& t) {
    if (t.GetComponent<engine::Collider2D>()) return true;
    return std::ranges::any_of(t.children(), [](engine::Transform* child) { return HasCollider(*child); });
}

class LevelScenery : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        engine::PlayerPrefs::UseFile(folder / "prefs.json");
        engine::Debug::SetStderrEnabled(false);
        game::GameManager::paused = false;
    }
    void TearDown() override {
        engine::PlayerPrefs::UseFile({});
        engine::Debug::SetStderrEnabled(true);
    }
    engine_test::TempFolder folder;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Levels, LevelScenery, ::testing::ValuesIn(kSceneryLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST_P(LevelScenery, BendsWholeBehindPlayAndOutOfTheWay) {
    engine::World world;
    engine::SceneLoader::Open(kAssets);
    engine::SceneLoader::LoadLevel("Level" + std::to_string(GetParam()));
    world.Run(3, kFrameTime);
    std::vector<game::DeformableSprite*> scenery = world.FindObjectsOfType<game::DeformableSprite>();
    ASSERT_FALSE(scenery.empty());

    std::vector<std::vector<Vector3>> before;
    for (game::DeformableSprite* sprite : scenery) before.push_back(sprite->skinnedRenderer->SkinnedVertices());
    world.Run(kQuarterSway, kFrameTime);

    for (size_t i = 0; i < scenery.size(); ++i) {
        game::DeformableSprite& sprite = *scenery[i];
        SCOPED_TRACE(sprite.ToString());
        const std::vector<Vector3>& rest = before[i];
        std::vector<Vector3> swayed = sprite.skinnedRenderer->SkinnedVertices();
        ASSERT_EQ(swayed.size(), rest.size());

        const Extent e = ExtentOf(rest);
        const float height = sprite.transform()->lossyScale().y;
        const float width = height * float(sprite.texture->width) / float(sprite.texture->height);
        EXPECT_NEAR(e.max.y - e.min.y, height, 0.15f * height) << "drawn whole, as tall as its object";
        EXPECT_NEAR(e.max.x - e.min.x, width, 0.3f * width) << "and about as wide as its picture";

        float moved = 0;
        for (size_t v = 0; v < rest.size(); ++v) moved = std::max(moved, Vector3::Distance(rest[v], swayed[v]));
        EXPECT_GT(moved, 0.05f * height) << "it sways";
        // The middle of the bottom edge for a standing picture, of the top edge for a hanging one.
        const int columns = sprite.resolution + 1;
        const bool hangs = sprite.rootBone->localPosition().y > 0;
        const size_t base = size_t((hangs ? sprite.resolution * columns : 0) + sprite.resolution / 2);
        EXPECT_LT(Vector3::Distance(rest[base], swayed[base]), 0.01f * height) << "from a base that stays put";

        EXPECT_FALSE(HasCollider(*sprite.transform())) << "nothing of it can stop or kill the hero";
        // Everything the hero can touch: a renderer with a collider on its object or its parent.
        for (engine::Renderer* r : world.FindObjectsOfType<engine::Renderer>()) {
            engine::Transform* parent = r->transform()->parent();
            if (r->GetComponent<engine::Collider2D>() || (parent && parent->GetComponent<engine::Collider2D>())) {
                EXPECT_GT(r->sortingOrder, sprite.skinnedRenderer->sortingOrder) << r->ToString() << " drawn under it";
            }
        }
    }
}
