/*
 * Checks that touches find their way onto canvases standing in the 3D world, where a screen point
 * has to be turned into a ray and met with a tilted plane. The tests go the other way round to
 * make their input: they pick a point on an element, project it through the camera and touch the
 * screen there. Hits, clicks and drags must then lead back to the chosen point. The screen-space
 * canvas of the base fixture stays empty until one test covers it.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic_raycast.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// A perspective camera at z = -10 looking along +z at a 4x4-unit world-space canvas (400 canvas units at a
// scale of 0.01), turned 40 degrees about y and pushed 2 units back, so the perspective shows.
class WorldSpaceCanvasTest : public test::UITest {
protected:
    WorldSpaceCanvasTest() {
        auto* cameraObject = GameObject::Create("camera");
        // The tag makes this the main camera, which a canvas without a camera of its own falls
        // back on.
        cameraObject->tag = "MainCamera";
        cameraObject->transform()->SetPosition(Vector3(0, 0, -10));
        camera = cameraObject->AddComponent<Camera>();
        map = MakeWorldCanvas("map", Vector3(0, 0, 2), 40);
        map->worldCamera = camera;
        // Sits in the corner of the canvas, away from the axis it turns about, so the tilt and the
        // perspective both shift where it appears.
        auto* image = Add("level", map->transform(), Rect(300, 300, 100, 100));
        level = image->gameObject()->AddComponent<Button>();
        level->onClick.AddListener([this] { ++clicks; });
        Step();
    }

    // Leaves the camera unset, so the caller decides between a given camera and the main one.
    Canvas* MakeWorldCanvas(const char* name, Vector3 position, float yaw) {
        auto* c = GameObject::Create(name)->AddComponent<Canvas>();
        c->renderMode = RenderMode::WorldSpace;
        RectTransform* rt = c->rectTransform();
        rt->SetSizeDelta(Vector2(400, 400));
        rt->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
        rt->SetPosition(position);
        rt->SetEulerAngles(Vector3(0, yaw, 0));
        return c;
    }

    // Where a point of the level button's rect, given as fractions of it, shows on the screen.
    Vector2 OnScreen(Vector2 fraction) const {
        auto* rt = static_cast<RectTransform*>(level->transform());
        Rect r = rt->rect();
        Vector3 local(r.xMin() + fraction.x * r.width, r.yMin() + fraction.y * r.height, 0);
        // Projection also yields a depth, which the conversion to Vector2 drops.
        return Vector2(camera->WorldToScreenPoint(rt->TransformPoint(local)));
    }

    Camera* camera = nullptr;
    Canvas* map = nullptr;
    Button* level = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(WorldSpaceCanvasTest, PointsAreHitTestedThroughThePerspectiveCamera) {
    struct Case {
        Vector2 fraction;
        bool inside;
    };
    // The button is 100 units wide, so 0.03 and 1.03 lie 3 units inside and outside an edge. A
    // margin this narrow would show a projection that was slightly off.
    const Case cases[] = {{{0.5f, 0.5f}, true},   {{0.03f, 0.03f}, true}, {{0.97f, 0.97f}, true},
                          {{-0.03f, 0.5f}, false}, {{1.03f, 0.5f}, false}, {{0.5f, 1.03f}, false}};
    for (const Case& c : cases) {
        auto hits = RaycastGraphics(OnScreen(c.fraction));
        // The level button is the only graphic here, so a miss returns an empty list, and front()
        // may not be called on it.
        bool hitLevel = !hits.empty() && hits.front().gameObject.Get() == level->gameObject();
        EXPECT_EQ(hitLevel, c.inside) << c.fraction.x << ", " << c.fraction.y;
    }

    auto hits = RaycastGraphics(OnScreen({0.5f, 0.5f}));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().camera.Get(), camera);
    // The button's pivot is its lower-left corner, so its centre is at (50, 50) in its own units.
    Vector3 expected = level->transform()->TransformPoint(Vector3(50, 50, 0));
    EXPECT_NEAR(Vector3::Distance(hits.front().worldPosition, expected), 0, 1e-3f);
    // The tolerance makes room for the stretch between the camera's position and its near plane,
    // which the hit distance leaves out.
    EXPECT_NEAR(hits.front().distance, Vector3::Distance(camera->transform()->position(), expected), 0.35f)
        << "measured from the near plane along the ray";
}

TEST_F(WorldSpaceCanvasTest, TapOnAWorldSpaceButtonClicksIt) {
    Tap(OnScreen({0.5f, 0.5f}));
    EXPECT_EQ(clicks, 1);
    // 20 units past the right edge, so the count stays at 1.
    Tap(OnScreen({1.2f, 0.5f}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WorldSpaceCanvasTest, NearerCanvasIsOnTopAndOneBehindTheCameraIsNeverHit) {
    // Worked out before the other canvases exist; the same screen point is then used for every
    // raycast.
    Vector2 at = OnScreen({0.5f, 0.5f});
    Canvas* nearer = MakeWorldCanvas("nearer", Vector3(0, 0, -5), 0);  // no camera set: the main one
    Add("cover", nearer->transform(), Rect(0, 0, 400, 400));
    // The camera stands at z = -10 and looks along +z, so a canvas at -20 lies behind it.
    // Extending the ray backwards would wrongly count it as a third hit.
    Canvas* behind = MakeWorldCanvas("behind", Vector3(0, 0, -20), 0);
    Add("unseen", behind->transform(), Rect(0, 0, 400, 400));
    Step();

    auto hits = RaycastGraphics(at);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name, "cover");
    EXPECT_EQ(hits[1].gameObject->name, "level");

    // Covers the whole screen and is hit without a frame in between.
    Add("overlay", canvas->transform(), Rect(0, 0, 800, 600));
    EXPECT_EQ(RaycastGraphics(at).front().gameObject->name, "overlay") << "screen space is over world space";
}

TEST_F(WorldSpaceCanvasTest, DragOnAWorldSpaceScrollViewFollowsTheFingerOnTheTurnedPlane) {
    auto* view = Add("view", map->transform(), Rect(0, 0, 400, 400));
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->inertia = false;
    // Reaches 300 units past the view on all four sides, so a drag of 60 by 30 stays clear of the
    // edges and isn't damped. It has no graphic of its own; the touch lands on the view's.
    auto* content = Place("content", view->transform(), Rect(-300, -300, 1000, 1000));
    scroll->content = content;
    Step();

    // Takes a point in the view's own units. The view stays still while its content moves, so
    // these points remain valid during the drag.
    auto onScreen = [&](Vector2 local) {
        return Vector2(camera->WorldToScreenPoint(view->transform()->TransformPoint(Vector3(local.x, local.y, 0))));
    };
    Vector2 start = content->anchoredPosition();
    input.Press(0, onScreen({100, 100}));
    Step();
    input.Move(0, onScreen({130, 120}));
    Step();
    input.Move(0, onScreen({160, 130}));
    Step();
    input.Release(0);
    Step();
    Vector2 moved = content->anchoredPosition() - start;
    // From (100, 100) to (160, 130) is 60 by 30 in canvas units, although the pixel distances
    // differ because the plane is turned. The tolerance allows for rounding on the way to the
    // screen and back.
    EXPECT_NEAR(moved.x, 60, 0.05f);
    EXPECT_NEAR(moved.y, 30, 0.05f);
}
