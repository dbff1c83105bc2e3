/*
 * Steps a test world and checks what decoration components do to transforms, sorting orders,
 * colors, audio sources and property blocks. Tests place an object with At, add the component, set
 * its public fields, and then step the world or close a batch to let it act. The table loops
 * destroy their object after each case so it cannot act in the next one, while the log and the
 * static application state carry over within a test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/application.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/kits/path_terrain.hpp"
#include "engine/render/camera.hpp"
#include "game/level_objects/accelerometer_parallax.hpp"
#include "game/level_objects/align_sorting_order.hpp"
#include "game/level_objects/color_based_on_position.hpp"
#include "game/level_objects/deformable_sprite.hpp"
#include "game/level_objects/mute_setter.hpp"
#include "game/level_objects/set_zero_position.hpp"
#include "game/level_objects/sprite_renderer_normal_setup.hpp"
#include "game/services/audio_manager.hpp"
#include "tests/game/core/game_core_fixture.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using namespace game;

class DecorTest : public game_test::GameCoreFixture {
protected:
    // The editor and playing flags are static, so a test that left them in edit mode would change
    // the tests after it. Resetting them here also covers a test that stops at a failed assertion.
    void TearDown() override {
        engine::Application::isEditor = false;
        engine::Application::isPlaying = true;
        GameCoreFixture::TearDown();
    }
    // Sets the position before any component is added, so a component that reads it early finds
    // the final value.
    static GameObject* At(Vector3 position, const std::string& name = "Decor") {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go;
    }
};

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5);
    EXPECT_NEAR(actual.g, expected.g, 1e-5);
    EXPECT_NEAR(actual.b, expected.b, 1e-5);
    EXPECT_NEAR(actual.a, expected.a, 1e-5);
}

}  // namespace

TEST_F(DecorTest, SetZeroPositionPinsToTheParentOnTheZeroPlane) {
    auto* parent = At({3, 4, 5}, "Parent");
    auto* child = At({-1, -1, -7});
    child->transform()->SetParent(parent->transform(), true);
    child->AddComponent<SetZeroPosition>();
    world.Step(0.02f);
    EXPECT_EQ(child->transform()->position(), Vector3(3, 4, 0));
    // The parent moves after the component has started, so the second step shows that the pin is
    // renewed while running.
    parent->transform()->SetPosition({-2, 1, 9});
    world.Step(0.02f);
    EXPECT_EQ(child->transform()->position(), Vector3(-2, 1, 0));

    auto* orphan = At({1, 2, 3});
    orphan->AddComponent<SetZeroPosition>();
    world.Run(3, 0.02f);
    EXPECT_EQ(orphan->transform()->position(), Vector3(1, 2, 3));
    // The count covers the whole test, so the child with a parent must not have logged an error
    // either.
    EXPECT_EQ(log_.Count(engine::LogType::Error), 1) << "a missing parent is reported once";
}

TEST_F(DecorTest, AccelerometerParallaxEasesTowardTheTiltOffsetKeepingItsDepth) {
    engine::ScriptedInput input;
    engine::InstallInput(world, input);
    struct Case {
        Vector3 acceleration;
        float step;
        Vector3 expected;  // from (1, 1, 7) with amount (2, 3, 1) and smoothing 5
    };
    // The target is acceleration times amount in x and y, and a step covers smoothing times its
    // length of the way there: 5 * 0.02 = 0.1. For the target (1, -3), y goes from 1 to 1 - 4 *
    // 0.1 = 0.6. At 0.3 s the factor would be 1.5, and without the clamp the object would
    // overshoot.
    for (Case c : {Case{{0, 0, -1}, 0.02f, {0.9f, 0.9f, 7}},        // flat: toward the origin in x and y
                   Case{{0.5f, -1, 0}, 0.02f, {1, 0.6f, 7}},       // a tenth of the way to (1, -3)
                   Case{{0.5f, -1, 0}, 0.3f, {1, -3, 7}}}) {       // factor clamped to 1
        auto* go = At({1, 1, 7});
        auto* parallax = go->AddComponent<AccelerometerParallax>();
        // Smoothing is left alone, so the expected positions hold only for the component's default
        // of 5.
        parallax->amount = {2, 3, 1};
        input.SetAcceleration(c.acceleration);
        world.Step(c.step);
        EXPECT_EQ(go->transform()->position(), c.expected) << "acceleration " << c.acceleration.x << ", " << c.acceleration.y;
        engine::Object::DestroyImmediate(go);
    }
    // The scripted input is a local of this test, so the static input is reset before it goes out
    // of scope.
    engine::Input::Reset();
}

TEST_F(DecorTest, AlignSortingOrderWorksOnlyWhileTheSceneIsEdited) {
    struct Case {
        const char* name;
        bool editor, playing, renderer, everyFrame;
        float z;
        // Whether the component is still on its object after the steps; it is gone in play and
        // when there is no renderer.
        bool kept;
        int order;  // the scene stored 7
    };
    // The order is z times -1000 cut to an integer: 0.5 gives -500, -0.25 gives 250, and 0.0015
    // gives -1.5, which becomes -1 and not -2.
    const Case cases[] = {
        {"in play", false, true, true, true, 0.5f, false, 7},
        {"playing in the editor", true, true, true, true, 0.5f, false, 7},
        {"edited", true, false, true, true, 0.5f, true, -500},
        {"edited, nearer", true, false, true, true, -0.25f, true, 250},
        {"edited, truncated toward zero", true, false, true, true, 0.0015f, true, -1},
        {"edited, not every frame", true, false, true, false, 0.5f, true, 7},
        {"edited without a renderer", true, false, false, true, 0.5f, false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Application::isEditor = c.editor;
        engine::Application::isPlaying = c.playing;
        auto* go = At({0, 0, c.z});
        engine::SpriteRenderer* renderer = nullptr;
        if (c.renderer) {
            renderer = go->AddComponent<engine::SpriteRenderer>();
            renderer->sortingOrder = 7;
        }
        go->AddComponent<AlignSortingOrder>()->alignEveryFrame = c.everyFrame;
        world.Run(2, 0.02f);
        EXPECT_EQ(go->GetComponent<AlignSortingOrder>() != nullptr, c.kept);
        if (renderer) {
            EXPECT_EQ(renderer->sortingOrder, c.order);
        }
        // The log is not cleared between cases, so the case without a renderer has to stay last:
        // its message would still be found in a later case that expects none.
        EXPECT_EQ(log_.Contains(engine::LogType::Error, AlignSortingOrder::SortingNoRendererMessage), !c.renderer);
        engine::Object::DestroyImmediate(go);
    }
}

// The factor is z clamped to nearZ..farZ and divided by farZ - nearZ, without subtracting nearZ
// first. In 10..20 a z of 20 gives 20 / 10 = 2, and a z of 5 is raised to 10 and gives 1; in
// 0..200 a z of 300 gives 200 / 200 = 1.
TEST_F(DecorTest, ColorBasedOnPositionScalesTheBackgroundByTheClampedDepthOverTheSpan) {
    auto* camera = At({0, 0, -10}, "Main Camera");
    camera->tag = "MainCamera";
    // The alpha of 0.5 differs from the expected 1, so copying or scaling it with the other
    // channels would be noticed.
    camera->AddComponent<engine::Camera>()->backgroundColor = Color(0.4f, 0.2f, 0.1f, 0.5f);
    struct Case {
        float nearZ, farZ, z, factor;
    };
    for (Case c : {Case{0, 200, 0, 0}, Case{0, 200, 100, 0.5f}, Case{0, 200, 300, 1}, Case{0, 200, -5, 0},
                   Case{10, 20, 20, 2}, Case{10, 20, 5, 1}}) {
        SCOPED_TRACE(testing::Message() << "z " << c.z << " in " << c.nearZ << ".." << c.farZ);
        auto* go = At({0, 0, c.z});
        auto* sprite = go->AddComponent<engine::SpriteRenderer>();
        auto* tint = go->AddComponent<ColorBasedOnPosition>();
        tint->nearZ = c.nearZ;
        tint->farZ = c.farZ;
        world.Step(0.02f);
        ExpectColor(sprite->color, Color(0.4f * c.factor, 0.2f * c.factor, 0.1f * c.factor, 1));
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(DecorTest, ColorBasedOnPositionTintsEveryKindOnItsObjectOnceAtStart) {
    auto* camera = At({0, 0, -10}, "Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>()->backgroundColor = Color(0.4f, 0.2f, 0.1f, 1);
    auto* go = At({0, 0, 100});
    world.BeginBatch();
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    auto* terrain = go->AddComponent<engine::Ferr2DT_PathTerrain>();
    terrain->pathVerts = {{0, 0}, {1, 0}};
    auto* deformable = go->AddComponent<DeformableSprite>();
    deformable->resolution = 2;
    // The span is left at its defaults, which must give z 100 a factor of 0.5: 0.4, 0.2, 0.1
    // become 0.2, 0.1, 0.05.
    go->AddComponent<ColorBasedOnPosition>();
    world.EndBatch();
    world.Step(0.02f);

    Color expected(0.2f, 0.1f, 0.05f, 1);
    ExpectColor(sprite->color, expected);
    const engine::Mesh& ground = *go->GetComponent<engine::MeshFilter>()->sharedMesh;
    // Two path points give four ground vertices. This has to be an assertion, because the loop
    // below would pass on an empty color list.
    ASSERT_EQ(ground.colors.size(), 4u);
    for (const Color& c : ground.colors) ExpectColor(c, expected);
    ExpectColor(deformable->color, expected);
    auto blockColor = deformable->skinnedRenderer->propertyBlock().GetColor(std::string(DeformableSprite::SpriteColorProperty));
    ASSERT_TRUE(blockColor.has_value());
    ExpectColor(*blockColor, expected);
    EXPECT_EQ(deformable->builtResolution, 2) << "the deformable sprite's mesh is built";

    // Changes only the terrain's field; the mesh would turn white if the terrain were rebuilt from
    // it in the next steps.
    terrain->vertexColor = Color::white;
    world.Run(2, 0.02f);
    SCOPED_TRACE("no rebuild after start");
    ExpectColor(go->GetComponent<engine::MeshFilter>()->sharedMesh->colors[0], expected);
}

TEST_F(DecorTest, ColorBasedOnPositionWithoutACameraOrSpanTintsNothing) {
    auto* lone = At({0, 0, 50});
    auto* sprite = lone->AddComponent<engine::SpriteRenderer>();
    lone->AddComponent<ColorBasedOnPosition>();
    world.Step(0.02f);
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, ColorBasedOnPosition::NoCameraMessage));
    EXPECT_EQ(sprite->color, Color::white);

    auto* camera = At({0, 0, -10}, "Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    auto* flat = At({0, 0, 5});
    auto* flatSprite = flat->AddComponent<engine::SpriteRenderer>();
    auto* tint = flat->AddComponent<ColorBasedOnPosition>();
    // Equal ends make the span 0, which cannot be divided by; the component logs and leaves the
    // sprite white.
    tint->nearZ = tint->farZ = 5;
    world.Step(0.02f);
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, ColorBasedOnPosition::EmptySpanMessage));
    EXPECT_EQ(flatSprite->color, Color::white);
}

TEST_F(DecorTest, MuteSetterTakesTheChosenMuteOnceAndReEnablesTheSourceLater) {
    game_test::MakeHub(world);
    world.Step(0.02f);
    AudioManager* audio = GameManager::GetAudioManager();
    ASSERT_NE(audio, nullptr);
    struct Case {
        bool isEffect, effectsMuted, musicMuted, muted;
    };
    // The two settings are opposite in each case, so a setter that reads the wrong one ends up
    // with the wrong mute.
    for (Case c : {Case{true, true, false, true}, Case{true, false, true, false}, Case{false, true, false, false},
                   Case{false, false, true, true}}) {
        SCOPED_TRACE(testing::Message() << "effect " << c.isEffect << ", effects muted " << c.effectsMuted);
        audio->EffectsMuted(c.effectsMuted);
        audio->MusicMuted(c.musicMuted);
        auto* go = At({0, 0, 0});
        world.BeginBatch();
        auto* source = go->AddComponent<engine::AudioSource>();
        // 44100 samples at 44100 per second last one second, far beyond the 0.025 s stepped here,
        // so the clip cannot run out before the checks.
        source->SetClip(engine::AudioClip::Create("hum", 1, 44100, std::vector<float>(44100, 0.1f)));
        auto* setter = go->AddComponent<MuteSetter>();
        setter->isEffect = c.isEffect;
        setter->playOnAwake = true;
        setter->loop = true;
        world.EndBatch();
        // Short enough that the setter has run but its delayed call is not yet due; the two steps
        // of 0.01 further down reach it.
        world.Step(0.005f);
        EXPECT_FALSE(source->enabled()) << "off until the delayed call";
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->mute, c.muted);
        EXPECT_TRUE(source->loop);

        // Flipped while the source is still off, so a setter that read the setting again in its
        // delayed call would fail the last check.
        audio->EffectsMuted(!c.effectsMuted);
        audio->MusicMuted(!c.musicMuted);
        world.Run(2, 0.01f);
        EXPECT_TRUE(source->enabled());
        EXPECT_TRUE(source->isPlaying()) << "play on awake starts the clip when it is switched on again";
        EXPECT_EQ(source->mute, c.muted) << "a later change of the setting does not reach it";
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(DecorTest, MuteSetterWithoutASourceLogs) {
    game_test::MakeHub(world);
    At({0, 0, 0})->AddComponent<MuteSetter>();
    world.Step(0.02f);
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "No AudioSource"));
}

TEST_F(DecorTest, NormalSetupSetsTheNormalMapOrClearsTheWholeBlock) {
    auto map = std::make_shared<engine::Texture>();
    for (bool withMap : {true, false}) {
        SCOPED_TRACE(withMap ? "with a normal map" : "without one");
        auto* go = At({0, 0, 0});
        world.BeginBatch();
        auto* setup = go->AddComponent<SpriteRendererNormalSetup>();
        auto* renderer = go->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr) << "it brings its renderer";
        engine::MaterialPropertyBlock earlier;
        // A mark that tells the two outcomes apart: setting a map keeps what the block already
        // holds, while an empty map drops it all.
        earlier.SetColor("_Glow", Color::red);
        renderer->SetPropertyBlock(earlier);
        if (withMap) setup->normalMap = map;
        // Closing the batch applies the map without a world step, so the block and normalMap have
        // to be set before this line.
        world.EndBatch();
        const engine::MaterialPropertyBlock& block = renderer->propertyBlock();
        EXPECT_EQ(block.GetTexture(std::string(SpriteRendererNormalSetup::NormalMapProperty)), withMap ? map : nullptr);
        EXPECT_EQ(block.GetColor("_Glow").has_value(), withMap) << "an empty map clears every property";
        engine::Object::DestroyImmediate(go);
    }

    auto* bare = At({0, 0, 0});
    auto* setup = bare->AddComponent<SpriteRendererNormalSetup>();
    // Takes away the renderer that came with the component, so that the direct call below has
    // nothing to apply the map to.
    engine::Object::DestroyImmediate(bare->GetComponent<engine::SpriteRenderer>());
    setup->ApplyNormalMap();
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, SpriteRendererNormalSetup::NormalSetupNoRendererMessage));
}
