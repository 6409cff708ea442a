/*
 * Cuts a sprite's quad into a pie or a bar for a percentage and draws it with the sprite's texture
 * and blend function. Setters that change the shape empty the vertex list and draw() rebuilds it
 * when empty, while setPercentage() rebuilds at once. The builders work in fractions of the sprite
 * and convert to positions and texture coordinates only as they emit a vertex. Their vertex order
 * is what drawVertices() relies on to pick a fan or strips, so the two must change together.
 * Colour travels through the sprite: it is pushed there, then read back from the quad.
 */
#include "engine/scene/ProgressTimer.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

// A point given as fractions of the sprite (x right, y up) to the sprite's
// texture coordinates, following its quad.
Tex2F texCoordAt(const Sprite* sprite, Point alpha) {
    const V3F_C4B_T2F_Quad& q = sprite->getQuad();
    Point min(q.bl.texCoords.u, q.bl.texCoords.v), max(q.tr.texCoords.u, q.tr.texCoords.v);
    // A rotated frame's bl..tr diagonal runs across the texture the other way round.
    if (sprite->isTextureRectRotated()) std::swap(alpha.x, alpha.y);
    Tex2F t;
    // A plain blend between two corners: with u running from 0.2 to 0.6, a fraction of 0.25 gives
    // 0.15 + 0.15 = 0.3. A flipped sprite, whose first value is the larger, needs no special case.
    t.u = min.x * (1 - alpha.x) + max.x * alpha.x;
    t.v = min.y * (1 - alpha.y) + max.y * alpha.y;
    return t;
}

Vertex2F vertexAt(const Sprite* sprite, const Point& alpha) {
    const V3F_C4B_T2F_Quad& q = sprite->getQuad();
    Vertex2F v;
    // Positions are never swapped for a rotated frame, since the rotation concerns only how the
    // frame lies in the texture. Corners at x 10 and 50 put the fraction 0.25 at 20.
    v.x = q.bl.vertices.x * (1 - alpha.x) + q.tr.vertices.x * alpha.x;
    v.y = q.bl.vertices.y * (1 - alpha.y) + q.tr.vertices.y * alpha.y;
    return v;
}

V2F_C4B_T2F vertexFor(const Sprite* sprite, const Point& alpha) {
    V2F_C4B_T2F v;
    v.vertices = vertexAt(sprite, alpha);
    v.texCoords = texCoordAt(sprite, alpha);
    // One corner's colour serves for every vertex, so a sprite with differing corner colours shows
    // only that of its top left.
    v.colors = sprite->getQuad().tl.colors;
    return v;
}

// Where lines a-b and c-d cross: a + s (b - a) = c + t (d - c). False when parallel.
bool lineIntersect(const Point& a, const Point& b, const Point& c, const Point& d, float* s, float* t) {
    const float denom = (d.y - c.y) * (b.x - a.x) - (d.x - c.x) * (b.y - a.y);
    // Also true when either pair of points coincides. The outputs are left untouched then, so
    // callers must test the result before reading them.
    if (denom == 0) return false;
    *s = ((d.x - c.x) * (a.y - c.y) - (d.y - c.y) * (a.x - c.x)) / denom;
    *t = ((b.x - a.x) * (a.y - c.y) - (b.y - a.y) * (a.x - c.x)) / denom;
    return true;
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    // A null sprite does not fail initialisation; such a timer draws nothing until it gets one.
    if (p->initWithSprite(sprite)) return autoreleased(p);
    delete p;
    return nullptr;
}

ProgressTimer::ProgressTimer() = default;
ProgressTimer::~ProgressTimer() = default;

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!NodeRGBA::init()) return false;
    _percentage = 0;
    _vertices.clear();
    setAnchorPoint(Point(0.5f, 0.5f));
    _type = kTypeRadial;
    _reverseDirection = false;
    _midpoint = Point(0.5f, 0.5f);
    _barChangeRate = Point(1, 1);
    if (sprite) {
        // Taken before setSprite(), which pushes the timer's displayed colour and opacity into the
        // sprite and would otherwise overwrite the sprite's own.
        _realColor = _displayedColor = sprite->getColor();
        _realOpacity = _displayedOpacity = sprite->getOpacity();
    }
    setSprite(sprite);
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == _sprite.get()) return;
    _sprite = sprite;
    if (sprite) {
        setContentSize(sprite->getContentSize());
        pushColorToSprite();
    }
    // The old vertices follow the previous sprite's quad, so they go even when the new sprite is
    // null.
    _vertices.clear();
}

void ProgressTimer::setType(Type type) {
    if (type == _type) return;
    // The old vertices are laid out for the other primitive, so they must not reach drawVertices()
    // with the new type.
    _vertices.clear();
    _type = type;
}

void ProgressTimer::setReverseDirection(bool reverse) {
    if (reverse == _reverseDirection) return;
    _vertices.clear();
    _reverseDirection = reverse;
}

void ProgressTimer::setPercentage(float percentage) {
    if (percentage == _percentage) return;
    _percentage = std::clamp(percentage, 0.0f, 100.0f);
    updateProgress();
}

void ProgressTimer::setMidpoint(const Point& midpoint) {
    _midpoint = Point(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
    _vertices.clear();
}

void ProgressTimer::setBarChangeRate(const Point& rate) {
    _barChangeRate = rate;
    _vertices.clear();
}

void ProgressTimer::pushColorToSprite() {
    if (!_sprite) return;
    // The sprite must be updated before updateColor(), which reads the vertex colour back from its
    // quad.
    _sprite->setColor(_displayedColor);
    _sprite->setOpacity(_displayedOpacity);
    updateColor();
}

void ProgressTimer::setColor(const Color3B& color) {
    // The base class goes first because the push reads the displayed colour.
    NodeRGBA::setColor(color);
    pushColorToSprite();
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    NodeRGBA::setOpacity(opacity);
    pushColorToSprite();
}

void ProgressTimer::updateDisplayedColor(const Color3B& parentColor) {
    NodeRGBA::updateDisplayedColor(parentColor);
    pushColorToSprite();
}

void ProgressTimer::updateDisplayedOpacity(uint8_t parentOpacity) {
    NodeRGBA::updateDisplayedOpacity(parentOpacity);
    pushColorToSprite();
}

void ProgressTimer::setOpacityModifyRGB(bool modify) {
    if (!_sprite) return;
    _sprite->setOpacityModifyRGB(modify);
    updateColor();
}

bool ProgressTimer::isOpacityModifyRGB() { return _sprite && _sprite->isOpacityModifyRGB(); }

void ProgressTimer::updateColor() {
    if (!_sprite) return;
    const Color4B c = _sprite->getQuad().tl.colors;
    // Recolours the vertices in place, so a colour or opacity change needs no new geometry.
    for (auto& v : _vertices) v.colors = c;
}

void ProgressTimer::updateProgress() {
    if (!_sprite) return;
    if (_type == kTypeRadial)
        buildRadialVertices(_sprite.get(), _percentage, _midpoint, _reverseDirection, _vertices);
    else if (_type == kTypeBar)
        buildBarVertices(_sprite.get(), _percentage, _midpoint, _barChangeRate, _reverseDirection, _vertices);
}

void ProgressTimer::buildRadialVertices(Sprite* sprite, float percentage, const Point& mid, bool reverse,
                                        std::vector<V2F_C4B_T2F>& out) {
    out.clear();
    if (!sprite) return;
    // At 25 % clockwise about (0.5, 0.5), alpha is 0.25 and the angle three quarters of a turn
    // counter-clockwise, which takes (0.5, 1) to (1, 0.5).
    const float alpha = std::clamp(percentage, 0.0f, 100.0f) / 100.0f;
    // The sweep starts at twelve o'clock; rotating its end counter-clockwise by
    // 2 pi (1 - alpha) is the same as clockwise by 2 pi alpha.
    const float angle = 2.0f * float(M_PI) * (reverse ? alpha : 1.0f - alpha);
    const Point topMid(mid.x, 1.0f);
    const Point end = topMid.rotateByAngle(mid, angle);
    // Corners in sweep order.
    static const Point cw[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    static const Point ccw[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    const Point* corner = reverse ? ccw : cw;

    int index = 0; // corners passed before the hit point
    Point hit = topMid;
    if (alpha == 1.0f) {
        // A full pie passes all four corners and ends where it began, at the top. At 0 % the index
        // stays 0 and the hit point is the top too, giving a fan without area but a list that is
        // not empty.
        index = 4;
    } else if (alpha > 0.0f) {
        // The sweep line crosses one of five edges: the top edge is split at
        // twelve o'clock, so the first and the last edges are its two halves.
        float minT = FLT_MAX;
        for (int i = 0; i <= 4; ++i) {
            // Edge i runs from corner i back to the one before it, as (i + 3) % 4 is i - 1 wrapped
            // around. That makes i the number of corners already passed. At 25 % clockwise the hit
            // is on edge 1, the right side, after corner (1, 1).
            Point a = corner[i % 4], b = corner[(i + 3) % 4];
            if (i == 0) b = topMid;
            if (i == 4) a = topMid;
            float s = 0, t = 0;
            if (!lineIntersect(a, b, mid, end, &s, &t)) continue;
            // Both halves of the top lie on one line, so only s tells which half was crossed. For
            // the other edges the smallest positive t is enough, being the first side met on the
            // way out.
            if ((i == 0 || i == 4) && !(s >= 0.0f && s <= 1.0f)) continue;
            // A crossing at the midpoint itself (a midpoint on an edge) is no exit.
            if (t > 1e-6f && t < minT) {
                minT = t;
                index = i;
            }
        }
        if (minT < FLT_MAX) hit = mid + (end - mid) * minT;
    }
    out.reserve(size_t(index) + 3);
    out.push_back(vertexFor(sprite, mid));
    out.push_back(vertexFor(sprite, topMid));
    // The 25 % example emits the midpoint, (0.5, 1), (1, 1) and (1, 0.5): four vertices, two
    // triangles.
    for (int i = 0; i < index; ++i) out.push_back(vertexFor(sprite, corner[i]));
    out.push_back(vertexFor(sprite, hit));
}

void ProgressTimer::buildBarVertices(Sprite* sprite, float percentage, const Point& mid, const Point& rate,
                                     bool reverse, std::vector<V2F_C4B_T2F>& out) {
    out.clear();
    if (!sprite) return;
    const float alpha = std::clamp(percentage, 0.0f, 100.0f) / 100.0f;
    // Half extents: an axis with rate 0 stays whole, rate 1 follows the percentage.
    const Point half((1.0f - rate.x) + alpha * rate.x, (1.0f - rate.y) + alpha * rate.y);
    // The value above is the whole width and height, so half of it goes to each side. With rate
    // (1, 0), midpoint (0, 0.5) and 25 %, the size is 0.25 by 1 and x spans -0.125 to 0.125, which
    // slides to 0 to 0.25.
    Point min = mid - half * 0.5f, max = mid + half * 0.5f;
    // Keep the rectangle inside the sprite by sliding it, not cutting it.
    if (min.x < 0) { max.x -= min.x; min.x = 0; }
    // The far edge is handled the same way: -0.125 to 0.125 around a midpoint at 1 becomes 0.75 to
    // 1. The opposite side moves first because it needs the overshoot before it is reset.
    if (max.x > 1) { min.x -= max.x - 1; max.x = 1; }
    if (min.y < 0) { max.y -= min.y; min.y = 0; }
    if (max.y > 1) { min.y -= max.y - 1; max.y = 1; }
    if (!reverse) {
        // Left to right, top before bottom, so that four vertices form two triangles as a strip.
        out.push_back(vertexFor(sprite, Point(min.x, max.y)));
        out.push_back(vertexFor(sprite, Point(min.x, min.y)));
        out.push_back(vertexFor(sprite, Point(max.x, max.y)));
        out.push_back(vertexFor(sprite, Point(max.x, min.y)));
    } else {
        // What lies left and right of the rectangle, as two strips.
        out.push_back(vertexFor(sprite, Point(0, 1)));
        out.push_back(vertexFor(sprite, Point(0, 0)));
        // These two close the first strip, and the next two open the second. The strips are drawn
        // apart, so nothing fills the rectangle between them.
        out.push_back(vertexFor(sprite, Point(min.x, max.y)));
        out.push_back(vertexFor(sprite, Point(min.x, min.y)));
        out.push_back(vertexFor(sprite, Point(max.x, max.y)));
        out.push_back(vertexFor(sprite, Point(max.x, min.y)));
        out.push_back(vertexFor(sprite, Point(1, 1)));
        out.push_back(vertexFor(sprite, Point(1, 0)));
    }
}

void ProgressTimer::drawVertices(Sprite* sprite, ShaderProgram* program, const std::vector<V2F_C4B_T2F>& v, Type type,
                                 bool reverse) {
    // The type and direction passed in must be those the vertices were built with, as the list
    // itself does not record them.
    if (!sprite || !program || v.empty()) return;
    gl::beginCustomDraw();
    program->use();
    program->setUniformsForBuiltins();
    BlendFunc blend = sprite->getBlendFunc();
    gl::blendFunc(blend.src, blend.dst);
    gl::enableVertexAttribs(gl::kVertexAttribFlag_PosColorTex);
    Texture2D* tex = sprite->getTexture();
    gl::bindTexture2D(tex ? tex->getName() : 0);
    // With no buffer bound, the attribute pointers are read as memory addresses. The vector must
    // therefore stay unchanged until the draw calls below are made.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei stride = sizeof(V2F_C4B_T2F);
    const char* base = reinterpret_cast<const char*>(v.data());
    glVertexAttribPointer(gl::kVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V2F_C4B_T2F, vertices));
    // Normalised, so bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(gl::kVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(V2F_C4B_T2F, colors));
    glVertexAttribPointer(gl::kVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V2F_C4B_T2F, texCoords));
    Renderer* r = Renderer::getInstance();
    if (type == kTypeRadial) {
        glDrawArrays(GL_TRIANGLE_FAN, 0, GLsizei(v.size()));
        r->addDrawCalls(1);
    } else if (!reverse || v.size() < 8) {
        // A reversed list with fewer than eight vertices also comes here, as a second strip would
        // read past its end.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        r->addDrawCalls(1);
    } else {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDrawArrays(GL_TRIANGLE_STRIP, 4, 4);
        r->addDrawCalls(2);
    }
}

void ProgressTimer::draw() {
    if (!_sprite) return;
    if (_vertices.empty()) updateProgress();
    drawVertices(_sprite.get(), _shaderProgram.get(), _vertices, _type, _reverseDirection);
}

} // namespace engine
