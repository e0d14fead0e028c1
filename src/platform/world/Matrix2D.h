#pragma once

#include "platform/core/Math.h"

namespace Platform {

// 2D affine transform, column vectors:  x' = a·x + c·y + tx,  y' = b·x + d·y + ty.
// A * B applies B first, then A (so parent * local maps local points to the parent's space).
struct Matrix2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Matrix2D Identity() { return {}; }
    static constexpr Matrix2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Matrix2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Matrix2D Rotate(float degrees);
    // Translate * Rotate * Scale: the usual placement of an object in its parent.
    static Matrix2D TRS(Vector2 position, float rotationDegrees, Vector2 scale);

    constexpr Matrix2D operator*(const Matrix2D& m) const {
        return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }
    constexpr Vector2 TransformPoint(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vector2 TransformVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float Determinant() const { return a * d - b * c; }
    // Identity when the matrix cannot be inverted (a zero scale), so callers never get NaNs.
    Matrix2D Inverse() const;

    constexpr Vector2 Translation() const { return {tx, ty}; }
    // Angle of the transformed x axis, in degrees.
    float RotationDegrees() const;
    // Lengths of the transformed axes; x is negative when the transform mirrors.
    Vector2 LossyScale() const;

    bool ApproxEquals(const Matrix2D& o, float eps = 1e-4f) const;
};

}  // namespace Platform
