/*
 * Builds and combines 4x4 matrices in which the element at a given row and column sits at m[column
 * * 4 + row], so the translation occupies m[12] to m[14]. Each builder starts from the identity
 * that the constructor writes and overwrites only the elements that differ. Points are treated as
 * columns, so in a product the right-hand matrix acts first.
 */
#include "engine/base/Mat4.h"
#include <cmath>
#include <cstring>

namespace engine {

void Mat4::setIdentity() {
    std::memset(m, 0, sizeof m);
    m[0] = m[5] = m[10] = m[15] = 1.f;
}

// Maps the box to -1..1 on each axis, with z = -n going to -1 and z = -f to 1. For l = 0 and r =
// 800, m[0] is 0.0025 and m[12] is -1, so x = 400 lands on 0. The two limits of each pair must
// differ, since their difference is a divisor.
Mat4 Mat4::ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.m[0] = 2.f / (r - l);
    o.m[5] = 2.f / (t - b);
    o.m[10] = -2.f / (f - n);
    o.m[12] = -(r + l) / (r - l);
    o.m[13] = -(t + b) / (t - b);
    o.m[14] = -(f + n) / (f - n);
    return o;
}

// fovy is the full vertical angle in degrees; half of it is used, so 90 gives a cotangent of 1.
// Inputs that would divide by zero return the identity.
Mat4 Mat4::perspective(float fovy, float aspect, float n, float f) {
    Mat4 o;
    float r = degreesToRadians(fovy / 2);
    float dz = f - n;
    float s = std::sin(r);
    if (dz == 0 || s == 0 || aspect == 0) return o;
    float cot = std::cos(r) / s;
    o.m[0] = cot / aspect;
    o.m[5] = cot;
    o.m[10] = -(f + n) / dz;
    // Puts -z into w, so the later division shrinks what is farther away. For that, m[15] must
    // also drop from the identity's 1 to 0.
    o.m[11] = -1;
    o.m[14] = -2 * n * f / dz;
    o.m[15] = 0;
    return o;
}

// Derives side and true up vectors from the view direction by cross products, so the given up need
// not be perpendicular to it. The identity is returned when eye and centre coincide, up is zero,
// or up is parallel to the view.
Mat4 Mat4::lookAt(float ex, float ey, float ez, float cx, float cy, float cz, float ux, float uy, float uz) {
    float fx = cx - ex, fy = cy - ey, fz = cz - ez;
    float fl = std::sqrt(fx * fx + fy * fy + fz * fz);
    if (fl == 0) return Mat4();
    fx /= fl; fy /= fl; fz /= fl;
    float ul = std::sqrt(ux * ux + uy * uy + uz * uz);
    if (ul == 0) return Mat4();
    ux /= ul; uy /= ul; uz /= ul;
    float sx = fy * uz - fz * uy, sy = fz * ux - fx * uz, sz = fx * uy - fy * ux;
    float sl = std::sqrt(sx * sx + sy * sy + sz * sz);
    if (sl == 0) return Mat4();
    sx /= sl; sy /= sl; sz /= sl;
    float vx = sy * fz - sz * fy, vy = sz * fx - sx * fz, vz = sx * fy - sy * fx;
    Mat4 o;
    o.m[0] = sx; o.m[4] = sy; o.m[8] = sz;
    o.m[1] = vx; o.m[5] = vy; o.m[9] = vz;
    o.m[2] = -fx; o.m[6] = -fy; o.m[10] = -fz;
    // The translation acts first, bringing the eye to the origin before the axes are turned.
    return o * translation(-ex, -ey, -ez);
}

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 o;
    o.m[12] = x; o.m[13] = y; o.m[14] = z;
    return o;
}

Mat4 Mat4::scaling(float x, float y, float z) {
    Mat4 o;
    o.m[0] = x; o.m[5] = y; o.m[10] = z;
    return o;
}

Mat4 Mat4::rotationZ(float radians) {
    Mat4 o;
    float c = std::cos(radians), s = std::sin(radians);
    o.m[0] = c; o.m[1] = s; o.m[4] = -s; o.m[5] = c;
    return o;
}

Mat4 Mat4::fromAffine(const AffineTransform& t, float z) {
    Mat4 o;
    o.m[0] = t.a; o.m[1] = t.b;
    o.m[4] = t.c; o.m[5] = t.d;
    o.m[12] = t.tx; o.m[13] = t.ty; o.m[14] = z;
    return o;
}

// Each element is a row of this matrix times a column of o. The result goes into a separate matrix
// because every operand element is read several times.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

// Compares bytes, so a -0.0 left by some calculation makes the answer false although it equals 0.
bool Mat4::isIdentity() const {
    static const Mat4 id;
    return std::memcmp(m, id.m, sizeof m) == 0;
}

void Mat4::transformPoint(float& x, float& y, float& z) const {
    float X = m[0] * x + m[4] * y + m[8] * z + m[12];
    float Y = m[1] * x + m[5] * y + m[9] * z + m[13];
    float Z = m[2] * x + m[6] * y + m[10] * z + m[14];
    float W = m[3] * x + m[7] * y + m[11] * z + m[15];
    // The division is skipped for w = 1, where it changes nothing, and for w = 0, where it is
    // impossible.
    if (W != 0 && W != 1) { X /= W; Y /= W; Z /= W; }
    x = X; y = Y; z = Z;
}

} // namespace engine
