#pragma once
#include "engine/base/Geometry.h"

namespace engine {

// Column-major 4x4 matrix as GL expects it.
struct Mat4 {
    float m[16];
    Mat4() { setIdentity(); }
    void setIdentity();
    static Mat4 identity() { return Mat4(); }
    static Mat4 ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
    static Mat4 perspective(float fovyDegrees, float aspect, float nearZ, float farZ);
    static Mat4 lookAt(float ex, float ey, float ez, float cx, float cy, float cz, float ux, float uy, float uz);
    static Mat4 translation(float x, float y, float z);
    static Mat4 scaling(float x, float y, float z);
    static Mat4 rotationZ(float radians);
    static Mat4 fromAffine(const AffineTransform& t, float z = 0);
    Mat4 operator*(const Mat4& o) const;
    bool isIdentity() const;
    // Applies the matrix to (x, y, z, 1) and divides by w.
    void transformPoint(float& x, float& y, float& z) const;
};

} // namespace engine
