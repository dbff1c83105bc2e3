#include "engine/core/quaternion.hpp"

#include <cmath>

namespace engine {
namespace {

// Below this cos(x) the Y and Z turns share an axis and only their sum or difference is defined.
// A float quaternion built with x = ±90 leaves cos(x) at about 3e-7; treating anything under the
// threshold as exact gimbal costs at most about 2e-4 degrees.
constexpr double kGimbalCosine = 2e-6;

double WrapDegrees(double radians) {
    double degrees = radians * (180.0 / 3.14159265358979323846);
    // fmod gives back any value under a full turn as it is; an arctangent's always is.
    if (!(std::fabs(degrees) < 360.0)) degrees = std::fmod(degrees, 360.0);
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

float ToFloatDegrees(double degrees) {
    float result = static_cast<float>(degrees);
    return result >= 360.0f ? 0.0f : result;
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosine = Quaternion::Dot(a, b);
    if (cosine < 0.0f) {
        b = Quaternion(-b.x, -b.y, -b.z, -b.w);
        cosine = -cosine;
    }
    float weightA = 1.0f - t;
    float weightB = t;
    // Nearly parallel: the sine below vanishes, and a straight blend is just as good.
    if (cosine < 0.9995f) {
        float theta = std::acos(cosine);
        float sine = std::sin(theta);
        weightA = std::sin(weightA * theta) / sine;
        weightB = std::sin(weightB * theta) / sine;
    }
    return Quaternion(a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB, a.z * weightA + b.z * weightB,
                      a.w * weightA + b.w * weightB)
        .normalized();
}

// Rotation taking the unit axes to the orthonormal basis (right, up, forward).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    float trace = r.x + u.y + f.z;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        return Quaternion((u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s);
    }
    if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        return Quaternion(0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s);
    }
    if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        return Quaternion((u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s);
    }
    float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    return Quaternion((f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s);
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    float halfX = x * Mathf::Deg2Rad * 0.5f;
    float halfY = y * Mathf::Deg2Rad * 0.5f;
    float halfZ = z * Mathf::Deg2Rad * 0.5f;
    float sx = std::sin(halfX), cx = std::cos(halfX);
    float sy = std::sin(halfY), cy = std::cos(halfY);
    float sz = std::sin(halfZ), cz = std::cos(halfZ);
    // Expanded qy * qx * qz.
    return Quaternion(cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                      cy * cx * cz + sy * sx * sz);
}

Vector3 Quaternion::eulerAngles() const {
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n == 0.0) return Vector3();
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Rotation matrix entries of Ry * Rx * Rz that the angles are read from.
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double m01 = 2.0 * (qx * qy - qw * qz);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m10 = 2.0 * (qx * qy + qw * qz);
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double m12 = 2.0 * (qy * qz - qw * qx);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    // A turn about z alone (the common case of a 2D scene) leaves m02 and m12 at (signed) zero and m22 at 1,
    // where the hypot and the first two arctangents are exact: they are skipped with the same results.
    const bool aboutZ = qx == 0.0 && qy == 0.0;
    double cosX = aboutZ ? 1.0 : std::hypot(m02, m22);
    double angleX = aboutZ ? -m12 : std::atan2(-m12, cosX);
    double angleY = aboutZ ? m02 : std::atan2(m02, m22);
    double angleZ = std::atan2(m10, m11);
    if (cosX < kGimbalCosine) {
        angleZ = 0.0;
        angleY = m12 < 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
    }
    return Vector3(ToFloatDegrees(WrapDegrees(angleX)), ToFloatDegrees(WrapDegrees(angleY)),
                   ToFloatDegrees(WrapDegrees(angleZ)));
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 unit = axis.normalized();
    if (unit == Vector3::zero) return identity;
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return Quaternion(unit.x * s, unit.y * s, unit.z * s, std::cos(half));
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = normalized();
    Vector3 v(q.x, q.y, q.z);
    float sine = v.magnitude();
    degrees = 2.0f * std::atan2(sine, q.w) * Mathf::Rad2Deg;
    axis = sine > 1e-6f ? v / sine : Vector3::right;
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n == 0.0f) return q;
    return Quaternion(-q.x / n, -q.y / n, -q.z / n, q.w / n);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // Read from the relative rotation rather than acos(dot), which loses small angles.
    Quaternion d = Inverse(a) * b;
    float sine = Vector3(d.x, d.y, d.z).magnitude();
    return 2.0f * std::atan2(sine, std::fabs(d.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::normalized() const {
    float n = std::sqrt(Dot(*this, *this));
    if (n < Mathf::Epsilon) return identity;
    return Quaternion(x / n, y / n, z / n, w / n);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float weightA = 1.0f - t;
    float weightB = t * sign;
    return Quaternion(a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB, a.z * weightA + b.z * weightB,
                      a.w * weightA + b.w * weightB)
        .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero) return identity;
    Vector3 r = Vector3::Cross(upwards, f).normalized();
    // Up parallel to forward leaves the roll undefined; take the shortest turn onto forward.
    if (r == Vector3::zero) return FromToRotation(Vector3::forward, f);
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a == Vector3::zero || b == Vector3::zero) return identity;
    float cosine = Vector3::Dot(a, b);
    if (cosine < -1.0f + 1e-6f) {
        // Opposite vectors: any axis perpendicular to them will do.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + cosine).normalized();
}

}  // namespace engine
