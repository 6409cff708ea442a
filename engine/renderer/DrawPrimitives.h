#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

// Immediate drawing of points, lines and polygons in the current model-view
// space with the "ShaderPosition_uColor" program. Each call is one draw. The
// colour, point size and line width are sticky state shared by all calls; the
// blend function is whatever the caller set, so shape nodes can choose theirs.
namespace engine {

// Looks up the program and its uniforms; done lazily by the first draw, and
// again after ccDrawFree() (a lost GL context).
void ccDrawInit();
void ccDrawFree();

void ccDrawColor4F(float r, float g, float b, float a);
void ccDrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
Color4F ccDrawGetColor();
void ccPointSize(float pointSize);
float ccGetPointSize();
void ccLineWidth(float width);
float ccGetLineWidth();

void ccDrawPoint(const Point& point);
void ccDrawPoints(const Point* points, unsigned int numberOfPoints);
void ccDrawLine(const Point& origin, const Point& destination);
// Separate segments: points 0-1, 2-3, ...
void ccDrawLines(const Point* points, unsigned int numberOfPoints);
void ccDrawLineStrip(const Point* points, unsigned int numberOfPoints);
void ccDrawRect(const Point& origin, const Point& destination);
void ccDrawSolidRect(const Point& origin, const Point& destination, const Color4F& color);
// Outline; open (a line strip) unless closePolygon.
void ccDrawPoly(const Point* vertices, unsigned int numberOfPoints, bool closePolygon);
// Filled convex polygon (a triangle fan) in the given colour; the current draw
// colour is left as it was.
void ccDrawSolidPoly(const Point* vertices, unsigned int numberOfPoints, const Color4F& color);
void ccDrawCircle(const Point& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                  float scaleX = 1.0f, float scaleY = 1.0f);
void ccDrawSolidCircle(const Point& center, float radius, float angle, unsigned int segments, float scaleX = 1.0f,
                       float scaleY = 1.0f);
void ccDrawQuadBezier(const Point& origin, const Point& control, const Point& destination, unsigned int segments);
void ccDrawCubicBezier(const Point& origin, const Point& control1, const Point& control2, const Point& destination,
                       unsigned int segments);

} // namespace engine
