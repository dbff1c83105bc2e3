/*
 * Checks which interface element a point hits and which handler then receives the pointer events.
 * Each test lays out rectangles on a canvas and steps once so the layout is in place, then either
 * raycasts directly or scripts touches and mouse moves with a step between them. Results are read
 * from recorders that log "object.Event", from button click counters and from button tints.
 * TakeLog is called between the phases of a test, so each expected list covers the events since
 * the previous call.
 */
#include <gtest/gtest.h>

#include "engine/core/registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic_raycast.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using test::PointerRecorder;

namespace {

class RefuseEverywhere : public Behaviour, public ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(Vector2, Camera*) override { return false; }
};

// Refuses the left half of its own rectangle.
class RefuseLeftHalf : public Behaviour, public ICanvasRaycastFilter {
public:
    // Compares with the midpoint of the bottom-left and top-right corners: for a rectangle from x
    // 500 to 600 the limit is 550, so 520 is refused and 580 accepted.
    bool IsRaycastLocationValid(Vector2 p, Camera*) override {
        auto corners = static_cast<RectTransform*>(transform())->GetWorldCorners();
        return p.x >= (corners[0].x + corners[2].x) / 2;
    }
};

class EventSystemTest : public test::UITest {
protected:
    // The name of the topmost hit, or an empty string where nothing is hit.
    std::string TopAt(Vector2 p) {
        auto hits = RaycastGraphics(p);
        return hits.empty() ? "" : hits.front().gameObject->name;
    }
    std::vector<std::string> AllAt(Vector2 p) {
        std::vector<std::string> names;
        for (auto& hit : RaycastGraphics(p)) names.push_back(hit.gameObject->name);
        return names;
    }
};

}  // namespace

TEST_F(EventSystemTest, HitsComeTopmostFirstBySortingOrderThenDrawingOrder) {
    auto* back = Add("back", canvas->transform(), Rect(0, 0, 400, 400));
    // Placed relative to its parent, which starts at the origin, so it covers 100 to 200 on both
    // axes.
    Add("front", back->transform(), Rect(100, 100, 100, 100));
    Add("later", canvas->transform(), Rect(150, 150, 100, 100));
    Canvas* above = MakeCanvas("above", 5);
    Add("popup", above->transform(), Rect(180, 180, 50, 50));
    Canvas* below = MakeCanvas("below", -1);
    Add("underlay", below->transform(), Rect(0, 0, 800, 600));
    Step();

    // The canvas with order 5 comes first and the one with order -1 last. Within the middle
    // canvas, "later" is a later sibling than "back", so it lies above back's child "front" too.
    EXPECT_EQ(AllAt({190, 190}), (std::vector<std::string>{"popup", "later", "front", "back", "underlay"}));
    EXPECT_EQ(AllAt({120, 120}), (std::vector<std::string>{"front", "back", "underlay"}));
    EXPECT_EQ(AllAt({500, 500}), (std::vector<std::string>{"underlay"}));
    // Left edges belong to a rectangle and right edges do not, so neighbours that share an edge
    // never both take a point.
    EXPECT_EQ(TopAt({399.5f, 10}), "back");
    EXPECT_EQ(TopAt({400, 10}), "underlay") << "the right edge is outside";
}

TEST_F(EventSystemTest, HitsSkipNonTargetsInactiveObjectsSwitchedOffPartsAndFilteredPoints) {
    Add("back", canvas->transform(), Rect(0, 0, 800, 600));
    auto* noTarget = Add("noTarget", canvas->transform(), Rect(0, 0, 100, 100));
    auto* inactive = Add("inactive", canvas->transform(), Rect(100, 0, 100, 100));
    auto* switchedOff = Add("switchedOff", canvas->transform(), Rect(200, 0, 100, 100));
    // The filter goes on this parent while the graphic is on its child, which shows that a filter
    // also refuses hits for what is below it.
    auto* filteredParent = Place("filteredParent", canvas->transform(), Rect(300, 0, 200, 100));
    Add("filteredChild", filteredParent, Rect(0, 0, 200, 100));
    auto* halfFiltered = Add("halfFiltered", canvas->transform(), Rect(500, 0, 100, 100));
    auto* offFilter = Add("offFilter", canvas->transform(), Rect(600, 0, 100, 100));
    auto* nested = Place("nested", canvas->transform(), Rect(700, 0, 100, 100));
    Add("inNested", nested, Rect(0, 0, 100, 100));

    noTarget->raycastTarget = false;
    inactive->gameObject()->SetActive(false);
    switchedOff->SetEnabled(false);
    filteredParent->gameObject()->AddComponent<RefuseEverywhere>();
    halfFiltered->gameObject()->AddComponent<RefuseLeftHalf>();
    // A switched-off filter has no say, so this graphic is still hit at x 650.
    offFilter->gameObject()->AddComponent<RefuseEverywhere>()->SetEnabled(false);
    // A switched-off nested canvas takes the graphics under it out of the hits, so x 750 falls
    // through to "back".
    nested->gameObject()->AddComponent<Canvas>()->SetEnabled(false);
    Step();

    struct Case {
        Vector2 at;
        const char* top;
    };
    // One point per 100-unit column, except that the half-filtered column is tried on both sides
    // of its middle and the filtered parent spans two columns. "back" covers everything, so it is
    // the answer wherever the element in front is skipped.
    const Case cases[] = {
        {{50, 50}, "back"},   {{150, 50}, "back"},          {{250, 50}, "back"},
        {{350, 50}, "back"},  {{520, 50}, "back"},          {{580, 50}, "halfFiltered"},
        {{650, 50}, "offFilter"}, {{750, 50}, "back"},
    };
    for (const Case& c : cases) EXPECT_EQ(TopAt(c.at), c.top) << c.at.x;
}

TEST_F(EventSystemTest, PressReleaseAndClickGoToTheHandlerAboveTheHitGraphic) {
    auto* button = Add("button", canvas->transform(), Rect(100, 100, 200, 100));
    button->gameObject()->AddComponent<PointerRecorder>();
    Add("label", button->transform(), Rect(10, 10, 50, 50));  // a child graphic takes the hit
    Step();

    // The point lies on the label, which covers 110 to 160, yet the events are logged by the
    // button, the nearest object above it with a handler.
    Tap({120, 120});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"button.Enter", "button.Down", "button.Up", "button.Click",
                                                   "button.Exit"}));

    input.Press(0, {120, 120});
    Step();
    input.Move(0, {500, 500});
    Step();
    input.Release(0);
    Step();
    // The pressed object keeps the pointer after it has left: drag events, Up and EndDrag still
    // reach the button at (500, 500). Exit comes before BeginDrag in the same frame.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"button.Enter", "button.Down", "button.Exit", "button.BeginDrag",
                                                   "button.Drag", "button.Up", "button.EndDrag"}))
        << "released elsewhere: no click";

    // A press that began off the button gives it no Down, and so no Up or Click either. It sees
    // the finger enter, and leave when the touch ends.
    input.Press(0, {500, 500});
    Step();
    input.Move(0, {150, 150});
    Step();
    input.Release(0);
    Step();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"button.Enter", "button.Exit"})) << "pressed elsewhere";
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhileInteractableAndStillTakesTheTouch) {
    // Covers the whole screen behind the other button, so a tap that the front button let through
    // would be counted here.
    auto* behind = Add("behind", canvas->transform(), Rect(0, 0, 800, 600))->gameObject()->AddComponent<Button>();
    auto* image = Add("button", canvas->transform(), Rect(100, 100, 200, 100));
    auto* button = image->gameObject()->AddComponent<Button>();
    int clicks = 0, behindClicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    behind->onClick.AddListener([&] { ++behindClicks; });
    Step();

    // No target graphic was assigned; the button found the image on its own object.
    EXPECT_EQ(button->targetGraphic.Get(), image);
    input.Press(0, {150, 150});
    Step();
    EXPECT_EQ(image->tint, button->colors.pressedColor);
    input.Release(0);
    Step();
    EXPECT_EQ(image->tint, button->colors.normalColor);
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    // The tint changes inside the call, with no step in between.
    EXPECT_EQ(image->tint, button->colors.disabledColor);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behindClicks, 0) << "a button that does not answer still covers what is behind it";
    EXPECT_EQ(image->color, Color::white) << "the tint leaves the colour game code sets";

    button->SetInteractable(true);
    Tap({150, 150});
    EXPECT_EQ(clicks, 2);
    Tap({500, 500});
    EXPECT_EQ(behindClicks, 1);
}

TEST_F(EventSystemTest, TouchOverTheInterfaceIsKnownForTheFrameItEndsToo) {
    Add("panel", canvas->transform(), Rect(0, 0, 200, 200));
    Step();

    input.Press(4, {50, 50});
    // Two fingers with ids that are neither 0 nor consecutive, one on the panel and one off it, so
    // answers must be kept per id.
    input.Press(7, {600, 400});
    Step();
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject(4));
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject(7));
    // Without an id the answer is true as soon as one pointer is over the interface, here touch 4.
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject());
    EXPECT_EQ(EventSystem::current(), eventSystem);

    input.Release(4);
    input.Release(7);
    Step();
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject(4)) << "the ended touch still answers in its last frame";
    // One more step after the release drops the ended touches, and their ids answer false from
    // then on.
    Step();
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject(4));
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());

    input.MoveMouse({100, 100});
    input.MouseDown();
    Step();
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject(kMousePointerId));
}

TEST_F(EventSystemTest, MouseClicksLikeAFinger) {
    auto* button = Add("button", canvas->transform(), Rect(100, 100, 200, 100))->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    input.MoveMouse({150, 150});
    Step();
    input.MouseDown();
    Step();
    input.MouseUp();
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AFailingHandlerIsLoggedAndTheFrameGoesOn) {
    auto* button = Add("button", canvas->transform(), Rect(100, 100, 200, 100))->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([] { throw std::runtime_error("click failed"); });
    // The recorder sits on the same object as the failing button, so its Click and Exit notes show
    // that the exception stopped neither the other handler nor the rest of the event handling.
    button->gameObject()->AddComponent<PointerRecorder>();
    LogCapture log;
    Tap({150, 150});
    EXPECT_TRUE(log.Contains(LogType::Exception, "click failed"));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"button.Enter", "button.Down", "button.Up", "button.Click",
                                                   "button.Exit"}));
}

TEST_F(EventSystemTest, MovingPastTheThresholdHandsThePressToTheDragHandlerAbove) {
    auto* list = Add("list", canvas->transform(), Rect(0, 0, 400, 400));
    list->gameObject()->AddComponent<PointerRecorder>();
    // The button handles presses but not drags, so Down goes to it while a drag goes to the list
    // above. That is why the list logs no Down.
    auto* button = Add("item", list->transform(), Rect(50, 50, 100, 100))->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Step();

    input.Press(0, {100, 100});
    Step();
    // 5 units from the press is still a press, and so is the 8 used further down; the 20 reached
    // by the next move starts the drag.
    input.Move(0, {105, 100});
    Step();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"list.Enter"})) << "under the threshold, no drag yet";
    input.Move(0, {120, 100});
    Step();
    EXPECT_FALSE(button->IsPressed()) << "the press was let go when the drag began";
    input.Move(0, {130, 100});
    Step();
    input.Release(0);
    Step();
    // One Drag for the move to 120, in the same frame as BeginDrag, and one for the move to 130.
    // The release ends the drag and gives the button no click.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"list.BeginDrag", "list.Drag", "list.Drag", "list.EndDrag",
                                                   "list.Exit"}));
    EXPECT_EQ(clicks, 0);

    input.Press(0, {100, 100});
    Step();
    input.Move(0, {108, 100});
    Step();
    input.Release(0);
    Step();
    EXPECT_EQ(clicks, 1) << "a small slip still clicks";
}
