/*
 * Checks how pinch and tilt input move and turn the map, and how the scroll content is resized
 * with it. Tests write the pinch or acceleration into the input manager, place the map, and run
 * frames. The controller takes z from the map's position, clamps it, and on a change resizes the
 * content and broadcasts MapMoved. A probe counts those broadcasts. The controller and the scaler
 * refer to each other, so the fixture links both before the first frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/front_end/container_scaler.hpp"
#include "game/front_end/map_controller.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using engine::GameObject;
using engine::LogType;
using engine::Vector2;
using engine::Vector3;
using game::ContainerScaler;
using game::MapController;
using Keys = game::NotificationsKeyProvider;
using namespace game_test;

namespace {

const Vector2 kSizeAtMinZ{100, 50};
const Vector2 kSizeAtMaxZ{300, 150};

// The controller on the map object itself, between z 0 and 10, resizing the scroll content.
class MapControllerTest : public GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        MakeHub(world);
        input = game::GameManager::GetInputManager();
        input->disabled = true;  // the tests write the pinch and the acceleration themselves
        moved = MakeProbe("moved");
        game::GameManager::GetNotificationManager()->AddListener(Keys::MapMoved, moved->Listener());

        GameObject* content = GameObject::Create("Content");
        rect = content->AddComponent<engine::RectTransform>();
        scaler = content->AddComponent<ContainerScaler>();
        scaler->sizeAtMinZ = kSizeAtMinZ;
        scaler->sizeAtMaxZ = kSizeAtMaxZ;

        map = GameObject::Create("Map")->AddComponent<MapController>();
        map->minZ = 0;
        map->maxZ = 10;
        map->zoomSpeed = 2;
        // The controller moves its own transform, so its position can be both written and read
        // through the map.
        map->mapObject = map->transform();
        map->scaler = scaler;
        // The link back is needed because the scaler takes the bounds and z from the controller.
        scaler->mapController = map;
        world.Step(0.1f);
    }

    // Writes the position alone; map->z follows when a frame with zoom on, or Refresh, reads it.
    // The 3 and 4 let a test see that zooming leaves x and y as they were.
    void PlaceMapAt(float z) { map->transform()->SetPosition({3, 4, z}); }
    float MapZ() const { return map->transform()->position().z; }

    game::InputManager* input = nullptr;
    Probe* moved = nullptr;
    engine::RectTransform* rect = nullptr;
    ContainerScaler* scaler = nullptr;
    MapController* map = nullptr;
};

struct ZoomCase {
    const char* name;
    float startZ;
    float pinchDelta;  // pixels, both frames
    float zAfterFirst;
    float zAfterSecond;
    // A clamp that ends at the last announced z counts as no move.
    int moves;         // MapMoved over the two frames
};
// zoomSpeed 2, frames of 0.1 s: a pinch of 10 moves z by 2 per frame.
const ZoomCase kZoomCases[] = {
    {"rest at zero", 0, 0, 0, 0, 0},
    {"rest inside the bounds: lastZ starts at 0", 4, 0, 4, 4, 1},
    {"rest above the upper bound is clamped once", 15, 0, 10, 10, 1},
    {"rest below the lower bound is clamped once", -3, 0, 0, 0, 0},
    {"fingers closing in zoom towards minZ", 5, 10, 3, 1, 2},
    {"fingers spreading zoom towards maxZ and stop there", 7, -10, 9, 10, 2},
    {"a pinch at the bound moves nothing", 0, 10, 0, 0, 0},
};

TEST_F(MapControllerTest, ZoomClampsBetweenTheBoundsAndAnnouncesEveryChange) {
    // Closing fingers: z 5 loses 10 * 2 * 0.1 = 2 per frame, giving 3 and then 1, two moves.
    // Spreading: z 7 goes to 9, then 11 is clamped to 10. Starting at 15 gives 10 in the first
    // frame and no change in the second, so one move.
    for (const ZoomCase& c : kZoomCases) {
        SCOPED_TRACE(c.name);
        // Start puts lastZ back to 0. Without it the case from -3 would compare its clamped 0 with
        // the 10 left by the case before and count a move.
        map->Start();
        moved->calls = 0;
        PlaceMapAt(c.startZ);
        map->ZoomEnabled = true;
        input->pinchDelta = c.pinchDelta;
        world.Step(0.1f);
        EXPECT_NEAR(map->z, c.zAfterFirst, 1e-5f);
        world.Step(0.1f);
        EXPECT_NEAR(map->z, c.zAfterSecond, 1e-5f);
        EXPECT_NEAR(MapZ(), c.zAfterSecond, 1e-5f);
        EXPECT_EQ(map->transform()->position().x, 3);
        EXPECT_EQ(map->transform()->position().y, 4);
        EXPECT_EQ(moved->calls, c.moves);
        EXPECT_EQ(map->lastZ, map->z);
        if (c.moves > 0) {
            EXPECT_EQ(moved->lastSender, map);
        }
    }
}

TEST_F(MapControllerTest, ZoomResizesTheContentOnlyWhenZChanges) {
    map->ZoomEnabled = true;
    PlaceMapAt(5);
    world.Step(0.1f);
    // Halfway between the bounds: 100 + 200 * 0.5 wide and 50 + 100 * 0.5 high.
    EXPECT_EQ(rect->sizeDelta(), Vector2(200, 100));
    EXPECT_FLOAT_EQ(map->GetZoomProgress(), 0.5f);

    // A size the scaler would not produce here, so a resize in the next frame would be seen. z
    // still equals lastZ, so none may happen.
    rect->SetSizeDelta({1, 1});
    world.Step(0.1f);
    EXPECT_EQ(rect->sizeDelta(), Vector2(1, 1));
    EXPECT_EQ(moved->calls, 1);

    // Refresh resizes whether or not z changed.
    map->Refresh();
    EXPECT_EQ(rect->sizeDelta(), Vector2(200, 100));
    EXPECT_EQ(moved->calls, 1);
}

TEST_F(MapControllerTest, SwitchedOffTheMapIgnoresInputButRefreshStillWorks) {
    PlaceMapAt(6);
    // Pinch, acceleration and tilt factors are all large, so even one frame of use would move or
    // turn the map.
    input->pinchDelta = 50;
    input->acceleration = {1, 1, 0};
    map->tiltRate = 5;
    map->tiltXFactor = map->tiltYFactor = 30;
    world.Run(3, 0.1f);
    EXPECT_EQ(MapZ(), 6);
    // With zoom off the frames do not even read the position, so z is still 0 while the map stands
    // at 6.
    EXPECT_EQ(map->z, 0);
    EXPECT_EQ(map->transform()->localEulerAngles(), Vector3::zero);
    EXPECT_EQ(moved->calls, 0);

    // Refresh reads the position regardless of the switches: z becomes 6, the width 100 + 200 *
    // 0.6 = 220, and the change is announced once. The second call finds z unchanged and stays
    // quiet.
    map->Refresh();
    EXPECT_EQ(map->z, 6);
    EXPECT_EQ(moved->calls, 1);
    EXPECT_EQ(rect->sizeDelta(), Vector2(220, 110));
    map->Refresh();
    EXPECT_EQ(moved->calls, 1);
}

// Tilt eases the own angles towards -a.y * tiltXFactor and a.x * tiltYFactor at deltaTime * tiltRate per frame.
struct TiltCase {
    const char* name;
    // Degrees, as Euler angles of the map's own rotation.
    Vector3 startAngles;
    Vector3 acceleration;
    Vector3 expected;
};
// tiltXFactor 20, tiltYFactor 40, tiltRate 2, a frame of 0.1 s: a fifth of the way.
const TiltCase kTiltCases[] = {
    {"leaning from level", {0, 0, 0}, {0.5f, -0.25f, 0}, {1, 4, 0}},
    {"at rest both angles ease back to 0, the short way", {10, 350, 0}, {0, 0, 0}, {8, 352, 0}},
    {"the z angle is dropped", {0, 0, 30}, {0, 0, 0}, {0, 0, 0}},
};

TEST_F(MapControllerTest, TiltEasesTheOwnAnglesAfterTheAccelerometer) {
    map->tiltXFactor = 20;
    map->tiltYFactor = 40;
    map->tiltRate = 2;
    map->TiltEnabled = true;
    // In the first case the targets are 0.25 * 20 = 5 for x and 0.5 * 40 = 20 for y; a fifth of
    // the way gives 1 and 4. From 350 the short way to 0 is 10 degrees up, so a fifth gives 352.
    for (const TiltCase& c : kTiltCases) {
        SCOPED_TRACE(c.name);
        map->transform()->SetLocalEulerAngles(c.startAngles);
        input->acceleration = c.acceleration;
        world.Step(0.1f);
        Vector3 e = map->transform()->localEulerAngles();
        // Compared as a difference of angles, so that 352 and -8 count as the same.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(e.x, c.expected.x), 0, 1e-3f);
        EXPECT_NEAR(engine::Mathf::DeltaAngle(e.y, c.expected.y), 0, 1e-3f);
        EXPECT_NEAR(engine::Mathf::DeltaAngle(e.z, c.expected.z), 0, 1e-3f);
    }
    // Tilting leaves z alone and therefore announces nothing.
    EXPECT_EQ(moved->calls, 0);
}

struct ProgressCase {
    float minZ, maxZ, z, progress;
};
// The progress runs over the bounds, 1 at minZ to 0 at maxZ, whatever the bounds are (0 to 10 as with the
// game's 0 to 600); bounds without a range count z at or below minZ as zoomed in, never NaN.
const ProgressCase kProgressCases[] = {
    {0, 10, 0, 1}, {0, 10, 5, 0.5f}, {0, 10, 10, 0}, {0, 10, 25, 0}, {0, 10, -5, 1},
    {2, 12, 2, 1}, {2, 12, 7, 0.5f}, {2, 12, 12, 0}, {2, 12, 14, 0},
    {-40, -10, -40, 1}, {-40, -10, -25, 0.5f}, {-40, -10, -10, 0},
    {0, 0, 0, 1}, {0, 0, 3, 0}, {5, -5, 0, 1}, {5, -5, 6, 0},
};

TEST_F(MapControllerTest, ZoomProgressFallsFromOneAtTheLowerBoundToZeroAtTheUpper) {
    for (const ProgressCase& c : kProgressCases) {
        map->minZ = c.minZ;
        map->maxZ = c.maxZ;
        // Written directly and read back without a frame, so values outside the bounds reach the
        // formula unclamped. For -40 to -10 at -25 it is 15 / 30 = 0.5.
        map->z = c.z;
        EXPECT_NEAR(map->GetZoomProgress(), c.progress, 1e-6f) << c.minZ << " " << c.maxZ << " " << c.z;
    }
}

TEST_F(MapControllerTest, BoundsWithoutARangeAreLoggedAndTheMapDoesNotZoom) {
    // One pair with equal bounds and one with the bounds reversed.
    for (auto [minZ, maxZ] : {std::pair{0.0f, 0.0f}, {10.0f, -10.0f}}) {
        log_.Clear();
        map->minZ = minZ;
        map->maxZ = maxZ;
        map->Start();
        EXPECT_TRUE(log_.Contains(LogType::Error, "leave no range")) << minZ << " " << maxZ;
        PlaceMapAt(4);
        map->ZoomEnabled = true;
        // With a proper range this pinch would move the map by 2 per frame, so standing still at 4
        // proves that zooming is blocked.
        input->pinchDelta = 10;
        world.Run(2, 0.1f);
        EXPECT_EQ(MapZ(), 4) << minZ << " " << maxZ;
    }
}

struct SizeCase {
    float minZ, maxZ, z;
    Vector2 size;
};
// At z 2.5 of 10 a quarter of the span is added: 100 + 50 and 50 + 25. Outside the bounds the size
// stops at the nearer end.
const SizeCase kSizeCases[] = {
    {0, 10, 0, kSizeAtMinZ},      {0, 10, 10, kSizeAtMaxZ}, {0, 10, 2.5f, {150, 75}},
    {0, 10, -4, kSizeAtMinZ},     {0, 10, 30, kSizeAtMaxZ}, {-10, 10, 0, {200, 100}},
    {4, 4, 9, kSizeAtMinZ},  // equal bounds: no span, the lower size rather than a size of NaN
};

TEST_F(MapControllerTest, ContainerSizeFollowsTheControllersOwnZ) {
    for (const SizeCase& c : kSizeCases) {
        map->minZ = c.minZ;
        map->maxZ = c.maxZ;
        PlaceMapAt(c.z);
        // No frame runs after the placing, so map->z is stale and the size has to come from the
        // controller's position.
        scaler->UpdateSize();
        EXPECT_EQ(rect->sizeDelta(), c.size) << c.minZ << " " << c.maxZ << " " << c.z;
    }
}

TEST_F(MapControllerTest, MissingPartsAreLoggedAndTheRestGoesOn) {
    auto* bare = GameObject::Create("Bare")->AddComponent<MapController>();
    bare->maxZ = 10;
    world.Step(0.1f);
    EXPECT_TRUE(log_.Contains(LogType::Error, "no mapObject"));
    EXPECT_TRUE(log_.Contains(LogType::Error, "no scaler"));
    // Both switches are on with no map object, and the frame must still get through.
    bare->ZoomEnabled = bare->TiltEnabled = true;
    world.Step(0.1f);

    // Without a scaler the zoom still moves and announces.
    bare->mapObject = bare->transform();
    bare->transform()->SetPosition({0, 0, 5});
    world.Step(0.1f);
    EXPECT_EQ(bare->z, 5);
    // The fixture's own map has its zoom off, so this one broadcast comes from the bare
    // controller.
    EXPECT_EQ(moved->calls, 1);
    bare->Refresh();

    auto* lone = GameObject::Create("Lone")->AddComponent<ContainerScaler>();
    lone->UpdateSize();
    EXPECT_TRUE(log_.Contains(LogType::Error, "no RectTransform"));
}

}  // namespace
