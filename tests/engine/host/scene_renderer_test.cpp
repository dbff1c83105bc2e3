/*
 * Builds small scenes, draws them with SceneRenderer into a target in memory and checks chosen
 * pixels: a sprite, an overlay panel, overlay text and text in the world. Objects are created
 * first, the world is stepped, and only then is it drawn. The last test needs no scene and checks
 * how Downscale picks pixels for a recording.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/world.hpp"
#include "engine/core/application.hpp"
#include "engine/host/recording_capture.hpp"
#include "engine/host/scene_renderer.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/sprite_shape.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/host/offscreen.hpp"

using namespace engine;

namespace {

// Each channel may be off by up to 11; alpha is not compared.
bool Near(SDL_Color c, int r, int g, int b) { return std::abs(c.r - r) < 12 && std::abs(c.g - g) < 12 && std::abs(c.b - b) < 12; }

// Pixels with a bright red in the middle 120 x 40 of a 200 x 100 target: where centred glyphs land.
int BrightPixelsAroundTheCentre(const engine_test::Offscreen& target) {
    int bright = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 40; x < 160; ++x) bright += target.At(x, y).r > 200;
    return bright;
}

}  // namespace

TEST(SceneRenderer, BackgroundSpriteAndOverlayTextLandWhereTheyShould) {
    World world;
    engine_test::MakeViewCamera(Color(0, 0, 1, 1));

    auto* box = GameObject::Create("box")->AddComponent<SpriteRenderer>();
    box->sprite = MakeShapeSprite(SpriteShape::Box({4, 4}, Color::white), 10, "box");
    box->color = Color::red;
    // In pixels that is 100 - 5 * 10 = 50, the column tested below.
    box->transform()->SetPosition({-5, 0, 0});  // a quarter of the width from the left

    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    auto* label = GameObject::Create("Label");
    label->AddComponent<RectTransform>();
    label->transform()->SetParent(canvasObject->transform(), false);
    auto* panel = label->AddComponent<Image>();
    panel->color = Color::green;
    auto* rt = static_cast<RectTransform*>(label->transform());
    // Anchors and pivot at 1, 1 pin the panel's top right corner to the canvas's. Its 40 x 20
    // pixels then cover columns 160 to 199 and rows 0 to 19 counted from the top, which takes in
    // 190, 5 and leaves out 150, 40.
    rt->SetAnchorMin({1, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({40, 20});
    rt->SetAnchoredPosition({0, 0});
    world.Run(2, 0.02f);

    engine_test::Offscreen target(200, 100);
    host::SceneRenderer drawer(target.renderer());
    drawer.Draw();
    EXPECT_TRUE(Near(target.At(150, 80), 0, 0, 255)) << "background";
    EXPECT_TRUE(Near(target.At(50, 50), 255, 0, 0)) << "the sprite at its world place";
    EXPECT_TRUE(Near(target.At(190, 5), 0, 255, 0)) << "the overlay panel in the top right corner";
    EXPECT_TRUE(Near(target.At(150, 40), 0, 0, 255)) << "nothing drawn outside them";
}

TEST(SceneRenderer, TextIsDrawnInItsColour) {
    World world;
    Screen::width = 200;
    Screen::height = 100;
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    // The text is on an overlay canvas, so the camera matters here only for its black background
    // and needs no orthographic setup.
    cameraObject->AddComponent<Camera>()->backgroundColor = Color::black;
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    auto* label = GameObject::Create("Label");
    label->AddComponent<RectTransform>();
    label->transform()->SetParent(canvasObject->transform(), false);
    auto* text = label->AddComponent<Text>();
    text->text = "WWWW";
    text->fontSize = 40;
    text->color = Color::white;
    text->alignment = TextAnchor::MiddleCenter;
    // The label fills the screen, so centring the text in it puts the glyphs in the region counted
    // below.
    static_cast<RectTransform*>(label->transform())->SetSizeDelta({200, 100});
    world.Run(2, 0.02f);

    engine_test::Offscreen target(200, 100);
    host::SceneRenderer drawer(target.renderer());
    drawer.Draw();
    const int bright = BrightPixelsAroundTheCentre(target);
    // The region has 4800 pixels and is black without glyphs, so 200 bright ones prove that text
    // was drawn without tying the test to exact glyph shapes.
    EXPECT_GT(bright, 200) << "the glyphs are drawn";
    EXPECT_TRUE(Near(target.At(5, 5), 0, 0, 0));
}

TEST(SceneRenderer, TextMeshIsDrawnAsTextNotAsItsEmptyMesh) {
    World world;
    engine_test::MakeViewCamera(Color::black);
    auto* text = GameObject::Create("Sign")->AddComponent<TextMesh>();
    text->text = "WWWW";
    text->anchor = TextAnchor::MiddleCenter;
    text->characterSize = 2;
    // At 10 pixels a unit that is 40 pixels, the height of the rows counted.
    text->fontSize = 20;  // 4 units tall
    world.Run(2, 0.02f);

    engine_test::Offscreen target(200, 100);
    host::SceneRenderer drawer(target.renderer());
    drawer.Draw();
    const int bright = BrightPixelsAroundTheCentre(target);
    EXPECT_GT(bright, 200) << "the glyphs are drawn around the object";
    EXPECT_TRUE(Near(target.At(5, 5), 0, 0, 0));
}

TEST(RecordingCapture, FramesAreScaledDownKeepingTheirProportions) {
    std::vector<uint32_t> pixels(8 * 4);
    // Each value names its own source pixel, as in 203 for row 2, column 3, so the result shows
    // which pixels were taken.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) pixels[size_t(y * 8 + x)] = uint32_t(y * 100 + x);
    RecordedFrame small = host::Downscale(pixels.data(), 8, 4, 4);
    EXPECT_EQ(small.width, 4);
    EXPECT_EQ(small.height, 2);
    // Halving takes every second pixel of every second row as it is: columns 0, 2, 4, 6 of rows 0
    // and 2. Averaging would give values that mix neighbours.
    EXPECT_EQ(small.pixels, (std::vector<uint32_t>{0, 2, 4, 6, 200, 202, 204, 206}));
    EXPECT_EQ(host::Downscale(pixels.data(), 8, 4, 100).width, 8) << "never scaled up";
}
