/*
 * Exercises ScrollCenter on a small hand-built scene: it slides a scroll view's content until a
 * button or point lies under a marker, and sets the map's zoom through the map object's z. The
 * fixture wires the map controller, the scroll view and the marker, and each test then calls the
 * centring methods directly, or lets a revealed path set them off. Stepping the world is what runs
 * Start and advances the easing, so most tests step once before centring. A probe counts the
 * MapMoved notifications, scripted touches stand in for the player's finger, and the captured log
 * shows which missing part was reported.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/front_end/map_controller.hpp"
#include "game/front_end/map_path_renderer.hpp"
#include "game/front_end/scroll_center.hpp"
#include "game/level_objects/poly_bezier.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using engine::GameObject;
using engine::LogType;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using game::MapController;
using game::ScrollCenter;
using Keys = game::NotificationsKeyProvider;
using namespace game_test;

namespace {

// A scroll view of 100 x 100 standing at (10, 5) with its larger content as a child and the centre marker at (4, 3) inside it; a
// level button on the content at (-6, 8); the map controller between z 0 and 10.
class ScrollCenterTest : public GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        inputSystem_ = engine::InstallInput(world, backend_);
        // The hub comes before the two manager calls below, because their results are dereferenced
        // straight away.
        MakeHub(world);
        game::GameManager::GetInputManager()->disabled = true;
        moved = MakeProbe("moved");
        game::GameManager::GetNotificationManager()->AddListener(Keys::MapMoved, moved->Listener());

        map = GameObject::Create("Map")->AddComponent<MapController>();
        map->maxZ = 10;
        map->mapObject = map->transform();

        GameObject* view = GameObject::Create("Scroll");
        view->AddComponent<RectTransform>()->SetPosition({10, 5, 0});
        auto* scrollRect = view->AddComponent<engine::ScrollRect>();
        content = GameObject::Create("Content")->AddComponent<RectTransform>();
        // With false the child keeps its local values under the new parent. The marker's local (4,
        // 3) in the view at (10, 5) therefore gives the world point (14, 8) that the tests
        // calculate with.
        content->SetParent(view->transform(), false);
        content->SetSizeDelta({1000, 1000});  // larger than the view, so the scroll view leaves it where it is put
        scrollRect->content = content;
        button = GameObject::Create("Button")->AddComponent<RectTransform>();
        button->SetParent(content, false);
        button->SetLocalPosition({-6, 8, 0});
        marker = GameObject::Create("Marker")->transform();
        marker->SetParent(view->transform(), false);
        marker->SetLocalPosition({4, 3, 0});

        // Just the marker and the map controller are wired here. The scroll rect and its content
        // are left for ScrollCenter to find on its own object, so the ScrollRect has to sit on the
        // same view.
        centre = view->AddComponent<ScrollCenter>();
        centre->centerMarker = marker;
        centre->mapController = map;
    }
    void TearDown() override {
        // The input system goes while backend_, which it was installed with, still exists.
        // Resetting Input then keeps a finger pressed in one test from reaching the next.
        world.RemoveSystem(inputSystem_);
        engine::Input::Reset();
        GameCoreFixture::TearDown();
    }

    float MapZ() const { return map->transform()->position().z; }

    engine::ScriptedInput backend_;
    int inputSystem_ = 0;
    Probe* moved = nullptr;
    MapController* map = nullptr;
    RectTransform* content = nullptr;
    RectTransform* button = nullptr;
    engine::Transform* marker = nullptr;
    ScrollCenter* centre = nullptr;
};

// None of the three fields is set by the fixture, so finding them filled after one step shows that
// Start looked them up.
TEST_F(ScrollCenterTest, StartFindsTheScrollRectsParts) {
    world.Step(0.1f);
    ASSERT_TRUE(centre->scrollRect);
    EXPECT_EQ(centre->scrollTransform, centre->transform());
    EXPECT_EQ(centre->content, content);
}

// The zoom step runs over the bounds, 0 at minZ to 1 at maxZ, and the z stays within them; zooming out first
// jumps to maxZ.
struct ZoomCase {
    float minZ, maxZ, zoom;
    bool zoomOut;
    // jumpZ is the z straight after the call and targetZ the z the zoom is heading for. They
    // differ when zoomOut is set: bounds 2 to 12 with zoom 0.2 jump to 12 and aim for 2 + 0.2 * 10
    // = 4.
    float jumpZ, targetZ;
};
const ZoomCase kZoomCases[] = {
    {0, 10, 0, false, 0, 0},       {0, 10, 0.5f, false, 5, 5},     {0, 10, 1, false, 10, 10},
    {0, 10, 0, true, 10, 0},       {2, 12, 0.5f, false, 7, 7},     {2, 12, 0.2f, true, 12, 4},
    {2, 12, 1, false, 12, 12},     {-40, -10, 0.5f, false, -25, -25}, {-40, -10, 1, false, -10, -10},
    {5, 5, 0.5f, false, 7, 7},  // no range: the z is left where it was
};

TEST_F(ScrollCenterTest, CenterAtOnceBringsTheButtonUnderTheMarkerAndSetsTheZoom) {
    world.Step(0.1f);
    for (const ZoomCase& c : kZoomCases) {
        SCOPED_TRACE(std::to_string(c.minZ) + " " + std::to_string(c.maxZ) + " " + std::to_string(c.zoom));
        map->minZ = c.minZ;
        map->maxZ = c.maxZ;
        // Each case starts from the same z of 7, which lies outside the bounds of the negative
        // cases. The uneven x and y reveal a centring that overwrites more than the z.
        map->transform()->SetPosition({1, 2, 7});
        content->SetAnchoredPosition({0, 0});
        moved->calls = 0;
        // Read before the call, since centring refreshes the controller. MapMoved is expected when
        // the new z differs from the last one the controller recorded, not from the 7 set by hand
        // above, so two cases in a row that end on the same z post nothing the second time.
        const bool zChanges = map->lastZ != c.jumpZ;
        centre->CenterOn(button, c.zoomOut, false, c.zoom);

        EXPECT_FALSE(centre->animating);
        EXPECT_NEAR(MapZ(), c.jumpZ, 1e-5f);
        EXPECT_NEAR(centre->targetZ, c.targetZ, 1e-5f);
        EXPECT_EQ(map->transform()->position().x, 1);
        EXPECT_EQ(map->transform()->position().y, 2);
        EXPECT_NEAR(map->z, c.jumpZ, 1e-5f);  // the controller was refreshed
        EXPECT_EQ(moved->calls, zChanges ? 1 : 0);
        EXPECT_EQ(content->anchoredPosition(), centre->targetPosition);
        // With the content at zero the button stands at (10 - 6, 5 + 8) = (4, 13), so the content
        // has to move by (14, 8) - (4, 13) = (10, -5).
        EXPECT_EQ(Vector2(button->position()), Vector2(marker->position()));
    }
}

TEST_F(ScrollCenterTest, CenterOnPointMovesThatPointOfTheContentUnderTheMarker) {
    world.Step(0.1f);
    // The point is a world position. Read as local to the content, (3, -2) would stand at (13, 3)
    // and the move would be (1, 5) instead.
    centre->CenterOnPoint(false, false, {3, -2}, 0);
    // The content moved by the marker minus the point, (14, 8) - (3, -2).
    EXPECT_EQ(content->anchoredPosition(), Vector2(11, 10));
}

TEST_F(ScrollCenterTest, AnimatedCenteringJumpsOutThenEasesInUntilCloseEnough) {
    world.Step(0.1f);
    centre->CenterOn(button, true, true, 0);
    const Vector2 target = centre->targetPosition;
    EXPECT_TRUE(centre->animating);
    EXPECT_EQ(MapZ(), 10);
    // The zoom out happens inside the call, but the content waits for the next step to start
    // moving.
    EXPECT_EQ(content->anchoredPosition(), Vector2::zero);

    float lastZ = MapZ();
    float lastDistance = Vector2::Distance(content->anchoredPosition(), target);
    int steps = 0;
    // The cap of 200 steps turns an easing that never ends into a failed check instead of a hang.
    for (; centre->animating && steps < 200; ++steps) {
        moved->calls = 0;
        world.Step(0.1f);
        // The step that ends the easing need not move anything or notify, so the checks for
        // progress apply to the steps before it.
        if (!centre->animating) break;
        EXPECT_LT(MapZ(), lastZ);
        EXPECT_LT(Vector2::Distance(content->anchoredPosition(), target), lastDistance);
        EXPECT_EQ(moved->calls, 1);
        EXPECT_EQ(map->z, MapZ());
        lastZ = MapZ();
        lastDistance = Vector2::Distance(content->anchoredPosition(), target);
    }
    EXPECT_FALSE(centre->animating);
    EXPECT_LE(Vector2::Distance(content->anchoredPosition(), target), 0.1f);
    EXPECT_LT(MapZ(), 0.5f);
    EXPECT_GT(steps, 10);
}

// As Play centres: at once on the button, then zooming out and easing in from where the content already is.
TEST_F(ScrollCenterTest, EasingFromTheTargetPositionStillZoomsAllTheWayIn) {
    world.Step(0.1f);
    centre->CenterOn(button, false, false, 0.5f);
    // The first call has already put the content on its target, so its distance is 0 from the
    // start. An easing that ended on that distance alone would stop at once with the z still near
    // 10.
    centre->CenterOn(button, true, true, 0);
    ASSERT_EQ(MapZ(), 10);
    world.Step(0.1f);
    EXPECT_TRUE(centre->animating) << "the content is in place but the zoom is not";
    EXPECT_LT(MapZ(), 10);
    for (int steps = 0; centre->animating && steps < 200; ++steps) world.Step(0.1f);
    EXPECT_FALSE(centre->animating);
    EXPECT_NEAR(MapZ(), 0, 0.1f);
    // Zoom progress runs against the z: it is 1 at minZ, fully zoomed in. The tolerance of 0.01
    // matches 0.1 of z over a range of 10.
    EXPECT_NEAR(map->GetZoomProgress(), 1, 0.01f);
    EXPECT_EQ(Vector2(button->position()), Vector2(marker->position()));
}

TEST_F(ScrollCenterTest, FingerDownEndsTheEasingForGood) {
    world.Step(0.1f);
    centre->CenterOn(button, true, true, 0);
    world.Run(3, 0.1f);
    ASSERT_TRUE(centre->animating);
    backend_.Press(0, {100, 100});
    world.Step(0.1f);
    EXPECT_FALSE(centre->animating);
    const Vector2 stopped = content->anchoredPosition();
    const float stoppedZ = MapZ();
    // Lifting the finger must not resume the easing, so both the content and the z are compared
    // again after five more steps.
    backend_.Release(0);
    world.Run(5, 0.1f);
    EXPECT_EQ(content->anchoredPosition(), stopped);
    EXPECT_EQ(MapZ(), stoppedZ);
}

TEST_F(ScrollCenterTest, RevealedPathIsFollowedAtItsHead) {
    GameObject* pathObject = GameObject::Create("MapPath2");
    // The curve is a straight line at y 1, moved 20 to the left. No point on it is the origin, so
    // a head position other than zero shows that drawing has set it.
    pathObject->transform()->SetPosition({-20, 0, 0});
    auto& curve = pathObject->AddComponent<game::PolyBezier>()->path;
    curve.points = {{0, 1, 0}, {9, 1, 0}};
    curve.inHandles = {{0, 1, 0}, {6, 1, 0}};
    curve.outHandles = {{3, 1, 0}, {9, 1, 0}};
    auto* path = pathObject->AddComponent<game::MapPathRenderer>();
    world.Step(0.1f);

    // Nothing here calls the centring directly: drawing the path is enough to start it. The z goes
    // to 2 at once, a fifth of the way from 0 to 10, while the content still has to ease towards
    // the head.
    path->Draw(true);
    ASSERT_NE(path->headPosition, Vector2::zero);
    EXPECT_TRUE(centre->animating);
    EXPECT_NEAR(centre->targetZ, 2, 1e-5f);
    EXPECT_NEAR(MapZ(), 2, 1e-5f);
    // The content is to move by the marker's world point (14, 8) minus the head.
    const Vector2 head = path->headPosition;
    EXPECT_EQ(centre->targetPosition, Vector2(14 - head.x, 8 - head.y));
}

// The world is not stepped first, so Start has not run and CenterOn has to look up the scroll rect
// and content by itself.
TEST_F(ScrollCenterTest, CenteringBeforeStartFindsThePartsItself) {
    centre->CenterOn(button, false, false, 0.5f);
    EXPECT_EQ(Vector2(button->position()), Vector2(marker->position()));
    EXPECT_EQ(MapZ(), 5);
}

// Missing parts are logged and the operation stops there; nothing fails.
TEST_F(ScrollCenterTest, MissingPartsAreLoggedAndStopTheOperation) {
    world.Step(0.1f);
    centre->CenterOn(nullptr, false, false, 0.5f);
    EXPECT_TRUE(log_.Contains(LogType::Error, "CenterOn needs a target"));
    // A null target is refused before the zoom is touched, so the z keeps its starting 0.
    EXPECT_EQ(MapZ(), 0);

    centre->centerMarker = {};
    centre->CenterOn(button, false, true, 0.5f);
    EXPECT_TRUE(log_.Contains(LogType::Error, "no centerMarker"));
    // The zoom is applied before the marker is needed: the z has reached 5, halfway between 0 and
    // 10, although the centring stopped and no easing began.
    EXPECT_EQ(MapZ(), 5);
    EXPECT_FALSE(centre->animating);

    centre->mapController = {};
    centre->CenterOnPoint(false, true, {1, 1}, 0);
    EXPECT_TRUE(log_.Contains(LogType::Error, "no mapController"));

    auto* lone = GameObject::Create("Lone")->AddComponent<ScrollCenter>();
    lone->mapController = map;
    lone->centerMarker = marker;
    world.Step(0.1f);
    EXPECT_TRUE(log_.Contains(LogType::Error, "no ScrollRect"));
    // Without a scroll rect there is nothing to move. This call and the step after it have no
    // checks of their own and just have to finish without crashing.
    lone->CenterOnPoint(false, false, {1, 1}, 0);
    world.Step(0.1f);
}

}  // namespace
