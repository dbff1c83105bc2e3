/*
 * Checks how rectangles are placed from anchors, pivot, size and anchored position, and how a
 * screen canvas scales itself to cover the screen. Elements are built under a canvas or a plain
 * parent, and their local rectangles, positions or world corners are compared with values worked
 * out by hand. Stepping the world, or calling FitToScreen directly, makes the canvas take up a
 * changed screen size; changes to an element itself show at once. The screen size is static state
 * shared between tests, so it is put back after each one.
 */
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"

using namespace engine;

namespace {

class RectTransformTest : public ::testing::Test {
protected:
    // Screen outlives the fixture, so a size left behind would change the layout in whatever test
    // runs next.
    void TearDown() override {
        Screen::width = 1280;
        Screen::height = 720;
    }

    // A null parent makes a root element. `position` is measured from the anchors to the pivot,
    // and `size` is added to the span between the anchors, so it may be negative for a stretched
    // element.
    RectTransform* Element(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                           Vector2 size, Vector2 position) {
        auto* rt = GameObject::Create(name)->AddComponent<RectTransform>();
        // Keeps local values rather than the world position, so the canvas's scale is not
        // cancelled out in the element.
        rt->SetParent(parent, false);
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    // Corner 0 is the bottom left and corner 2 the top right; together they fix a rectangle that
    // is not turned. Under a screen canvas, world units are pixels.
    static void ExpectScreenRect(const RectTransform* rt, Rect expected) {
        auto corners = rt->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, expected.xMin(), 1e-3f) << rt->gameObject()->name;
        EXPECT_NEAR(corners[0].y, expected.yMin(), 1e-3f) << rt->gameObject()->name;
        EXPECT_NEAR(corners[2].x, expected.xMax(), 1e-3f) << rt->gameObject()->name;
        EXPECT_NEAR(corners[2].y, expected.yMax(), 1e-3f) << rt->gameObject()->name;
    }

    World world;
};

}  // namespace

// Reference 800x600 scaled with the width. Rects computed by hand from the layout rules.
TEST_F(RectTransformTest, AnchoredLayoutFollowsTheScreenSize) {
    Screen::width = 1600;
    Screen::height = 1200;
    auto* canvas = GameObject::Create("canvas")->AddComponent<Canvas>();
    canvas->referenceResolution = Vector2(800, 600);
    Transform* root = canvas->transform();
    // Pinned to the top right. The canvas is 800x600 units, so the corner sits at (800 - 10, 600 -
    // 20) = (790, 580), and the 100x50 box starts at (690, 530). Times the scale of 2 that gives
    // 1380, 1060 to 1580, 1160.
    auto* corner = Element("corner", root, Vector2(1, 1), Vector2(1, 1), Vector2(1, 1), Vector2(100, 50),
                           Vector2(-10, -20));
    // Stretched over the lower half: the anchors span 800x300, and the size of -20 leaves 780x280,
    // a margin of 10 on each side.
    auto* bottomHalf = Element("bottomHalf", root, Vector2(0, 0), Vector2(1, 0.5f), Vector2(0.5f, 0.5f),
                               Vector2(-20, -20), Vector2::zero);
    // Hangs from the top left of bottomHalf, (10, 290) in canvas units, so its own top left is at
    // (15, 285) and its 50x50 box reaches down to y 235.
    auto* badge = Element("badge", bottomHalf, Vector2(0, 1), Vector2(0, 1), Vector2(0, 1), Vector2(50, 50),
                          Vector2(5, -5));
    world.Step(0.02f);

    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    ExpectScreenRect(corner, Rect::MinMaxRect(1380, 1060, 1580, 1160));
    ExpectScreenRect(bottomHalf, Rect::MinMaxRect(20, 20, 1580, 580));
    ExpectScreenRect(badge, Rect::MinMaxRect(30, 470, 130, 570));
    // rect() is in the element's own units, measured from its pivot and not scaled: half of
    // 780x280 lies on either side.
    EXPECT_EQ(bottomHalf->rect(), Rect(-390, -140, 780, 280));

    // The scale is now 1000 / 800 = 1.25, which makes the canvas 800x400 units. The corner's top
    // right moves to (790, 380), or (987.5, 475) in pixels.
    Screen::width = 1000;
    Screen::height = 500;
    world.Step(0.02f);

    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.25f);
    EXPECT_EQ(canvas->rectTransform()->rect(), Rect(-400, -200, 800, 400));
    ExpectScreenRect(corner, Rect::MinMaxRect(862.5f, 412.5f, 987.5f, 475));
    ExpectScreenRect(bottomHalf, Rect::MinMaxRect(12.5f, 12.5f, 987.5f, 237.5f));
    ExpectScreenRect(badge, Rect::MinMaxRect(18.75f, 168.75f, 81.25f, 231.25f));
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -20)) << "a parent resize keeps anchored positions";
    EXPECT_EQ(badge->anchoredPosition(), Vector2(5, -5));
}

// The width ratio is 1000 / 800 = 1.25 and the height ratio 500 / 600 = 0.833. Halfway, a
// logarithmic blend gives the square root of their product, about 1.021, where a plain average
// would give 1.042. A reference of zero size falls back to a scale of 1.
TEST_F(RectTransformTest, ScaleFactorBlendsWidthAndHeightLogarithmically) {
    struct Case {
        Vector2 reference;
        float match;
        int width, height;
        float scale;
    };
    const Case cases[] = {
        {{800, 600}, 0, 1000, 500, 1.25f},
        {{800, 600}, 1, 1000, 500, 500.0f / 600},
        {{800, 600}, 0.5f, 1000, 500, std::sqrt(1.25f * 500 / 600)},
        {{800, 600}, 0.5f, 1600, 1200, 2},
        {{0, 0}, 0.5f, 1000, 500, 1},
    };
    auto* canvas = GameObject::Create("canvas")->AddComponent<Canvas>();
    for (const Case& c : cases) {
        canvas->referenceResolution = c.reference;
        canvas->matchWidthOrHeight = c.match;
        Screen::width = c.width;
        Screen::height = c.height;
        // Fits the canvas directly, so no frame has to run between cases.
        canvas->FitToScreen();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << c.width << "x" << c.height << " match " << c.match;
        EXPECT_EQ(canvas->rectTransform()->rect().size(), Vector2(c.width / c.scale, c.height / c.scale));
        // The canvas is centred on the screen, at (500, 250) for 1000x500.
        EXPECT_EQ(canvas->transform()->position(), Vector3(c.width / 2.0f, c.height / 2.0f, 0));
    }
}

TEST_F(RectTransformTest, MovingThroughTheTransformMovesTheAnchoredPosition) {
    auto* parent = Element("parent", nullptr, Vector2::zero, Vector2::zero, Vector2::zero, Vector2(200, 100),
                           Vector2::zero);
    auto* child = Element("child", parent, Vector2(1, 1), Vector2(1, 1), Vector2(0.5f, 0.5f), Vector2(10, 10),
                          Vector2(-5, -5));
    // The anchor is the parent's top right, (200, 100), and the offset of -5 on both axes gives
    // (195, 95).
    EXPECT_EQ(child->localPosition(), Vector3(195, 95, 0));

    child->SetPosition(Vector3(150, 50, 3));
    // The parent is at the origin and unscaled, so the offset is (150 - 200, 50 - 100).
    EXPECT_EQ(child->anchoredPosition(), Vector2(-50, -50));
    EXPECT_FLOAT_EQ(child->localPosition().z, 3) << "z is the transform's own";

    parent->SetLocalScale(Vector3(2, 2, 1));
    EXPECT_EQ(child->anchoredPosition(), Vector2(-50, -50)) << "a parent's move changes no anchored position";

    auto* other = Element("other", nullptr, Vector2::zero, Vector2::zero, Vector2::zero, Vector2(50, 50),
                          Vector2(1000, 0));
    Vector3 world = child->position();
    child->SetParent(other);
    EXPECT_EQ(child->position(), world);
    // Reparenting that keeps the world position has to rewrite the anchored position: the anchor
    // is now the top right of a 50x50 parent, so it differs from the local position by (50, 50).
    EXPECT_EQ(child->anchoredPosition(), Vector2(child->localPosition()) - Vector2(50, 50));

    Vector2 kept = child->anchoredPosition();
    child->SetParent(parent, false);
    EXPECT_EQ(child->anchoredPosition(), kept) << "moved keeping its local position, it keeps its anchored position";
    EXPECT_EQ(Vector2(child->localPosition()), kept + Vector2(200, 100)) << "and is placed in the new parent";
}

TEST_F(RectTransformTest, PivotAndAnchorChangesKeepTheAnchoredPositionAndMoveTheRect) {
    auto* parent = Element("parent", nullptr, Vector2::zero, Vector2::zero, Vector2(0.5f, 0.5f), Vector2(200, 100),
                           Vector2::zero);
    auto* child = Element("child", parent, Vector2(0, 0), Vector2(1, 1), Vector2(0.5f, 0.5f), Vector2::zero,
                          Vector2(10, 0));
    EXPECT_EQ(child->rect(), Rect(-100, -50, 200, 100)) << "stretched to the parent";
    parent->SetPivot(Vector2(0, 0));
    EXPECT_EQ(child->anchoredPosition(), Vector2(10, 0));
    // With its pivot at the corner, the parent's rectangle runs from (0, 0) to (200, 100). The
    // child's reference point is the middle of that, (100, 50), and adding the offset (10, 0)
    // gives (110, 50).
    EXPECT_EQ(child->localPosition(), Vector3(110, 50, 0));
    child->SetPivot(Vector2(0, 0));
    EXPECT_EQ(child->rect(), Rect(0, 0, 200, 100));
    // With the child's pivot at its own corner, the reference point is the parent's corner (0, 0),
    // which leaves just the offset.
    EXPECT_EQ(child->localPosition(), Vector3(10, 0, 0));
    child->SetAnchorMax(Vector2(0.5f, 1));
    // The anchors now span half the parent's width, 0.5 * 200 = 100, and its full height.
    EXPECT_EQ(child->rect().size(), Vector2(100, 100));
}

TEST_F(RectTransformTest, ScreenCanvasCoversTheScreenUnderAMovedAndScaledParent) {
    Screen::width = 800;
    Screen::height = 600;
    auto* holder = GameObject::Create("level");
    // The parent's offset, turn and scale would all show in the canvas if its own transform did
    // not cancel them.
    holder->transform()->SetPosition(Vector3(100, 50, 7));
    holder->transform()->SetLocalScale(Vector3(2, 2, 2));
    holder->transform()->SetEulerAngles(Vector3(0, 0, 30));
    auto* canvas = GameObject::Create("hud")->AddComponent<Canvas>();
    canvas->transform()->SetParent(holder->transform());
    canvas->referenceResolution = Vector2(400, 300);
    world.Step(0.02f);
    // Created after the step: its corners follow from the canvas, which is already fitted, without
    // another frame.
    auto* full = Element("full", canvas->transform(), Vector2::zero, Vector2::one, Vector2(0.5f, 0.5f), Vector2::zero,
                         Vector2::zero);
    ExpectScreenRect(full, Rect(0, 0, 800, 600));
}

TEST_F(RectTransformTest, SettledScreenCanvasRefitsAfterAnythingItReadsChanges) {
    struct Case {
        const char* change;
        // A plain function pointer, so the lambdas below can't capture; what they change is passed
        // in or static.
        void (*apply)(Canvas*, Transform* holder, Transform* otherHolder);
    };
    const Case cases[] = {
        {"screen resized", [](Canvas*, Transform*, Transform*) { Screen::width = 1200; }},
        {"reference resolution", [](Canvas* c, Transform*, Transform*) { c->referenceResolution = Vector2(800, 300); }},
        {"width-height match", [](Canvas* c, Transform*, Transform*) { c->matchWidthOrHeight = 1; }},
        {"canvas moved", [](Canvas* c, Transform*, Transform*) { c->transform()->SetPosition(Vector3(5, 6, 0)); }},
        {"canvas turned", [](Canvas* c, Transform*, Transform*) { c->transform()->SetEulerAngles(Vector3(0, 0, 10)); }},
        {"canvas resized", [](Canvas* c, Transform*, Transform*) { c->rectTransform()->SetSizeDelta(Vector2(10, 10)); }},
        {"canvas pivot", [](Canvas* c, Transform*, Transform*) { c->rectTransform()->SetPivot(Vector2(0, 1)); }},
        {"parent scaled", [](Canvas*, Transform* h, Transform*) { h->SetLocalScale(Vector3(3, 3, 3)); }},
        {"parent moved", [](Canvas*, Transform* h, Transform*) { h->SetPosition(Vector3(-40, 9, 1)); }},
        {"reparented", [](Canvas* c, Transform*, Transform* other) { c->transform()->SetParent(other, false); }},
    };
    for (const Case& c : cases) {
        // Set again for each case, since the first one leaves a changed screen width behind.
        Screen::width = 1000;
        Screen::height = 600;
        auto* holder = GameObject::Create("level")->transform();
        holder->SetLocalScale(Vector3(2, 2, 2));
        auto* otherHolder = GameObject::Create("other")->transform();
        otherHolder->SetPosition(Vector3(70, 20, 0));
        otherHolder->SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
        auto* canvas = GameObject::Create("hud")->AddComponent<Canvas>();
        canvas->transform()->SetParent(holder);
        canvas->referenceResolution = Vector2(400, 300);
        auto* full = Element("full", canvas->transform(), Vector2::zero, Vector2::one, Vector2(0.5f, 0.5f),
                             Vector2::zero, Vector2::zero);
        world.Step(0.02f);
        // The second step runs with nothing changed, so the canvas has settled before the change;
        // the single step after it must then notice the change.
        world.Step(0.02f);
        c.apply(canvas, holder, otherHolder);
        world.Step(0.02f);
        SCOPED_TRACE(c.change);
        ExpectScreenRect(full, Rect(0, 0, float(Screen::width), float(Screen::height)));
        // Besides covering the screen, the canvas must end with a world scale equal to its scale
        // factor, whatever its parent's scale: 1000 / 400 = 2.5 in the cases that leave the
        // screen, reference and match alone.
        EXPECT_NEAR(canvas->transform()->lossyScale().x, canvas->scaleFactor(), 1e-5f);
        // The canvas goes first: destroying the parent it hangs under would take it along, and the
        // pointer would dangle. Immediate destruction keeps one case's objects out of the next.
        Object::DestroyImmediate(canvas->gameObject());
        Object::DestroyImmediate(holder->gameObject());
        Object::DestroyImmediate(otherHolder->gameObject());
    }
}
