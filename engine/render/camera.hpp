#pragma once
// A view of the world onto part of the screen. The camera looks along its transform's forward (+z) axis with
// its up axis up. Coordinates:
//   screen   - pixels, origin at the bottom-left of the screen;
//   viewport - 0..1 across the camera's own part of the screen, origin bottom-left;
//   z        - going in and coming out: world units from the camera along its forward axis (negative behind).
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/matrix4x4.hpp"
#include "engine/core/rect.hpp"
#include "engine/core/vector3.hpp"
#include "engine/render/ray.hpp"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };
inline constexpr EnumName kCameraClearFlagsNames[] = {{"SolidColor", 0}, {"Depth", 1}, {"Nothing", 2}};
inline std::span<const EnumName> EnumNames(CameraClearFlags) { return kCameraClearFlagsNames; }

// A camera's mapping from the world to the screen as it stands, its matrices worked out once for many points.
struct CameraProjection {
    Matrix4x4 worldToCamera;
    Matrix4x4 projection;
    Rect pixels;
    float nearClipPlane;

    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 WorldToScreenPoint(Vector3 position) const;
};

class Camera : public Behaviour {
public:
    bool orthographic = false;
    float orthographicSize = 5;      // half the view's height in world units (orthographic)
    float fieldOfView = 60;          // the view's full vertical angle in degrees (perspective)
    float nearClipPlane = 0.3f;      // world units in front of the camera
    float farClipPlane = 1000;
    Color backgroundColor{0.1f, 0.12f, 0.16f, 1};
    Rect rect{0, 0, 1, 1};           // part of the screen drawn into, as fractions of the screen
    float depth = 0;                 // cameras are drawn from low depth to high
    int cullingMask = -1;            // layers drawn, one bit per layer
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    // Every enabled camera on an active object, in creation order.
    static std::vector<Camera*> allCameras();

    // Width over height of pixelRect unless set; 1 while the camera covers no pixels.
    float aspect() const;
    void SetAspect(float value) { aspect_ = value; }
    void ResetAspect() { aspect_.reset(); }
    // rect in screen pixels, clipped to the screen.
    Rect pixelRect() const;

    // World to camera space, where the camera looks down -z (the convention of the projection matrices).
    const Matrix4x4& worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    const Matrix4x4& projectionMatrix() const;
    CameraProjection projection() const { return {worldToCameraMatrix(), projectionMatrix(), pixelRect(), nearClipPlane}; }

    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;
    // From the near plane through the screen point (its z is ignored), away from the camera.
    Ray ScreenPointToRay(Vector3 position) const;

    void Fields(FieldVisitor& f);

private:
    std::optional<float> aspect_;

    // Each matrix is kept with what it was worked out from and worked out again as soon as any of that differs:
    // the transform (its id, and its version, which moves with every change of it or of an ancestor), and the
    // projection's fields with the aspect as it stands (0 or 1 for orthographic, compared bit for bit).
    struct ViewFrom {
        int transformId = 0;
        unsigned long version = 0;
        Matrix4x4 matrix;
    };
    struct ProjectionFrom {
        std::array<float, 6> fields{};
        Matrix4x4 matrix;
        bool made = false;
    };
    mutable ViewFrom view_;
    mutable ProjectionFrom projection_;
};

}  // namespace engine
