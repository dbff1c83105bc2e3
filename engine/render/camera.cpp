/*
 * Converts points between world, viewport and screen space, using the camera's transform, its lens
 * fields and the current screen size. Going in, a point passes through the view and projection
 * matrices; coming back, the view-space point is rebuilt from the lens fields and taken to the
 * world by cameraToWorldMatrix, so no matrix is inverted. Both cached matrices are checked against
 * their sources on every call, which is why the public fields can be assigned directly.
 */
#include "engine/render/camera.hpp"

#include <cmath>
#include <cstring>

#include "engine/core/application.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace engine {

AMBRIX_COMPONENT(Camera);

namespace {

// The viewport rect as a nested record of the scene file: {"x", "y", "width", "height"}.
struct RectFields {
    // A reference, so values a visitor writes land in the camera's own rect.
    Rect& rect;
    void Fields(FieldVisitor& f) {
        f("x", rect.x);
        f("y", rect.y);
        f("width", rect.width);
        f("height", rect.height);
    }
};

// Dividing by w gives -1..1 across the view, which is then mapped to 0..1, so the centre 0 becomes
// 0.5. View space looks down -z, so a point 10 units ahead has view.z -10 and comes out with z 10.
Vector3 WorldToViewport(const Matrix4x4& worldToCamera, const Matrix4x4& projection, Vector3 position) {
    Vector3 view = worldToCamera.MultiplyPoint3x4(position);
    Vector4 clip = projection * Vector4(view.x, view.y, view.z, 1);
    return Vector3((clip.x / clip.w + 1) * 0.5f, (clip.y / clip.w + 1) * 0.5f, -view.z);
}

Vector3 ViewportToScreen(Vector3 position, const Rect& pixels) {
    return Vector3(pixels.x + position.x * pixels.width, pixels.y + position.y * pixels.height, position.z);
}

}  // namespace

Camera* Camera::main() {
    for (Camera* camera : allCameras())
        if (camera->gameObject()->CompareTag("MainCamera")) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    World* world = World::CurrentOrNull();
    if (!world) return {};
    std::vector<Camera*> cameras = world->FindObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* c) { return !c->enabled(); });
    return cameras;
}

float Camera::aspect() const {
    // A set aspect wins even when it disagrees with the pixels covered.
    if (aspect_) return *aspect_;
    Rect pixels = pixelRect();
    return pixels.width > 0 && pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

Rect Camera::pixelRect() const {
    float w = float(Screen::width);
    float h = float(Screen::height);
    // The edges are clamped, not the size, so a rect partly off screen loses only that part. With
    // x -0.25 and width 0.5 on a 1000-pixel screen, it covers pixels 0 to 250.
    return Rect::MinMaxRect(Mathf::Clamp01(rect.xMin()) * w, Mathf::Clamp01(rect.yMin()) * h,
                            Mathf::Clamp01(rect.xMax()) * w, Mathf::Clamp01(rect.yMax()) * h);
}

const Matrix4x4& Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The version alone is not enough: another transform could have the same one.
    if (view_.transformId != t->GetInstanceID() || view_.version != t->version()) {
        // Applied right to left: move the camera to the origin, undo its rotation, flip z. For an
        // unrotated camera at (0, 0, -10), the world origin becomes (0, 0, 10), then (0, 0, -10),
        // which is ahead. The transform's scale is left out, so a scaled object does not distort
        // the view.
        view_.matrix = Matrix4x4::Scale(Vector3(1, 1, -1)) * Matrix4x4::Rotate(Quaternion::Inverse(t->rotation())) *
                       Matrix4x4::Translate(-t->position());
        view_.transformId = t->GetInstanceID();
        view_.version = t->version();
    }
    return view_.matrix;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Undoes worldToCameraMatrix step by step: flip z, rotate, translate. It must change together
    // with that matrix.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one) *
           Matrix4x4::Scale(Vector3(1, 1, -1));
}

// The reference is to the cache, so a later call may change what it shows; projection() takes
// copies.
const Matrix4x4& Camera::projectionMatrix() const {
    const std::array<float, 6> fields{orthographic ? 1.0f : 0.0f, orthographicSize, fieldOfView, nearClipPlane,
                                      farClipPlane, aspect()};
    // Comparing bits lets a NaN field match itself instead of forcing a rebuild on every call.
    if (!projection_.made || std::memcmp(fields.data(), projection_.fields.data(), sizeof fields) != 0) {
        const float aspectNow = fields[5];
        // A size of 5 with aspect 2 spans -10..10 across and -5..5 up.
        float halfWidth = orthographicSize * aspectNow;
        projection_.matrix =
            orthographic ? Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane, farClipPlane)
                         : Matrix4x4::Perspective(fieldOfView, aspectNow, nearClipPlane, farClipPlane);
        projection_.fields = fields;
        projection_.made = true;
    }
    return projection_.matrix;
}

Vector3 CameraProjection::WorldToViewportPoint(Vector3 position) const {
    return WorldToViewport(worldToCamera, projection, position);
}

Vector3 CameraProjection::WorldToScreenPoint(Vector3 position) const {
    return ViewportToScreen(WorldToViewportPoint(position), pixels);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    return WorldToViewport(worldToCameraMatrix(), projectionMatrix(), position);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    // In perspective the half height grows with distance: at 90 degrees and z 10 it is 10.
    // Viewport (0.75, 0.5) with aspect 2 then gives view x 0.5 * 10 * 2 = 10 and y 0. In an
    // orthographic view z sets only the depth.
    float halfHeight = orthographic ? orthographicSize
                                    : position.z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    Vector3 view((2 * position.x - 1) * halfHeight * aspect(), (2 * position.y - 1) * halfHeight, -position.z);
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    Rect pixels = pixelRect();
    // The inverse of ViewportToScreen. The camera must cover some pixels, as their extent is the
    // divisor.
    return Vector3((position.x - pixels.x) / pixels.width, (position.y - pixels.y) / pixels.height, position.z);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
    return ViewportToScreen(position, pixelRect());
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const { return projection().WorldToScreenPoint(position); }

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
    Vector3 viewport = ScreenToViewportPoint(position);
    // Two points at the same viewport position, one unit of depth apart, give the direction. This
    // serves both projections: the points spread apart in perspective and differ only along
    // forward in orthographic.
    Vector3 nearPoint = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, nearClipPlane));
    Vector3 beyond = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, nearClipPlane + 1));
    return Ray(nearPoint, beyond - nearPoint);
}

void Camera::Fields(FieldVisitor& f) {
    f("orthographic", orthographic);
    f("orthographicSize", orthographicSize);
    f("fieldOfView", fieldOfView);
    f("nearClipPlane", nearClipPlane);
    f("farClipPlane", farClipPlane);
    f("backgroundColor", backgroundColor);
    RectFields viewport{rect};
    f("rect", viewport);
    f("depth", depth);
    f("cullingMask", cullingMask);
    f("clearFlags", clearFlags);
}

}  // namespace engine
