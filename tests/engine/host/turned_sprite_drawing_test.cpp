#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/host/scene_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/sprite_shape.hpp"
#include "tests/engine/host/offscreen.hpp"

using namespace engine;

namespace {

// A flag on a pole from the pivot: no turn or mirror of it, nor of its texture within its box, looks the same.
const SpriteShape kFlag =
    SpriteShape::Polygon({{0, 0}, {0.6f, 0}, {0.6f, 2}, {3, 2}, {3, 3.5f}, {0, 3.5f}}, Color::white);

// Pixels whose centre lies clearly inside or outside the turned (and mirrored) shape but are drawn the other way.
// Pixels near an edge are left out, since smoothing may shade them either way.
int WronglyDrawnPixels(const engine_test::Offscreen& target, Quaternion turn, Vector2 mirror = Vector2::one) {
    Quaternion back = Quaternion::Inverse(turn);
    auto inside = [&](float x, float y) {
        Vector3 local = back * Vector3(x, y, 0);
        return kFlag.Contains(Vector2(local.x * mirror.x, local.y * mirror.y));
    };
    int wrong = 0;
    for (int py = 0; py < 100; ++py)
        for (int px = 0; px < 200; ++px) {
            float x = (px + 0.5f - 100) / 10, y = (50 - py - 0.5f) / 10;
            bool in = inside(x, y);
            if (in != inside(x + 0.2f, y) || in != inside(x - 0.2f, y) || in != inside(x, y + 0.2f) ||
                in != inside(x, y - 0.2f))
                continue;
            auto [r, g, b] = target.Rgb(px, py);
            bool drawnRed = r > 200 && g < 60 && b < 60;
            wrong += drawnRed != in;
        }
    return wrong;
}

}  // namespace

// A red flag sprite at the origin, seen whole by the view camera.
class TurnedSpriteDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        engine_test::MakeViewCamera(Color(0, 0, 1, 1));
        flag = GameObject::Create("flag")->AddComponent<SpriteRenderer>();
        flag->sprite = MakeShapeSprite(kFlag, 10, "flag");
        flag->color = Color::red;
        world.Step(0.02f);
    }

    World world;
    SpriteRenderer* flag = nullptr;
    engine_test::Offscreen target{200, 100};
};

TEST_F(TurnedSpriteDrawing, AShapeSpriteTurnedAboutItsPivotCoversTheTurnedShape) {
    for (float degrees : {0.0f, -45.0f, 90.0f, -90.0f, 180.0f, 270.0f, 30.0f}) {
        Quaternion turn = Quaternion::Euler(0, 0, degrees);
        flag->transform()->SetRotation(turn);
        host::SceneRenderer(target.renderer()).Draw();
        EXPECT_EQ(WronglyDrawnPixels(target, turn), 0) << "turned by " << degrees;
    }
}

TEST_F(TurnedSpriteDrawing, AFlippedShapeSpriteIsMirroredAroundItsPivot) {
    struct Case {
        bool flipX, flipY;
        float degrees;
    };
    const Case cases[] = {{true, false, 0}, {false, true, 0}, {true, true, 0}, {true, false, -90}, {false, true, 30}};
    for (Case c : cases) {
        flag->flipX = c.flipX;
        flag->flipY = c.flipY;
        Quaternion turn = Quaternion::Euler(0, 0, c.degrees);
        flag->transform()->SetRotation(turn);
        host::SceneRenderer(target.renderer()).Draw();
        Vector2 mirror(c.flipX ? -1.0f : 1.0f, c.flipY ? -1.0f : 1.0f);
        EXPECT_EQ(WronglyDrawnPixels(target, turn, mirror), 0)
            << "flipX " << c.flipX << ", flipY " << c.flipY << ", turned by " << c.degrees;
    }
}
