/*
 * Builds, inverts and takes apart 2D affine transforms by working on the columns (a, b) and (c,
 * d), the images of the x and y axes.
 */
#include "platform/world/Matrix2D.h"

#include <cmath>
#include <numbers>

namespace Platform {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
}

Matrix2D Matrix2D::Rotate(float degrees) {
    // Exact values for the quarter turns keep axis-aligned pictures on whole pixels.
    float r = std::fmod(degrees, 360.f);
    // fmod keeps the sign, so -90 becomes 270 and still meets the exact case below.
    if (r < 0) r += 360.f;
    float s, co;
    if (r == 0.f) {
        s = 0;
        co = 1;
    } else if (r == 90.f) {
        s = 1;
        co = 0;
    } else if (r == 180.f) {
        s = 0;
        co = -1;
    } else if (r == 270.f) {
        s = -1;
        co = 0;
    } else {
        s = std::sin(r * kDegToRad);
        co = std::cos(r * kDegToRad);
    }
    return {co, s, -s, co, 0, 0};
}

Matrix2D Matrix2D::TRS(Vector2 position, float rotationDegrees, Vector2 scale) {
    Matrix2D m = Rotate(rotationDegrees);
    // Scaling the columns equals Rotate * Scale without a full product.
    m.a *= scale.x;
    m.b *= scale.x;
    m.c *= scale.y;
    m.d *= scale.y;
    m.tx = position.x;
    m.ty = position.y;
    return m;
}

Matrix2D Matrix2D::Inverse() const {
    const float det = Determinant();
    if (std::fabs(det) < 1e-12f) return Identity();
    const float inv = 1.f / det;
    Matrix2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // Undoes the move after the linear part: the new offset is minus the inverted part applied to
    // (tx, ty).
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

float Matrix2D::RotationDegrees() const { return std::atan2(b, a) / kDegToRad; }

Vector2 Matrix2D::LossyScale() const {
    const float sx = std::sqrt(a * a + b * b);
    const float sy = std::sqrt(c * c + d * d);
    // The columns cannot tell which axis was mirrored, so a scale of (1, -1) comes back as (-1,
    // 1).
    return {Determinant() < 0 ? -sx : sx, sy};
}

bool Matrix2D::ApproxEquals(const Matrix2D& o, float eps) const {
    return std::fabs(a - o.a) <= eps && std::fabs(b - o.b) <= eps && std::fabs(c - o.c) <= eps &&
           std::fabs(d - o.d) <= eps && std::fabs(tx - o.tx) <= eps && std::fabs(ty - o.ty) <= eps;
}

}  // namespace Platform
