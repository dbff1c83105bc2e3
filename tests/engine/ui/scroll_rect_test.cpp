/*
 * Drives a scroll view with scripted touches, one frame per touch position, and compares the
 * content's anchored position with worked-out offsets. The content hangs from the top centre of
 * the view, so y is 0 with the top edges together and 600 - 200 = 400 with the bottom edges
 * together, while x runs from -200 to 200. Tests that expect an exact offset after a drag switch
 * inertia off first, since a glide after release would add to it.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// A 200x200 view at (100, 100) over a 600x600 content whose top edge starts at the view's top, centred across.
class ScrollRectTest : public test::UITest {
protected:
    ScrollRectTest() {
        auto* viewGraphic = Add("view", canvas->transform(), Rect(100, 100, 200, 200));
        scroll = viewGraphic->gameObject()->AddComponent<ScrollRect>();
        auto* contentRect = GameObject::Create("content")->AddComponent<RectTransform>();
        contentRect->SetParent(viewGraphic->transform(), false);
        // Anchor and pivot both sit at the top centre, so the anchored position is simply how far
        // the content has been dragged from its starting place.
        contentRect->SetAnchorMin(Vector2(0.5f, 1));
        contentRect->SetAnchorMax(Vector2(0.5f, 1));
        contentRect->SetPivot(Vector2(0.5f, 1));
        contentRect->SetSizeDelta(Vector2(600, 600));
        contentRect->SetAnchoredPosition(Vector2::zero);
        contentRect->gameObject()->AddComponent<Graphic>();
        scroll->content = contentRect;
        content = contentRect;
        Step();
    }

    // Presses at the first point, moves through the others and releases at the last, with a frame
    // after each so that every position is seen. The path must hold at least one point, as the
    // first is read unchecked.
    void Drag(std::initializer_list<Vector2> path) {
        auto at = path.begin();
        input.Press(0, *at);
        Step();
        for (++at; at != path.end(); ++at) {
            input.Move(0, *at);
            Step();
        }
        input.Release(0);
        Step();
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

}  // namespace

TEST_F(ScrollRectTest, DragMovesTheContentOnlyOnTheEnabledAxes) {
    struct Case {
        bool horizontal, vertical;
        Vector2 moved;
    };
    const Case cases[] = {
        {true, true, {60, 70}}, {false, true, {0, 70}}, {true, false, {60, 0}}, {false, false, {0, 0}}};
    // Without a glide the content rests exactly where the finger left it.
    scroll->inertia = false;
    for (const Case& c : cases) {
        // Drags add up, so each case starts again from zero.
        content->SetAnchoredPosition(Vector2::zero);
        scroll->horizontal = c.horizontal;
        scroll->vertical = c.vertical;
        // The whole way from the press counts: 260 - 200 = 60 across and 270 - 200 = 70 up.
        Drag({{200, 200}, {220, 230}, {260, 270}});
        EXPECT_EQ(content->anchoredPosition(), c.moved) << c.horizontal << c.vertical;
    }
}

TEST_F(ScrollRectTest, DragOverAButtonInTheContentScrollsInsteadOfClicking) {
    // The content's lower-left corner is at (-100, -300) on the screen, which puts the button at
    // (150, 150) to (250, 250), right under the press.
    auto* item = Add("item", content, Rect(250, 450, 100, 100))->gameObject()->AddComponent<Button>();
    int clicks = 0;
    item->onClick.AddListener([&] { ++clicks; });
    scroll->inertia = false;
    Drag({{200, 200}, {200, 240}, {200, 260}});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 60));
    // The button moved up by 60 with the content, so its centre is now at (200, 260) and a plain
    // tap still clicks it.
    Tap({200, 260});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, ElasticViewStretchesPastTheEdgeAndSpringsBack) {
    scroll->inertia = false;
    Drag({{200, 200}, {200, 150}, {200, 100}});  // pulls the top edge 100 below the view's
    float stretched = content->anchoredPosition().y;
    EXPECT_LT(stretched, 0);
    EXPECT_GT(stretched, -100) << "the pull is damped";
    world.Run(100, 0.02f);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

TEST_F(ScrollRectTest, ClampedViewStopsAtTheEdge) {
    scroll->movementType = MovementType::Clamped;
    scroll->inertia = false;
    Drag({{200, 200}, {200, 150}, {200, 100}});
    EXPECT_EQ(content->anchoredPosition(), Vector2::zero);
    // The finger goes 500 up, past the top of the screen, but the content has only 400 to give.
    Drag({{200, 100}, {200, 300}, {200, 700}});
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 400)) << "bottom edge at the view's bottom";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5f);
}

TEST_F(ScrollRectTest, InertiaGlidesOnAfterReleaseAndSlowsDown) {
    scroll->horizontal = false;
    // The content follows the finger 60 up, which leaves most of the 400 range free, so the glide
    // isn't cut short by the edge.
    Drag({{200, 150}, {200, 170}, {200, 190}, {200, 210}});
    float released = content->anchoredPosition().y;
    EXPECT_GT(scroll->velocity().y, 0);
    Step();
    float firstGlide = content->anchoredPosition().y - released;
    EXPECT_GT(firstGlide, 0);
    world.Run(10, 0.02f);
    float before = content->anchoredPosition().y;
    Step();
    // One frame's glide now has to be shorter than the first one after the release.
    EXPECT_LT(content->anchoredPosition().y - before, firstGlide);
}

TEST_F(ScrollRectTest, NormalizedPositionRunsFromTheLowEdgeToTheHighEdge) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-5f) << "top edges together";
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-5f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 400));
    // Both axes count from the low edge: x = (0.5 - 0) * 400 = 200 brings the left edges together,
    // and y = (1 - 0.25) * 400 = 300.
    scroll->SetNormalizedPosition(Vector2(0, 0.25f));
    EXPECT_EQ(content->anchoredPosition(), Vector2(200, 300));
}
