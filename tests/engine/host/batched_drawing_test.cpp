// Drawing in batches, opaque triangles copied in without blending, gives the very pixels of drawing every
// triangle blended on its own: for a scene made to mix textures, blends, turns and orders, and for the shipped
// menu and heaviest level as a player sees them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>

#include "bench/level_session.hpp"
#include "engine/core/world.hpp"
#include "engine/host/scene_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/sprite_shape.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/engine/host/offscreen.hpp"

using namespace engine;
using Submission = host::SceneRenderer::Submission;

namespace {

// The pixels of the world drawn one way and the other, and how many bytes differ.
int DifferingBytes(int width, int height) {
    engine_test::Offscreen batched(width, height), oneByOne(width, height);
    host::SceneRenderer(batched.renderer(), Submission::Batched).Draw();
    host::SceneRenderer(oneByOne.renderer(), Submission::OneByOne).Draw();
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            SDL_Color a = batched.At(x, y), b = oneByOne.At(x, y);
            differing += (a.r != b.r) + (a.g != b.g) + (a.b != b.b) + (a.a != b.a);
        }
    return differing;
}

SpriteRenderer* AddSprite(const char* name, std::shared_ptr<Sprite> sprite, Vector3 at, float degrees, Color color,
                          int order) {
    auto* s = GameObject::Create(name)->AddComponent<SpriteRenderer>();
    s->sprite = std::move(sprite);
    s->color = color;
    s->sortingOrder = order;
    s->transform()->SetPosition(at);
    s->transform()->SetRotation(Quaternion::Euler(0, 0, degrees));
    return s;
}

// A quad mesh with a colour at each corner and no texture.
void AddPlainMesh(Vector3 at, Color corner, int order) {
    auto* go = GameObject::Create("mesh");
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-3, -1, 0}, {3, -1, 0}, {3, 1, 0}, {-3, 1, 0}};
    mesh->colors = {corner, Color::white, corner, Color(0, 1, 0, corner.a)};
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->material = std::make_shared<Material>();
    renderer->sortingOrder = order;
    go->transform()->SetPosition(at);
}

}  // namespace

TEST(BatchedDrawing, MixedSceneComesOutAsDrawnTriangleByTriangle) {
    World world;
    engine_test::MakeViewCamera(Color(0.2f, 0.3f, 0.4f, 1));
    // Opaque boxes and smoothed circles of two textures each, interleaved in order so that the runs of one texture
    // are cut by the others; some turned by a quarter (which a copy of an upright rectangle would mirror), some
    // flipped, some see-through by their tint.
    auto box = MakeShapeSprite(SpriteShape::Box({3, 2}, Color::white), 10, "box");
    auto circle = MakeShapeSprite(SpriteShape::Circle(1.5f, Color::white), 10, "circle");
    auto flag = MakeShapeSprite(SpriteShape::Polygon({{0, 0}, {0.6f, 0}, {0.6f, 2}, {3, 2}, {3, 3.5f}, {0, 3.5f}},
                                                     Color(1, 0.5f, 0, 1)),
                                10, "flag");
    AddSprite("box1", box, {-6, 1, 0}, 0, Color::red, 0);
    AddSprite("box2", box, {-5, 2, 0}, 90, Color::green, 3);
    AddSprite("circle1", circle, {-5, 0, 0}, 0, Color::white, 1);
    AddSprite("box3", box, {-4, 0, 0}, 30, Color(0, 0, 1, 0.5f), 2);
    AddSprite("circle2", circle, {-3, 1, 0}, 0, Color(1, 1, 0, 0.7f), 3);
    AddSprite("flag1", flag, {0, -3, 0}, 90, Color::white, 4);
    AddSprite("flag2", flag, {1, -2, 0}, -90, Color(1, 1, 1, 0.6f), 4)->flipX = true;
    AddSprite("box4", box, {2, 0, 0}, 180, Color::white, 5);
    AddSprite("flag3", flag, {3, 0, 0}, 0, Color::white, 6)->flipY = true;
    AddPlainMesh({4, 2, 0}, Color(1, 0, 1, 1), 5);
    AddPlainMesh({5, -1, 0}, Color(0, 1, 1, 0.5f), 7);
    AddSprite("box5", box, {6, 1, 0}, 270, Color(1, 1, 1, 1), 8);

    // Overlay panels over the lot: of the box, and of plain colour, see-through or opaque, on whole pixels or not.
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    struct Panel {
        Vector2 at;
        Color color;
        bool boxed;
    };
    const Panel panels[] = {{{-60, 10}, Color(1, 1, 1, 0.8f), false},
                            {{-20, 10}, Color::white, true},
                            {{30, -20}, Color(0.9f, 0.5f, 0.2f, 1), false},
                            {{60.7f, 20.6f}, Color(0.2f, 0.9f, 0.5f, 1), false}};
    for (const Panel& p : panels) {
        auto* panel = GameObject::Create("Panel");
        auto* rt = panel->AddComponent<RectTransform>();
        panel->transform()->SetParent(canvasObject->transform(), false);
        rt->SetSizeDelta({50, 30});
        rt->SetAnchoredPosition(p.at);
        auto* image = panel->AddComponent<Image>();
        image->color = p.color;
        if (p.boxed) image->sprite = box;
    }
    world.Run(2, 0.02f);

    EXPECT_EQ(DifferingBytes(200, 100), 0);
}

TEST(BatchedDrawing, MenuAndHeaviestLevelComeOutAsDrawnTriangleByTriangle) {
    struct Shown {
        int level;  // 0 is the menu
        int frames;
    };
    for (Shown shown : {Shown{0, 30}, Shown{8, 60}}) {
        bench::LevelSession session(shown.level, 1136, 640);
        session.Step(shown.frames);
        EXPECT_EQ(DifferingBytes(1136, 640), 0) << "level " << shown.level;
    }
}
