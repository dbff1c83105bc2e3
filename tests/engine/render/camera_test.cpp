/*
 * Checks a camera's point conversions, matrices, rays, aspect, main-camera lookup and registration
 * against points worked out by hand for an 800 x 400 screen. Specs are turned into live cameras by
 * a fixture helper, and tables of cases run through them, so a new setup or conversion is mostly a
 * new row. The expected numbers rest on the global Screen size, which the fixture sets before each
 * test. The last test changes a camera that has already answered and compares it with a fresh one
 * in the same state, which catches answers kept too long.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/application.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"

using namespace engine;

namespace {

// A camera as a test describes it; the screen is 800 x 400 pixels.
struct CameraSpec {
    // Decides which camera field Make fills from size; the other one keeps its default.
    bool orthographic;
    float size;  // orthographicSize or fieldOfView
    Vector3 position;
    // In degrees, so 90 is a quarter turn.
    Vector3 euler;
    // Fractions of the screen's width and height, the whole screen unless a spec says otherwise.
    Rect rect{0, 0, 1, 1};
};

// Orthographic, half-height 5, aspect 2: the view is 20 x 10 units.
const CameraSpec kOrtho{true, 5, {2, 1, -10}, {0, 0, 0}};
// Perspective at the origin with a 90 degree view: at distance d the view is 4d x 2d units.
const CameraSpec kPerspective{false, 90, {0, 0, 0}, {0, 0, 0}};
// Looks along +x; its right is -z.
const CameraSpec kOrthoTurned{true, 5, {5, 0, 0}, {0, 90, 0}};
// Rolled a quarter turn: its right is +y and its up is -x.
const CameraSpec kPerspectiveRolled{false, 90, {0, 0, -10}, {0, 0, 90}};
// Right half of the screen: 400 x 400 pixels, aspect 1.
const CameraSpec kOrthoRightHalf{true, 5, {0, 0, -10}, {0, 0, 0}, {0.5f, 0, 0.5f, 1}};
// Bottom-left quarter: 400 x 200 pixels, aspect 2.
const CameraSpec kPerspectiveQuarter{false, 90, {0, 0, 0}, {0, 0, 0}, {0, 0, 0.5f, 0.5f}};

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    // A NaN component fails the check, because comparing it with the tolerance is false.
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
        std::abs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    // Prints both points in full, since a bare EXPECT_TRUE would report just that the result was
    // false.
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not near (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}
// Variadic because the preprocessor splits a braced point such as {0, 0, 0} at its commas;
// __VA_ARGS__ joins it again and also lets a tolerance follow the point.
#define EXPECT_NEAR3(actual, ...) EXPECT_TRUE(Near(actual, __VA_ARGS__))

// Gives each test its own world and a known screen size. Tests may resize the screen freely, as
// the constructor sets it again for the next one.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        Screen::width = 800;
        Screen::height = 400;
    }
    // Screen is global state that outlives the fixture, so a size is put back for tests that run
    // later in the same program.
    ~CameraTest() override {
        Screen::width = 1280;
        Screen::height = 720;
    }

    // Builds a camera on a root object of its own from a spec. Clip planes keep their defaults, so
    // a test that depends on them sets them on the result.
    static Camera* Make(const CameraSpec& spec) {
        auto* go = GameObject::Create("camera");
        go->transform()->SetPosition(spec.position);
        go->transform()->SetEulerAngles(spec.euler);
        auto* camera = go->AddComponent<Camera>();
        camera->orthographic = spec.orthographic;
        if (spec.orthographic)
            camera->orthographicSize = spec.size;
        else
            camera->fieldOfView = spec.size;
        camera->rect = spec.rect;
        return camera;
    }

    // Makes a camera at the default pose for the lookup test. The order of calls matters there,
    // because main() and allCameras() are expected to follow creation order.
    static Camera* Tagged(const char* name, const char* tag = "MainCamera") {
        auto* go = GameObject::Create(name);
        go->tag = tag;
        return go->AddComponent<Camera>();
    }

    World world;
};

// The direction a table row is converted in; Convert maps each value to the camera method of that
// name.
enum class Conversion { WorldToScreen, ScreenToWorld, WorldToViewport, ViewportToWorld };

// One conversion with its answer. For screen and viewport points, z is the depth in front of the
// camera, not a coordinate on the screen.
struct ConversionCase {
    const char* what;
    const CameraSpec* camera;
    Conversion conversion;
    Vector3 in;
    Vector3 expected;
};

// Screen points start at the bottom-left corner. Worked orthographic row: screen (200, 300) is
// viewport (0.25, 0.75), so x = 2 + (0.25 - 0.5) * 20 = -3 and y = 1 + (0.75 - 0.5) * 10 = 3.5.
// Worked perspective row: at depth 10 the view is 40 x 20 units, so world (10, -5) is viewport
// (0.75, 0.25) and screen (600, 100). The quarter rect maps that same viewport point onto 400 x
// 200 pixels, giving (300, 50).
const ConversionCase kConversions[] = {
    {"ortho screen corner bottom-left", &kOrtho, Conversion::ScreenToWorld, {0, 0, 10}, {-8, -4, 0}},
    {"ortho screen corner top-right", &kOrtho, Conversion::ScreenToWorld, {800, 400, 10}, {12, 6, 0}},
    {"ortho screen inside", &kOrtho, Conversion::ScreenToWorld, {200, 300, 10}, {-3, 3.5f, 0}},
    {"ortho world to screen", &kOrtho, Conversion::WorldToScreen, {-3, 3.5f, 4}, {200, 300, 14}},
    {"ortho world to viewport", &kOrtho, Conversion::WorldToViewport, {12, 6, 0}, {1, 1, 10}},
    {"ortho viewport centre", &kOrtho, Conversion::ViewportToWorld, {0.5f, 0.5f, 3}, {2, 1, -7}},
    {"persp centre", &kPerspective, Conversion::WorldToScreen, {0, 0, 10}, {400, 200, 10}},
    {"persp corner", &kPerspective, Conversion::WorldToScreen, {20, 10, 10}, {800, 400, 10}},
    {"persp inside", &kPerspective, Conversion::WorldToScreen, {10, -5, 10}, {600, 100, 10}},
    {"persp near corner", &kPerspective, Conversion::WorldToScreen, {-4, 2, 2}, {0, 400, 2}},
    {"persp behind", &kPerspective, Conversion::WorldToViewport, {0, 0, -5}, {0.5f, 0.5f, -5}},
    {"persp screen to world", &kPerspective, Conversion::ScreenToWorld, {600, 100, 10}, {10, -5, 10}},
    {"persp viewport to world", &kPerspective, Conversion::ViewportToWorld, {0, 1, 3}, {-6, 3, 3}},
    {"turned ortho to viewport", &kOrthoTurned, Conversion::WorldToViewport, {15, 3, -4}, {0.7f, 0.8f, 10}},
    {"turned ortho from viewport", &kOrthoTurned, Conversion::ViewportToWorld, {0, 0, 1}, {6, -5, 10}},
    {"rolled persp along right", &kPerspectiveRolled, Conversion::WorldToScreen, {0, 10, 0}, {600, 200, 10}},
    {"rolled persp along up", &kPerspectiveRolled, Conversion::WorldToScreen, {-5, 0, 0}, {400, 300, 10}},
    {"rolled persp from screen", &kPerspectiveRolled, Conversion::ScreenToWorld, {400, 300, 10}, {-5, 0, 0}},
    {"half rect centre", &kOrthoRightHalf, Conversion::ScreenToWorld, {600, 200, 10}, {0, 0, 0}},
    {"half rect corner", &kOrthoRightHalf, Conversion::ScreenToWorld, {400, 0, 10}, {-5, -5, 0}},
    {"half rect left of it", &kOrthoRightHalf, Conversion::ScreenToWorld, {200, 200, 10}, {-10, 0, 0}},
    {"half rect to screen", &kOrthoRightHalf, Conversion::WorldToScreen, {5, 5, 3}, {800, 400, 13}},
    {"half rect to viewport", &kOrthoRightHalf, Conversion::WorldToViewport, {5, 5, 3}, {1, 1, 13}},
    {"quarter rect to screen", &kPerspectiveQuarter, Conversion::WorldToScreen, {10, -5, 10}, {300, 50, 10}},
};

Vector3 Convert(const Camera& camera, Conversion conversion, Vector3 in) {
    // There is no default case, so a compiler that checks enum switches can point out an
    // enumerator added without a conversion.
    switch (conversion) {
        case Conversion::WorldToScreen: return camera.WorldToScreenPoint(in);
        case Conversion::ScreenToWorld: return camera.ScreenToWorldPoint(in);
        case Conversion::WorldToViewport: return camera.WorldToViewportPoint(in);
        case Conversion::ViewportToWorld: return camera.ViewportToWorldPoint(in);
    }
    // Reached just for a value outside the enumerators; it keeps every path returning a point.
    return {};
}

}  // namespace

TEST_F(CameraTest, ConversionsMatchHandComputedPoints) {
    for (const ConversionCase& c : kConversions) {
        // All rows share one assertion, so the trace is what names the failing row.
        SCOPED_TRACE(c.what);
        Camera* camera = Make(*c.camera);
        EXPECT_NEAR3(Convert(*camera, c.conversion, c.in), c.expected);
    }
}

// Covers points the table doesn't list by converting there and back, which needs no worked answer.
// It can't notice an error that both directions share, so the table above is still needed.
TEST_F(CameraTest, ConversionsRoundTrip) {
    const CameraSpec* cameras[] = {&kOrtho, &kPerspective, &kOrthoTurned, &kPerspectiveRolled, &kOrthoRightHalf,
                                   &kPerspectiveQuarter};
    // Sideways, upward and forward distances from the camera. Each depth is at least 1, which
    // keeps the perspective divide away from zero.
    const Vector3 offsets[] = {{0, 0, 5}, {1.5f, -2, 7}, {-3, 0.25f, 20}, {4, 4, 1}};
    for (const CameraSpec* spec : cameras) {
        Camera* camera = Make(*spec);
        for (Vector3 offset : offsets) {
            // A point in front of the camera, whatever its turn.
            Vector3 world = camera->cameraToWorldMatrix().MultiplyPoint3x4(Vector3(offset.x, offset.y, -offset.z));
            EXPECT_NEAR3(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world);
            EXPECT_NEAR3(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world);
            // Pins the meaning of z on its own, since a round trip would also succeed with some
            // other invertible depth value.
            EXPECT_NEAR(camera->WorldToViewportPoint(world).z, offset.z, 1e-4f) << "z is the depth";
            // Lies outside the pixels of the two partial rects, so the conversion must extend past
            // a camera's own area instead of clamping to it.
            Vector3 screen(123, 321, 4);
            EXPECT_NEAR3(camera->ViewportToScreenPoint(camera->ScreenToViewportPoint(screen)), screen);
        }
    }
}

TEST_F(CameraTest, ScreenPointOnThePlayingPlane) {
    // The input manager's conversion: a camera behind z = 0 asked for the distance -z lands on z = 0.
    for (const CameraSpec* spec : {&kOrtho, &kPerspectiveRolled}) {
        // Both specs stand at z = -10 and face straight along +z, as a roll leaves the forward
        // axis alone. The depth passed is therefore 10, and -10 + 10 = 0 for whichever pixel is
        // asked.
        Camera* camera = Make(*spec);
        float z = camera->transform()->position().z;
        EXPECT_NEAR(camera->ScreenToWorldPoint(Vector3(37, 291, -z)).z, 0.0f, 1e-4f);
    }
}

// World space has the camera looking along its +z, while view space has it looking along -z. The
// turned, displaced camera makes a swapped axis or a missing translation show up.
TEST_F(CameraTest, ViewMatrixFlipsZSoTheCameraLooksDownMinusZ) {
    Camera* camera = Make({false, 60, {1, 2, 3}, {0, 90, 0}});
    Matrix4x4 view = camera->worldToCameraMatrix();
    EXPECT_NEAR3(view.MultiplyPoint3x4({1, 2, 3}), {0, 0, 0});
    EXPECT_NEAR3(view.MultiplyPoint3x4({4, 2, 3}), {0, 0, -3}) << "three units ahead (+x)";
    EXPECT_NEAR3(view.MultiplyPoint3x4({1, 2, 1}), {2, 0, 0}) << "two units to its right (-z)";
    EXPECT_NEAR3(view.MultiplyPoint3x4({1, 5, 3}), {0, 3, 0});
    EXPECT_EQ(camera->cameraToWorldMatrix() * view, Matrix4x4::identity);
}

TEST_F(CameraTest, ProjectionMapsTheViewVolumeToClipSpace) {
    // With a 90 degree view and aspect 2, the half-height equals the depth and the half-width is
    // twice that: 2 x 1 at the near plane and 202 x 101 at the far plane. Clip depth runs from -1
    // at the near plane to 1 at the far plane.
    Camera* persp = Make({false, 90, {0, 0, 0}, {0, 0, 0}});
    persp->nearClipPlane = 1;
    persp->farClipPlane = 101;
    Matrix4x4 p = persp->projectionMatrix();
    EXPECT_NEAR3(p.MultiplyPoint({2, 1, -1}), {1, 1, -1}) << "top-right corner of the near plane";
    EXPECT_NEAR3(p.MultiplyPoint({-202, -101, -101}), {-1, -1, 1}) << "bottom-left corner of the far plane";

    // The box is 10 units to each side and 5 up and down whatever the depth. A near plane of 0 is
    // valid here because nothing is divided by depth.
    Camera* ortho = Make({true, 5, {0, 0, 0}, {0, 0, 0}});
    ortho->nearClipPlane = 0;
    ortho->farClipPlane = 20;
    Matrix4x4 o = ortho->projectionMatrix();
    EXPECT_NEAR3(o.MultiplyPoint({10, -5, 0}), {1, -1, -1});
    EXPECT_NEAR3(o.MultiplyPoint({-10, 5, -20}), {-1, 1, 1});
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlane) {
    Camera* persp = Make(kPerspective);
    // The 99 must not matter: the ray starts at the near plane whatever z the screen point
    // carries.
    Ray ray = persp->ScreenPointToRay({600, 100, 99});
    // The pixel's ray passes through (10, -5, 10) at depth 10, as in the conversion table, so at
    // the near distance of 0.3 it is at 0.03 of that point.
    EXPECT_NEAR3(ray.origin, {0.3f, -0.15f, 0.3f});
    EXPECT_NEAR3(ray.direction, Vector3(1, -0.5f, 1).normalized(), 1e-5f);
    EXPECT_NEAR3(ray.GetPoint(1.5f), Vector3(10, -5, 10) * 0.03f + ray.direction * 1.5f);

    Camera* ortho = Make(kOrtho);
    ray = ortho->ScreenPointToRay({200, 300, 0});
    // Parallel rays start at the pixel's own x and y, and the start depth is -10 + 0.3 = -9.7.
    EXPECT_NEAR3(ray.origin, {-3, 3.5f, -9.7f});
    EXPECT_NEAR3(ray.direction, {0, 0, 1}, 1e-5f);
}

TEST_F(CameraTest, AspectAndPixelRect) {
    Camera* camera = Make(kOrtho);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    EXPECT_EQ(camera->pixelRect(), Rect(0, 0, 800, 400));

    // Reaches from 0.75 to 1.25 across and from 0.5 to 1.5 up. What remains on screen is 600 to
    // 800 by 200 to 400 pixels, and the aspect comes from that clipped square.
    camera->rect = Rect(0.75f, 0.5f, 0.5f, 1);
    EXPECT_EQ(camera->pixelRect(), Rect(600, 200, 200, 200)) << "clipped to the screen";
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);

    camera->rect = Rect(0, 0, 1, 1);
    camera->SetAspect(0.5f);
    EXPECT_FLOAT_EQ(camera->aspect(), 0.5f);
    // The half-width is now 5 * 0.5 = 2.5, so the right edge is at 2 + 2.5 = 4.5; the top edge
    // stays at 1 + 5 = 6.
    EXPECT_NEAR3(camera->ViewportToWorldPoint({1, 1, 10}), {4.5f, 6, 0}) << "the set aspect narrows the view";
    camera->ResetAspect();
    Screen::width = 1024;
    Screen::height = 768;
    EXPECT_NEAR(camera->aspect(), 4.0f / 3.0f, 1e-6f) << "follows the screen again";
    Screen::height = 0;
    EXPECT_EQ(camera->aspect(), 1.0f) << "no pixels: a usable aspect rather than infinity";
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);

    Camera* untagged = Tagged("untagged", "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{untagged});

    // Three tagged cameras that must be passed over, each for a different reason: the component is
    // disabled, its object is inactive, or a parent is inactive. They are created before the
    // eligible ones, so wrongly accepting one changes the answer.
    Camera* disabled = Tagged("disabled");
    disabled->SetEnabled(false);
    Camera* inactive = Tagged("inactive");
    inactive->gameObject()->SetActive(false);
    auto* parent = GameObject::Create("parent");
    Camera* underInactive = Tagged("under inactive");
    underInactive->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{untagged});

    Camera* first = Tagged("first");
    Camera* second = Tagged("second");
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{untagged, first, second}));

    disabled->SetEnabled(true);
    EXPECT_EQ(Camera::main(), disabled) << "created before the others";
    parent->SetActive(true);
    inactive->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), disabled);

    Object::Destroy(disabled->gameObject());
    Object::Destroy(inactive->gameObject());
    // Takes the child camera along with it. That camera is eligible by now and older than first,
    // so main() would return it if it survived.
    Object::Destroy(parent);
    world.Step(0.02f);
    EXPECT_EQ(Camera::main(), first);
    // Changing the tag of a live camera must affect the next lookup, so the choice can't be
    // remembered across tag changes.
    first->gameObject()->tag = "Untagged";
    EXPECT_EQ(Camera::main(), second);
}

TEST_F(CameraTest, RegisteredForSceneFiles) {
    const TypeInfo* info = Registry::Instance().Find("Camera");
    ASSERT_NE(info, nullptr);
    // These are asserted rather than expected because addTo is called below and a null one would
    // crash the test.
    ASSERT_NE(info->addTo, nullptr);
    ASSERT_NE(info->fields, nullptr);
    auto* go = GameObject::Create("from data");
    EXPECT_NE(dynamic_cast<Camera*>(info->addTo(*go)), nullptr);
}

namespace {
// A change made to a camera after it has answered once; its next answers must be those of a camera made
// afresh in the changed state.
struct CameraChange {
    const char* what;
    const CameraSpec* camera;
    // Receives the camera after its first answers. It may also alter things outside the camera,
    // such as a parent or the screen size.
    std::function<void(Camera&)> change;
};

// A new root camera with the same world pose and fields, which has answered nothing yet.
Camera* FreshCopy(const Camera& from) {
    auto* go = GameObject::Create("fresh");
    go->transform()->SetPosition(from.transform()->position());
    go->transform()->SetRotation(from.transform()->rotation());
    auto* copy = go->AddComponent<Camera>();
    copy->orthographic = from.orthographic;
    copy->orthographicSize = from.orthographicSize;
    copy->fieldOfView = from.fieldOfView;
    copy->nearClipPlane = from.nearClipPlane;
    copy->farClipPlane = from.farClipPlane;
    copy->rect = from.rect;
    // The copy's own aspect already follows the screen and rect. Setting it just on a difference
    // carries over an aspect fixed by SetAspect without fixing one that was derived.
    if (from.aspect() != copy->aspect()) copy->SetAspect(from.aspect());
    return copy;
}
}  // namespace

TEST_F(CameraTest, AnswersFollowEveryChangeMadeBetweenTwoQueries) {
    const CameraChange changes[] = {
        {"moved", &kOrtho, [](Camera& c) { c.transform()->SetPosition({3, -2, -10}); }},
        {"turned", &kPerspective, [](Camera& c) { c.transform()->SetEulerAngles({0, 0, 30}); }},
        {"its parent moved", &kOrtho,
         [](Camera& c) {
             auto* parent = GameObject::Create("rig");
             c.transform()->SetParent(parent->transform());
             // Asks once more with the parent in place, so that the parent's move alone has to
             // invalidate the answer, not the earlier change of parent.
             c.WorldToViewportPoint({1, 1, 0});
             parent->transform()->SetPosition({1.5f, 0.25f, 0});
         }},
        {"its transform replaced", &kOrtho,
         [](Camera& c) {
             // The object's transform is now a different instance, so a camera that still held the
             // old one would answer from the old pose.
             Transform* replaced = c.gameObject()->AddComponent<RectTransform>();
             replaced->SetPosition({-4, 2, -10});
         }},
        {"zoomed", &kOrtho, [](Camera& c) { c.orthographicSize = 7.5f; }},
        {"wider view", &kPerspective, [](Camera& c) { c.fieldOfView = 45; }},
        {"clip planes", &kPerspective, [](Camera& c) { c.nearClipPlane = 1; c.farClipPlane = 50; }},
        {"made perspective", &kOrtho, [](Camera& c) { c.orthographic = false; }},
        {"rect", &kOrtho, [](Camera& c) { c.rect = Rect(0, 0, 0.5f, 1); }},
        {"aspect set", &kPerspective, [](Camera& c) { c.SetAspect(0.75f); }},
        {"screen resized", &kOrtho, [](Camera&) { Screen::width = 1000; Screen::height = 300; }},
    };
    const Vector3 points[] = {{0, 0, 5}, {12, 6, 3}, {-3.25f, 2.5f, 4}, {7, -1, 20}};
    for (const CameraChange& c : changes) {
        // A row may resize the screen, so each one starts again from the size its spec assumes.
        Screen::width = 800;
        Screen::height = 400;
        Camera* camera = Make(*c.camera);
        // The answers are discarded; asking gives the camera the chance to store whatever it keeps
        // between queries.
        for (Vector3 p : points) camera->WorldToViewportPoint(p);
        c.change(*camera);
        Camera* fresh = FreshCopy(*camera);
        for (Vector3 p : points) {
            Vector3 cached = camera->WorldToViewportPoint(p), expected = fresh->WorldToViewportPoint(p);
            // Compared exactly, without a tolerance: both cameras should work from the same state,
            // so even a small difference points to a stale value.
            EXPECT_EQ(cached.x, expected.x) << c.what;
            EXPECT_EQ(cached.y, expected.y) << c.what;
            EXPECT_EQ(cached.z, expected.z) << c.what;
        }
        // Checks the projection object as well, since it could go stale separately from the
        // camera's own conversion methods.
        EXPECT_EQ(camera->projection().WorldToScreenPoint(points[2]).x, fresh->projection().WorldToScreenPoint(points[2]).x)
            << c.what;
    }
}
