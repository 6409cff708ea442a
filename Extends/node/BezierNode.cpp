/*
 * Samples a cubic curve into a vertex array and draws a leading part of it as a line strip. Each
 * draw calls update(), which resamples the curve if it is marked dirty, advances the automatic
 * progress by the time since the previous call, and turns progress into the vertex count. The
 * growth therefore runs on the time source and not on the dt of update(float).
 */
#include "Extends/node/BezierNode.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/ShaderProgram.h"
#include <cmath>

using namespace engine;

namespace elf {

namespace {
int64_t steadyMillis() { return static_cast<int64_t>(Clock::monotonicSeconds() * 1000.0); }
BezierNode::TimeSource sTimeSource = steadyMillis;

// The line program, looked up the first time any curve is drawn and again
// whenever the shader cache hands out another one (a rebuilt context).
struct LineProgram {
    ShaderProgram* program = nullptr;
    GLuint name = 0;
    GLint color = -1;
    GLint pointSize = -1;
};

ShaderProgram* lineProgram(GLint* colorLocation) {
    static LineProgram s;
    ShaderProgram* p = ShaderCache::getInstance()->programForKey(kShader_Position_uColor);
    // The GL name is compared as well as the pointer, because the same object may come to hold a
    // newly linked program whose uniform locations have to be looked up again.
    if (p != s.program || (p && p->getProgram() != s.name)) {
        s.program = p;
        s.name = p ? p->getProgram() : 0;
        if (p) {
            s.color = p->getUniformLocationForName("u_color");
            gl::checkError(__FILE__, "lazy_init", __LINE__);
            s.pointSize = p->getUniformLocationForName("u_pointSize");
            gl::checkError(__FILE__, "lazy_init", __LINE__);
        }
    }
    *colorLocation = s.color;
    return p;
}
} // namespace

void BezierNode::setTimeSource(TimeSource source) { sTimeSource = source ? source : steadyMillis; }

BezierNode* BezierNode::create() {
    auto* n = new BezierNode();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

BezierNode::BezierNode() : _points(51) {
    _control[0] = Point(-100, 0);
    _control[1] = Point(-100, 100);
    _control[2] = Point(100, -100);
    _control[3] = Point(100, 0);
}

void BezierNode::setPrecision(int n) {
    if (n <= 1 || n == _precision) return;
    _precision = n;
    // n segments need n + 1 points, both ends included; the zeros put here are overwritten at the
    // next update() because the curve is marked dirty.
    _points.assign(size_t(n) + 1, Point());
    _dirty = true;
}

void BezierNode::setControlPoints(float x, float y, int index) {
    if (index < 0 || index > 3) {
        log("BezierNode: control point %d is not one of 0 to 3", index);
        return;
    }
    _control[index] = Point(x, y);
    _dirty = true;
}

Point BezierNode::getControlPoint(int index) const { return index >= 0 && index <= 3 ? _control[index] : Point(); }

double BezierNode::bezierat(double a, double b, double c, double d, double t) {
    const double u = 1.0 - t;
    // The weights sum to 1, giving a at t = 0 and d at t = 1. For the default x values -100, -100,
    // 100, 100 at t = 0.5 the terms are -12.5, -37.5, 37.5 and 12.5, so the result is 0.
    return u * u * u * a + 3.0 * t * u * u * b + 3.0 * t * t * u * c + t * t * t * d;
}

void BezierNode::update() {
    if (_dirty) {
        _dirty = false;
        for (int j = 0; j <= _precision; ++j) {
            const double t = double(j) / double(_precision);
            _points[size_t(j)] = Point(float(bezierat(_control[0].x, _control[1].x, _control[2].x, _control[3].x, t)),
                                       float(bezierat(_control[0].y, _control[1].y, _control[2].y, _control[3].y, t)));
        }
    }
    const int64_t now = sTimeSource();
    if (_autoProgress) {
        if (!(_autoProgressTime > 0)) {
            // No growth time: the whole curve, not a division by zero.
            _progress = 1.0f;
        } else if (_lastTime >= 0) {
            // With a time of 1000, a 16 ms gap adds 0.016. Once progress has reached 1 the next
            // update sets it back to 0, so the growth repeats.
            if (_progress < 1.0f)
                _progress += float(now - _lastTime) / _autoProgressTime;
            else
                _progress = 0.0f;
        }
    }
    // Stored even while auto progress is off, so switching it on does not count the time before as
    // growth.
    _lastTime = now;
    const int all = _precision + 1;
    // Progress is a fraction; a wild value (NaN, huge) still draws something sane.
    float p = _progress;
    if (!(p > 0)) p = 0;
    if (p > 1) p = 1;
    int count = int(float(all) * p);
    if (count > all) count = all;
    // A line strip needs two points, so progress 0 still shows the first segment. Halfway along 51
    // points, 25.5 is cut to 25.
    if (count < 2) count = 2;
    _vertexCount = count;
}

void BezierNode::draw() {
    matrix::push();
    const Size& s = getContentSize();
    matrix::translate(s.width / 2, s.height / 2, 0);
    update();
    gl::beginCustomDraw();
    gl::blendFunc(_blendFunc.src, _blendFunc.dst);
    // glLineWidth rejects widths of 0 or less; for those the width set earlier stays in force.
    if (_lineWidth > 0) glLineWidth(_lineWidth);
    GLint colorLocation = -1;
    if (ShaderProgram* p = lineProgram(&colorLocation)) {
        const Color3B& c = getDisplayedColor();
        p->use();
        p->setUniformsForBuiltins();
        GLfloat color[4] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, getDisplayedOpacity() / 255.0f};
        p->setUniformLocationWith4fv(colorLocation, color, 1);
        gl::enableVertexAttribs(gl::kVertexAttribFlag_Position);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(gl::kVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, _points.data());
        glDrawArrays(GL_LINE_STRIP, 0, _vertexCount);
        Renderer::getInstance()->addDrawCalls(1);
    }
    matrix::pop();
}

} // namespace elf
