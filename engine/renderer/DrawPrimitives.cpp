/*
 * Draws points, lines, polygons, circles and curves at once with OpenGL, using a colour, point
 * size and line width kept in one static State. Each drawing function passes its vertices to
 * drawPoints(), which has prepare() set up the program and its uniforms and then issues the call
 * through drawArrays(). The program is looked up on the first draw and again when the shader cache
 * holds a different one. The drawing calls need a current GL context.
 */
#include "engine/renderer/DrawPrimitives.h"
#include "engine/base/Log.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/ShaderProgram.h"
#include <cmath>
#include <vector>

namespace engine {

namespace {

struct State {
    // The shader cache owns the program; it is looked up again whenever the
    // cache's entry changes (purged cache, rebuilt context).
    ShaderProgram* program = nullptr;
    // Kept beside the pointer to notice when the same ShaderProgram object holds a new GL program,
    // which makes the cached locations stale.
    GLuint programName = 0;
    GLint colorLocation = -1;
    GLint pointSizeLocation = -1;
    bool initialized = false;
    Color4F color{1, 1, 1, 1};
    float pointSize = 1;
    float lineWidth = 1;
};

// A function-local static is built at first use, so the setters work even during static
// initialisation.
State& st() {
    static State s;
    return s;
}

void lazyInit() {
    State& s = st();
    if (s.initialized) {
        ShaderProgram* current = ShaderCache::getInstance()->programForKey(kShader_Position_uColor);
        // A program that is still missing compares equal as null, so the lookup repeats at each
        // draw but the log line does not.
        if (current == s.program && (!current || current->getProgram() == s.programName)) return;
    }
    ccDrawInit();
}

// Everything a primitive needs before its draw call; false when there is no program.
bool prepare(const Color4F& color) {
    lazyInit();
    ShaderProgram* p = st().program;
    if (!p) return false;
    gl::beginCustomDraw();
    // Uniforms are written to the program in use, so this must precede the calls that set them.
    p->use();
    p->setUniformsForBuiltins();
    GLfloat c[4] = {color.r, color.g, color.b, color.a};
    p->setUniformLocationWith4fv(st().colorLocation, c, 1);
    p->setUniformLocationWith1f(st().pointSizeLocation, st().pointSize);
    gl::enableVertexAttribs(gl::kVertexAttribFlag_Position);
    // With no buffer bound, GL takes the pointer given in drawArrays() as a memory address; with
    // one bound it would be an offset into that buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

// GL reads the vertices during glDrawArrays, so arrays on the caller's stack are good enough.
// Stride 0 means the points are tightly packed.
void drawArrays(GLenum mode, const void* vertices, GLsizei count) {
    glVertexAttribPointer(gl::kVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawArrays(mode, 0, count);
    Renderer::getInstance()->addDrawCalls(1);
}

void drawPoints(GLenum mode, const Point* points, unsigned int n, const Color4F& color) {
    // Empty input leaves before any GL state is touched.
    if (!points || n == 0 || !prepare(color)) return;
    // Point is two packed floats, as GL wants them.
    static_assert(sizeof(Point) == 2 * sizeof(GLfloat), "Point must be two floats");
    drawArrays(mode, points, GLsizei(n));
}

// Returns segments + 1 points, the last repeating the first so that a line strip closes: 4
// segments from angle 0 give 0, 90, 180, 270 and 360 degrees. The angle is in radians, scaling
// applies after it, and segments must not be 0 because it is a divisor.
std::vector<Point> circlePoints(const Point& c, float r, float angle, unsigned int segments, float sx, float sy) {
    std::vector<Point> pts;
    // One place more than the loop fills, for the centre that ccDrawCircle() may append.
    pts.reserve(segments + 2);
    const float step = 2.0f * float(M_PI) / float(segments);
    for (unsigned int i = 0; i <= segments; ++i) {
        float rad = step * float(i) + angle;
        pts.emplace_back(r * std::cos(rad) * sx + c.x, r * std::sin(rad) * sy + c.y);
    }
    return pts;
}

} // namespace

void ccDrawInit() {
    State& s = st();
    s.program = ShaderCache::getInstance()->programForKey(kShader_Position_uColor);
    s.programName = s.program ? s.program->getProgram() : 0;
    if (s.program) {
        s.colorLocation = s.program->getUniformLocationForName("u_color");
        CHECK_GL_ERROR_DEBUG();
        s.pointSizeLocation = s.program->getUniformLocationForName("u_pointSize");
        CHECK_GL_ERROR_DEBUG();
    } else {
        log("DrawPrimitives: no program %s", kShader_Position_uColor);
    }
    // Set even when no program was found; lazyInit() then compares with the cache instead of
    // starting over.
    s.initialized = true;
}

// Forgets the program without deleting it, as the cache owns it. Colour, point size and line width
// are kept, and the next draw looks the program up again.
void ccDrawFree() {
    st().program = nullptr;
    st().programName = 0;
    st().colorLocation = st().pointSizeLocation = -1;
    st().initialized = false;
}

void ccDrawColor4F(float r, float g, float b, float a) { st().color = Color4F(r, g, b, a); }
void ccDrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    st().color = Color4F(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}
Color4F ccDrawGetColor() { return st().color; }

// Only stored here; prepare() sends it to the shader with the next primitive.
void ccPointSize(float pointSize) { st().pointSize = pointSize; }
float ccGetPointSize() { return st().pointSize; }

// Unlike the point size, the width goes to GL immediately. Zero and negative widths are ignored
// because glLineWidth rejects them with an error, and the stored width stays as it was.
void ccLineWidth(float width) {
    if (width <= 0) return;
    gl::beginCustomDraw();
    st().lineWidth = width;
    glLineWidth(width);
}
float ccGetLineWidth() { return st().lineWidth; }

void ccDrawPoint(const Point& point) { drawPoints(GL_POINTS, &point, 1, st().color); }

void ccDrawPoints(const Point* points, unsigned int n) { drawPoints(GL_POINTS, points, n, st().color); }

void ccDrawLine(const Point& origin, const Point& destination) {
    Point v[2] = {origin, destination};
    drawPoints(GL_LINES, v, 2, st().color);
}

// Each line needs two points, so an odd last one is dropped: 5 points draw 2 lines, and a single
// point draws nothing.
void ccDrawLines(const Point* points, unsigned int n) { drawPoints(GL_LINES, points, n & ~1u, st().color); }

void ccDrawLineStrip(const Point* points, unsigned int n) {
    if (n < 2) return;
    drawPoints(GL_LINE_STRIP, points, n, st().color);
}

void ccDrawRect(const Point& o, const Point& d) {
    // The corners run around the edge; listing them in another order would make the outline cross
    // itself.
    Point v[4] = {o, Point(d.x, o.y), d, Point(o.x, d.y)};
    ccDrawPoly(v, 4, true);
}

void ccDrawSolidRect(const Point& o, const Point& d, const Color4F& color) {
    Point v[4] = {o, Point(d.x, o.y), d, Point(o.x, d.y)};
    ccDrawSolidPoly(v, 4, color);
}

void ccDrawPoly(const Point* vertices, unsigned int n, bool closePolygon) {
    if (n < 2) return;
    drawPoints(closePolygon ? GL_LINE_LOOP : GL_LINE_STRIP, vertices, n, st().color);
}

// The fan joins vertices[0] to each following edge, so 4 vertices give triangles 0-1-2 and 0-2-3.
// This fills convex shapes correctly; a concave one can spill outside its outline.
void ccDrawSolidPoly(const Point* vertices, unsigned int n, const Color4F& color) {
    if (n < 3) return;
    drawPoints(GL_TRIANGLE_FAN, vertices, n, color);
}

void ccDrawCircle(const Point& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                  float scaleX, float scaleY) {
    if (segments == 0) return;
    std::vector<Point> pts = circlePoints(center, radius, angle, segments, scaleX, scaleY);
    // The strip ends where the circle began, so this adds the radius at the starting angle.
    if (drawLineToCenter) pts.push_back(center);
    drawPoints(GL_LINE_STRIP, pts.data(), unsigned(pts.size()), st().color);
}

void ccDrawSolidCircle(const Point& center, float radius, float angle, unsigned int segments, float scaleX,
                       float scaleY) {
    if (segments < 3) return;
    std::vector<Point> pts = circlePoints(center, radius, angle, segments, scaleX, scaleY);
    // A circle is convex, so the fan can pivot on the first rim point and needs no centre vertex.
    drawPoints(GL_TRIANGLE_FAN, pts.data(), unsigned(pts.size()), st().color);
}

void ccDrawQuadBezier(const Point& o, const Point& c, const Point& d, unsigned int segments) {
    if (segments == 0) return;
    std::vector<Point> pts(segments + 1);
    for (unsigned int i = 0; i <= segments; ++i) {
        // t runs from exactly 0 to exactly 1, so the curve starts at o and ends at d. At t = 0.5
        // the weights of o, c and d are 0.25, 0.5 and 0.25.
        float t = float(i) / float(segments);
        float u = 1 - t;
        pts[i] = Point(u * u * o.x + 2 * u * t * c.x + t * t * d.x, u * u * o.y + 2 * u * t * c.y + t * t * d.y);
    }
    drawPoints(GL_LINE_STRIP, pts.data(), segments + 1, st().color);
}

void ccDrawCubicBezier(const Point& o, const Point& c1, const Point& c2, const Point& d, unsigned int segments) {
    if (segments == 0) return;
    std::vector<Point> pts(segments + 1);
    for (unsigned int i = 0; i <= segments; ++i) {
        float t = float(i) / float(segments);
        float u = 1 - t;
        // The weights of o, c1, c2 and d, which add up to 1; at t = 0.5 they are 0.125, 0.375,
        // 0.375 and 0.125.
        float a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, e = t * t * t;
        pts[i] = Point(a * o.x + b * c1.x + cc * c2.x + e * d.x, a * o.y + b * c1.y + cc * c2.y + e * d.y);
    }
    drawPoints(GL_LINE_STRIP, pts.data(), segments + 1, st().color);
}

} // namespace engine
