/*
 * Plane geometry that takes more than a single expression: rotation about a pivot, overlap and
 * union of rectangles, and the algebra of affine transforms. Results come back as new values and
 * the arguments stay untouched. Translate, rotate and scale put their step in front of the given
 * transform, so the step acts in that transform's local space. Concat takes two whole transforms
 * and applies the left one first.
 */
#include "engine/base/Geometry.h"
#include <algorithm>

namespace engine {

// The angle is in radians. The point is taken relative to the pivot, turned, then moved back: (1,
// 0) turned by pi/2 about (0, 0) ends at about (0, 1).
Point Point::rotateByAngle(const Point& pivot, float angle) const {
    float c = std::cos(angle), s = std::sin(angle);
    Point r = *this - pivot;
    return pivot + Point(r.x * c - r.y * s, r.x * s + r.y * c);
}

Rect Rect::intersection(const Rect& r) const {
    float x0 = std::max(getMinX(), r.getMinX());
    float y0 = std::max(getMinY(), r.getMinY());
    float x1 = std::min(getMaxX(), r.getMaxX());
    float y1 = std::min(getMaxY(), r.getMaxY());
    // Edges that merely touch count as no overlap: x from 0 to 10 against x from 10 to 15 gives x0
    // = x1 = 10 and the zero rectangle.
    if (x1 <= x0 || y1 <= y0) return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// An empty rectangle is not ignored, because its origin still counts: Rect() joined with (5, 5, 2,
// 2) gives (0, 0, 7, 7).
Rect Rect::unionWithRect(const Rect& r) const {
    float x0 = std::min(getMinX(), r.getMinX());
    float y0 = std::min(getMinY(), r.getMinY());
    float x1 = std::max(getMaxX(), r.getMaxX());
    float y1 = std::max(getMaxY(), r.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Point pointApplyAffineTransform(const Point& p, const AffineTransform& t) {
    return Point(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

// A size has no position, so tx and ty are left out. A mirroring transform yields a negative width
// or height.
Size sizeApplyAffineTransform(const Size& s, const AffineTransform& t) {
    return Size(t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height);
}

// Rotation or skew can make any corner the outermost one, so all four are mapped and their
// bounding box is returned. A quarter turn of (0, 0, 4, 2) gives about (-2, 0, 2, 4).
Rect rectApplyAffineTransform(const Rect& r, const AffineTransform& t) {
    Point p[4] = {pointApplyAffineTransform(Point(r.getMinX(), r.getMinY()), t),
                  pointApplyAffineTransform(Point(r.getMaxX(), r.getMinY()), t),
                  pointApplyAffineTransform(Point(r.getMinX(), r.getMaxY()), t),
                  pointApplyAffineTransform(Point(r.getMaxX(), r.getMaxY()), t)};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (auto& q : p) {
        minX = std::min(minX, q.x); maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y); maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The offset passes through the linear part first: under a scale of 2, moving by 3 adds 6 to tx.
AffineTransform affineTransformTranslate(const AffineTransform& t, float tx, float ty) {
    return AffineTransform::make(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty);
}

AffineTransform affineTransformRotate(const AffineTransform& t, float radians) {
    float s = std::sin(radians), c = std::cos(radians);
    return AffineTransform::make(t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx, t.ty);
}

AffineTransform affineTransformScale(const AffineTransform& t, float sx, float sy) {
    return AffineTransform::make(t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty);
}

AffineTransform affineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    return AffineTransform::make(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,
                                 t1.c * t2.a + t1.d * t2.c, t1.c * t2.b + t1.d * t2.d,
                                 t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

AffineTransform affineTransformInvert(const AffineTransform& t) {
    float det = t.a * t.d - t.b * t.c;
    // A zero determinant means there is no inverse; the input comes back unchanged.
    if (det == 0) return t;
    float inv = 1.0f / det;
    return AffineTransform::make(inv * t.d, -inv * t.b, -inv * t.c, inv * t.a,
                                 inv * (t.c * t.ty - t.d * t.tx), inv * (t.b * t.tx - t.a * t.ty));
}

bool affineTransformEqual(const AffineTransform& t1, const AffineTransform& t2) {
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

} // namespace engine
