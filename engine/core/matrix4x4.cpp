/*
 * Builds, multiplies and inverts 4x4 float matrices that act on column vectors, with translation
 * in the fourth column. Checked element access goes through a table of member pointers, while the
 * products and TRS copy the fields to and from a flat array; in both, an element sits at row + col
 * * 4. Determinant and inverse share one set of 2x2 minors. Translate, Rotate, Scale and Ortho
 * write only some entries and rely on a default matrix being the identity.
 */
#include "engine/core/matrix4x4.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

using Element = float Matrix4x4::*;

// Column-major order, matching the field layout.
constexpr Element kElements[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
    &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
    &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33,
};

// A flat index runs down the columns: 7 is row 3 of column 1, m31.
Element ElementAt(int index) {
    if (index < 0 || index >= 16) throw std::out_of_range("Matrix4x4 index out of range");
    return kElements[index];
}

// Row and column are checked separately because a bad pair can still give a valid flat index: row
// 5, column 0 would land on m11.
Element ElementAt(int row, int col) {
    if (row < 0 || row >= 4 || col < 0 || col >= 4) throw std::out_of_range("Matrix4x4 index out of range");
    return kElements[row + col * 4];
}

// The fields as one array in their order, for the products that run many times a frame. The sums are written
// in the order of Vector4::Dot, so the results are the same to the last bit.
using Elements = std::array<float, 16>;
// bit_cast needs equal sizes. This does not check the order of the fields: reordering them in the
// struct would still compile and change the products.
static_assert(sizeof(Matrix4x4) == sizeof(Elements));

Elements ElementsOf(const Matrix4x4& m) { return std::bit_cast<Elements>(m); }

}  // namespace

float Matrix4x4::operator()(int row, int col) const { return this->*ElementAt(row, col); }
float& Matrix4x4::operator()(int row, int col) { return this->*ElementAt(row, col); }
float Matrix4x4::operator[](int index) const { return this->*ElementAt(index); }
float& Matrix4x4::operator[](int index) { return this->*ElementAt(index); }

Vector4 Matrix4x4::GetColumn(int index) const {
    const Matrix4x4& m = *this;
    return Vector4(m(0, index), m(1, index), m(2, index), m(3, index));
}

Vector4 Matrix4x4::GetRow(int index) const {
    const Matrix4x4& m = *this;
    return Vector4(m(index, 0), m(index, 1), m(index, 2), m(index, 3));
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
    Matrix4x4& m = *this;
    m(0, index) = column.x;
    m(1, index) = column.y;
    m(2, index) = column.z;
    m(3, index) = column.w;
}

void Matrix4x4::SetRow(int index, Vector4 row) {
    Matrix4x4& m = *this;
    m(index, 0) = row.x;
    m(index, 1) = row.y;
    m(index, 2) = row.z;
    m(index, 3) = row.w;
}

Matrix4x4 Matrix4x4::Translate(Vector3 position) {
    Matrix4x4 m;
    m.m03 = position.x;
    m.m13 = position.y;
    m.m23 = position.z;
    return m;
}

// Expects a unit quaternion, since the diagonal terms rest on the squares adding up to 1. For 90
// degrees about z, z and w are about 0.7071, so zz and wz are 1: m00 becomes 0, m10 becomes 1 and
// m01 becomes -1, which turns x into y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m;
    m.m00 = 1.0f - (yy + zz);
    m.m10 = xy + wz;
    m.m20 = xz - wy;
    m.m01 = xy - wz;
    m.m11 = 1.0f - (xx + zz);
    m.m21 = yz + wx;
    m.m02 = xz + wy;
    m.m12 = yz - wx;
    m.m22 = 1.0f - (xx + yy);
    return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    Matrix4x4 m;
    m.m00 = scale.x;
    m.m11 = scale.y;
    m.m22 = scale.z;
    return m;
}

// Equals Translate * Rotate * Scale without the two products: a point is scaled first, then
// rotated, then moved.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Elements m = ElementsOf(Rotate(rotation));
    const float scales[3] = {scale.x, scale.y, scale.z};
    // Multiplying on the right by a scale multiplies whole columns, one factor for each axis.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 4; ++row) m[size_t(col * 4 + row)] *= scales[col];
    // Elements 12 to 14 are m03, m13 and m23, the translation.
    m[12] = position.x;
    m[13] = position.y;
    m[14] = position.z;
    m[15] = 1.0f;
    return std::bit_cast<Matrix4x4>(m);
}

// Maps the box to -1..1 on each axis, looking down negative z: z = -zNear goes to -1 and z = -zFar
// to 1. With left 0 and right 800, x = 800 gives 2 - 1 = 1. Opposite sides must differ, or the
// divisions have a zero denominator.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m;
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

// The angle is the full vertical one: 90 degrees gives a cotangent of 1, and aspect narrows only
// x. With zNear 1 and zFar 3, m22 is -2 and m23 is -3, so z = -1 ends at -1 and z = -3 at 1 after
// the divide by w.
Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    float cotangent = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    // Starts from zero because m33 has to be 0 here; an identity's 1 would be added to w.
    Matrix4x4 m = zero;
    m.m00 = cotangent / aspect;
    m.m11 = cotangent;
    m.m22 = (zFar + zNear) / (zNear - zFar);
    m.m23 = 2.0f * zFar * zNear / (zNear - zFar);
    // Makes w equal to -z, so the divide in MultiplyPoint shrinks what is farther away.
    m.m32 = -1.0f;
    return m;
}

namespace {

// 2x2 minors of the top two rows (s) and bottom two rows (c); determinant and inverse are built
// from them. Done in double so nearly singular matrices keep their digits.
struct Minors {
    // Indexed as row, then column, unlike the column-major fields.
    double a[4][4];
    double s[6];
    double c[6];
    double determinant;

    explicit Minors(const Matrix4x4& m) {
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) a[row][col] = m(row, col);
        // The same index means the same pair of columns in s and c: 0 is columns 0 and 1, 1 is 0
        // and 2, 2 is 0 and 3, 3 is 1 and 2, 4 is 1 and 3, 5 is 2 and 3. The inverse depends on
        // this numbering too.
        s[0] = a[0][0] * a[1][1] - a[1][0] * a[0][1];
        s[1] = a[0][0] * a[1][2] - a[1][0] * a[0][2];
        s[2] = a[0][0] * a[1][3] - a[1][0] * a[0][3];
        s[3] = a[0][1] * a[1][2] - a[1][1] * a[0][2];
        s[4] = a[0][1] * a[1][3] - a[1][1] * a[0][3];
        s[5] = a[0][2] * a[1][3] - a[1][2] * a[0][3];
        c[5] = a[2][2] * a[3][3] - a[3][2] * a[2][3];
        c[4] = a[2][1] * a[3][3] - a[3][1] * a[2][3];
        c[3] = a[2][1] * a[3][2] - a[3][1] * a[2][2];
        c[2] = a[2][0] * a[3][3] - a[3][0] * a[2][3];
        c[1] = a[2][0] * a[3][2] - a[3][0] * a[2][2];
        c[0] = a[2][0] * a[3][1] - a[3][0] * a[2][1];
        // Each top minor meets the bottom minor of the two remaining columns, so the indices in a
        // product add up to 5.
        determinant = s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};

}  // namespace

// Narrowing to float can turn a tiny determinant into 0 while inverse, which tests the double,
// still finds a result.
float Matrix4x4::determinant() const { return static_cast<float>(Minors(*this).determinant); }

Matrix4x4 Matrix4x4::inverse() const {
    Minors n(*this);
    // Only an exact zero counts as singular and gives the zero matrix; a nearly singular matrix is
    // still inverted and can have very large entries.
    if (n.determinant == 0.0) return zero;
    const auto& a = n.a;
    const auto& s = n.s;
    const auto& c = n.c;
    // The adjugate, not yet divided by the determinant. Its first two columns use the bottom
    // minors c and its last two the top minors s, so the signs and indices must change together
    // with Minors.
    double inverseRows[4][4] = {
        {a[1][1] * c[5] - a[1][2] * c[4] + a[1][3] * c[3], -a[0][1] * c[5] + a[0][2] * c[4] - a[0][3] * c[3],
         a[3][1] * s[5] - a[3][2] * s[4] + a[3][3] * s[3], -a[2][1] * s[5] + a[2][2] * s[4] - a[2][3] * s[3]},
        {-a[1][0] * c[5] + a[1][2] * c[2] - a[1][3] * c[1], a[0][0] * c[5] - a[0][2] * c[2] + a[0][3] * c[1],
         -a[3][0] * s[5] + a[3][2] * s[2] - a[3][3] * s[1], a[2][0] * s[5] - a[2][2] * s[2] + a[2][3] * s[1]},
        {a[1][0] * c[4] - a[1][1] * c[2] + a[1][3] * c[0], -a[0][0] * c[4] + a[0][1] * c[2] - a[0][3] * c[0],
         a[3][0] * s[4] - a[3][1] * s[2] + a[3][3] * s[0], -a[2][0] * s[4] + a[2][1] * s[2] - a[2][3] * s[0]},
        {-a[1][0] * c[3] + a[1][1] * c[1] - a[1][2] * c[0], a[0][0] * c[3] - a[0][1] * c[1] + a[0][2] * c[0],
         -a[3][0] * s[3] + a[3][1] * s[1] - a[3][2] * s[0], a[2][0] * s[3] - a[2][1] * s[1] + a[2][2] * s[0]},
    };
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            result(row, col) = static_cast<float>(inverseRows[row][col] / n.determinant);
    return result;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) result.SetColumn(row, GetRow(row));
    return result;
}

// The full product with the divide by w, as a Perspective matrix needs. A point whose w comes out
// as 0 gives non-finite coordinates.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p.x, p.y, p.z, 1.0f);
    return Vector3(r.x / r.w, r.y / r.w, r.z / r.w);
}

// Skips the bottom row and the divide, so it matches MultiplyPoint only when that row is 0, 0, 0,
// 1, as TRS leaves it.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return Vector3(m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
                   m20 * p.x + m21 * p.y + m22 * p.z + m23);
}

// Leaves out the translation column, as suits a direction; scale still applies, so the length can
// change.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return Vector3(m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
                   m20 * v.x + m21 * v.y + m22 * v.z);
}

// The result applies b first and then a: each of its columns is a times the matching column of b.
// Both operands are copied before the sums begin.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    const Elements x = ElementsOf(a), y = ElementsOf(b);
    Elements result;
    for (size_t col = 0; col < 4; ++col)
        for (size_t row = 0; row < 4; ++row)
            result[col * 4 + row] = x[row] * y[col * 4] + x[4 + row] * y[col * 4 + 1] + x[8 + row] * y[col * 4 + 2] +
                                    x[12 + row] * y[col * 4 + 3];
    return std::bit_cast<Matrix4x4>(result);
}

Vector4 operator*(const Matrix4x4& m, Vector4 v) {
    const Elements x = ElementsOf(m);
    // The elements of one row lie four apart in the column-major array.
    auto row = [&](size_t i) { return x[i] * v.x + x[4 + i] * v.y + x[8 + i] * v.z + x[12 + i] * v.w; };
    return Vector4(row(0), row(1), row(2), row(3));
}

// Equality is whatever Vector4's comparison makes of each pair of columns; the first differing
// pair ends the loop.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int col = 0; col < 4; ++col)
        if (a.GetColumn(col) != b.GetColumn(col)) return false;
    return true;
}

}  // namespace engine
