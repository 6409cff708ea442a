/*
 * Value types for points, sizes and rectangles in floats, plus the affine transform that maps
 * them. The small operations are inline here, and the longer ones are only declared. A Rect is
 * built from a Point and a Size, and its edges and tests are derived from those two on each call,
 * so no cached edge can go stale. Comparisons are exact except for fuzzyEquals, which takes a
 * tolerance.
 */
#pragma once
#include <cmath>

namespace engine {

struct Point {
    float x = 0, y = 0;
    Point() = default;
    Point(float x_, float y_) : x(x_), y(y_) {}
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    Point operator-() const { return {-x, -y}; }
    Point operator*(float s) const { return {x * s, y * s}; }
    Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(const Point& o) { x += o.x; y += o.y; return *this; }
    Point& operator-=(const Point& o) { x -= o.x; y -= o.y; return *this; }
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
    bool equals(const Point& o) const { return *this == o; }
    // The tolerance applies to each axis separately and includes its limits, so the accepted area
    // is a square of side 2 * var rather than a circle. With var = 1, (0, 0) matches (1, 1)
    // although they are about 1.41 apart.
    bool fuzzyEquals(const Point& o, float var) const {
        return x - var <= o.x && o.x <= x + var && y - var <= o.y && o.y <= y + var;
    }
    float getLength() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, which is enough for comparing lengths with each other or with a
    // squared limit.
    float getLengthSq() const { return x * x + y * y; }
    float getDistance(const Point& o) const { return (*this - o).getLength(); }
    float dot(const Point& o) const { return x * o.x + y * o.y; }
    // The sign tells the side: (1, 0) cross (0, 1) is 1, positive when o lies counter-clockwise
    // from this vector with y pointing up. Parallel vectors give 0.
    float cross(const Point& o) const { return x * o.y - y * o.x; }
    // A zero vector has no direction, so (1, 0) stands in for it and the division by zero is
    // avoided.
    Point normalize() const { float l = getLength(); return l == 0 ? Point(1, 0) : *this / l; }
    // Radians from the positive x axis, between -pi and pi: (0, 1) gives pi/2 and (0, -1) gives
    // -pi/2.
    float getAngle() const { return std::atan2(y, x); }
    Point rotateByAngle(const Point& pivot, float angle) const;
    // Alpha is not clamped: 0 gives this point, 1 gives o, and values outside that range
    // extrapolate along the line.
    Point lerp(const Point& o, float alpha) const { return *this * (1.f - alpha) + o * alpha; }
};

struct Size {
    float width = 0, height = 0;
    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    Size operator*(float s) const { return {width * s, height * s}; }
    Size operator/(float s) const { return {width / s, height / s}; }
    Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    bool equals(const Size& o) const { return *this == o; }
};

// The origin is the corner with the smallest coordinates as long as the size is not negative, and
// the size is never normalised. With a negative width getMaxX() lies below getMinX(), and
// containsPoint() is then false for every point.
struct Rect {
    Point origin;
    Size size;
    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    Rect(const Point& o, const Size& s) : origin(o), size(s) {}
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }
    bool equals(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator==(const Rect& o) const { return equals(o); }
    // Inclusive on all four edges.
    bool containsPoint(const Point& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Looks for a gap on either axis and negates the result. Touching edges leave no gap, so they
    // count as intersecting here, while intersection() returns a zero rectangle for the same pair.
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // Overlap of the two rectangles; a zero rectangle when they do not overlap.
    Rect intersection(const Rect& r) const;
    // Smallest rectangle that covers both, including any space between them.
    Rect unionWithRect(const Rect& r) const;
};

inline Point ccp(float x, float y) { return Point(x, y); }
inline Size CCSizeMake(float w, float h) { return Size(w, h); }
inline Rect CCRectMake(float x, float y, float w, float h) { return Rect(x, y, w, h); }

// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    // The defaults form the identity, which is why identity() can return an empty initialiser.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static AffineTransform identity() { return {}; }
    static AffineTransform make(float a, float b, float c, float d, float tx, float ty) {
        AffineTransform t;
        t.a = a; t.b = b; t.c = c; t.d = d; t.tx = tx; t.ty = ty;
        return t;
    }
};

Point pointApplyAffineTransform(const Point& p, const AffineTransform& t);
Size sizeApplyAffineTransform(const Size& s, const AffineTransform& t);
Rect rectApplyAffineTransform(const Rect& r, const AffineTransform& t);
AffineTransform affineTransformTranslate(const AffineTransform& t, float tx, float ty);
AffineTransform affineTransformRotate(const AffineTransform& t, float radians);
AffineTransform affineTransformScale(const AffineTransform& t, float sx, float sy);
// t1 applied first, then t2.
AffineTransform affineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
// Returns t itself when it cannot be inverted, that is when a * d - b * c is exactly 0.
AffineTransform affineTransformInvert(const AffineTransform& t);
bool affineTransformEqual(const AffineTransform& t1, const AffineTransform& t2);

// The factors are pi/180 and 180/pi rounded to float, so a round trip may differ in the last
// digits.
inline float degreesToRadians(float d) { return d * 0.01745329252f; }
inline float radiansToDegrees(float r) { return r * 57.29577951f; }

} // namespace engine
