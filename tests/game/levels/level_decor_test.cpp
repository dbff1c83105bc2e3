// The scenery of the shipped levels that carry a lantern, loaded as the game loads them and played for a while:
// its hum plays with the player's effects mute, its glow keeps to the drifting lantern on the play plane, its
// glass gets the normal map, and the hero's touch pointer stays hidden.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/level_objects/mute_setter.hpp"
#include "game/level_objects/set_zero_position.hpp"
#include "game/level_objects/sprite_renderer_normal_setup.hpp"
#include "game/level_objects/touch_pointer.hpp"
#include "game/services/audio_manager.hpp"
#include "tests/game/core/game_core_fixture.hpp"

namespace {

using engine::Vector3;

// The parameter is the number of the level to load.
class LevelDecorTest : public game_test::GameCoreFixture, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        engine::SceneLoader::Open(std::filesystem::path(AMBRIX_SOURCE_DIR) / "assets");
    }
    // Loads the level with the effects muted or not from the first frame, and plays 1.5 s of it.
    void Enter(bool effectsMuted) {
        // This runs twice in one test on the same world. Only() then expects a single object of
        // each type it is asked for, so the second load must not leave the first level's objects
        // behind.
        engine::SceneLoader::LoadLevel("Level" + std::to_string(GetParam()));
        world.Step(0.02f);
        game::AudioManager* audio = game::GameManager::GetAudioManager();
        // A failed ASSERT returns from this helper but not from the test, so the caller has to
        // check HasFatalFailure() before going on.
        ASSERT_NE(audio, nullptr);
        audio->EffectsMuted(effectsMuted);
        world.Step(0.02f);
        world.Run(75, 0.02f);
    }
    // GoogleTest's ASSERT macros need a function returning void, so a wrong count is recorded with
    // EXPECT and the first match or null is returned. Callers must check for null themselves.
    template <class T>
    T* Only() {
        auto found = world.FindObjectsOfType<T>();
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : found[0];
    }
};

}  // namespace

TEST_P(LevelDecorTest, TheLanternHumsGlowsAndDriftsWhileTheTouchPointerHides) {
    for (bool effectsMuted : {false, true}) {
        SCOPED_TRACE(effectsMuted ? "effects muted" : "effects on");
        Enter(effectsMuted);
        ASSERT_FALSE(HasFatalFailure());

        auto* setter = Only<game::MuteSetter>();
        ASSERT_NE(setter, nullptr);
        engine::AudioSource* hum = setter->audioSource.Get();
        ASSERT_NE(hum, nullptr);
        EXPECT_TRUE(hum->enabled());
        // The hum has to keep playing in the muted round too; muting sets a flag on the source and
        // does not stop it.
        EXPECT_TRUE(hum->isPlaying());
        EXPECT_TRUE(hum->loop);
        EXPECT_EQ(hum->mute, effectsMuted);

        auto* pin = Only<game::SetZeroPosition>();
        ASSERT_NE(pin, nullptr);
        engine::Transform* lantern = pin->transform()->parent();
        ASSERT_NE(lantern, nullptr);
        EXPECT_GT(lantern->position().z, 0) << "the lantern hangs behind the play plane";
        EXPECT_GT(std::abs(lantern->localPosition().x), 0.01f) << "it has drifted from its rest";
        // The glow is a child of the lantern, so it would inherit the lantern's depth. It must
        // follow in x and y while its world z is held at exactly 0.
        const Vector3 glow = pin->transform()->position();
        EXPECT_NEAR(glow.x, lantern->position().x, 1e-5);
        EXPECT_NEAR(glow.y, lantern->position().y, 1e-5);
        EXPECT_EQ(glow.z, 0);

        auto* setup = Only<game::SpriteRendererNormalSetup>();
        ASSERT_NE(setup, nullptr);
        auto* glass = setup->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(glass, nullptr);
        ASSERT_NE(glass->sprite, nullptr);
        // The map is read from the renderer's property block, where it is set for this one
        // renderer.
        auto map = glass->propertyBlock().GetTexture(std::string(game::SpriteRendererNormalSetup::NormalMapProperty));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->width, glass->sprite->texture->width) << "the map covers the lantern's picture";

        auto* pointer = Only<game::TouchPointer>();
        ASSERT_NE(pointer, nullptr);
        // No touch is ever sent here, so the pointer must have hidden itself at start. Its two
        // sprites come from the level data.
        EXPECT_FALSE(pointer->visible);
        ASSERT_NE(pointer->spriteRenderer.Get(), nullptr);
        EXPECT_FALSE(pointer->spriteRenderer->enabled());
        EXPECT_NE(pointer->freeSprite, nullptr);
        EXPECT_NE(pointer->blockedSprite, nullptr);
    }
    // The log is checked after the loop, so an error from either load fails the test.
    EXPECT_EQ(log_.Count(engine::LogType::Error), 0);
}

// A level added here must hold exactly one of each component that the test looks up.
INSTANTIATE_TEST_SUITE_P(Levels, LevelDecorTest, testing::Values(50, 52, 57),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });
