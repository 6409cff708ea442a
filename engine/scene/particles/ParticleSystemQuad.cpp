/*
 * Gives each particle slot a quad in a texture atlas and draws the live ones in one call. Texture
 * coordinates are written for all quads when the texture, rectangle or capacity changes, while the
 * base class's update() calls updateQuadWithParticle() to refresh corners and colours on each
 * step. Because live particles are packed at the front, draw() needs only their count.
 */
#include "engine/scene/particles/ParticleSystemQuad.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrame.h"
#include <algorithm>
#include <cmath>

namespace engine {

ParticleSystemQuad* ParticleSystemQuad::create() {
    auto* p = new ParticleSystemQuad();
    if (p->init()) return autoreleased(p);
    delete p;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::create(const char* plistFile) {
    auto* p = new ParticleSystemQuad();
    if (p->initWithFile(plistFile)) return autoreleased(p);
    delete p;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(unsigned int n) {
    auto* p = new ParticleSystemQuad();
    if (p->initWithTotalParticles(n)) return autoreleased(p);
    delete p;
    return nullptr;
}

ParticleSystemQuad::ParticleSystemQuad() = default;
ParticleSystemQuad::~ParticleSystemQuad() = default;

// The atlas gets one quad per particle in the budget, so a particle's index is also its quad's
// index.
bool ParticleSystemQuad::initWithTotalParticles(unsigned int n) {
    if (!ParticleSystem::initWithTotalParticles(n)) return false;
    _atlas = TextureAtlas::createWithTexture(_texture.get(), n);
    if (!_atlas) return false;
    _atlas->increaseTotalQuadsWith(n);
    initTexCoordsWithRect(_textureRect);
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    return true;
}

void ParticleSystemQuad::setTotalParticles(unsigned int n) {
    // Without an atlas only the particle pool has to change; a count out of range is passed on so
    // that the base class refuses and logs it.
    if (!_atlas || n == 0 || n > kMaxParticlesLimit) {
        ParticleSystem::setTotalParticles(n);
        return;
    }
    // The atlas goes first: if it cannot be resized, the particle budget stays as it was and the
    // two still match.
    if (!_atlas->resizeCapacity(n)) return;
    ParticleSystem::setTotalParticles(n);
    _atlas->increaseTotalQuadsWith(n);
    // Quads added by the resize have no texture coordinates yet, and the per-step update does not
    // write them.
    initTexCoordsWithRect(_textureRect);
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    // A null texture leaves the rectangle empty.
    Rect r;
    if (texture) r.size = texture->getContentSize();
    setTextureWithRect(texture, r);
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect) { applyTexture(texture, rect, false); }

void ParticleSystemQuad::applyTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    // The base version is named explicitly because the virtual setTexture() of this class leads
    // back here and would recurse without end.
    if (texture != _texture.get()) ParticleSystem::setTexture(texture);
    if (_atlas) _atlas->setTexture(texture);
    // Both fields are stored before the coordinates are built, since initTexCoordsWithRect() reads
    // the rotation flag and later resizes reuse the rectangle.
    _textureRect = rect;
    _rectRotated = rotated;
    initTexCoordsWithRect(rect);
}

void ParticleSystemQuad::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    if (frame->getOffsetInPixels() != Point()) log("ParticleSystemQuad: the frame's trim offset is ignored");
    applyTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
}

// Converts a rectangle in points to pixels and then to fractions of the texture. With a scale
// factor of 2 and a 200x400 texture, origin (10, 20) and size 30x40 give left 0.1, top 0.1, right
// 0.4 and bottom 0.3; rotated, right is 0.5 and bottom 0.25.
void ParticleSystemQuad::initTexCoordsWithRect(const Rect& pointRect) {
    if (!_atlas || !_texture) return;
    float csf = Director::getInstance()->getContentScaleFactor();
    Rect r(pointRect.origin.x * csf, pointRect.origin.y * csf, pointRect.size.width * csf,
           pointRect.size.height * csf);
    float w = float(_texture->getPixelsWide()), h = float(_texture->getPixelsHigh());
    if (w <= 0 || h <= 0) return;
    // Texture rows run from the picture's top (v = 0) down; a rotated frame
    // runs its width down the texture.
    float left = r.origin.x / w, top = r.origin.y / h;
    float right = (r.origin.x + (_rectRotated ? r.size.height : r.size.width)) / w;
    float bottom = (r.origin.y + (_rectRotated ? r.size.width : r.size.height)) / h;
    Tex2F bl{left, bottom}, br{right, bottom}, tl{left, top}, tr{right, top};
    // The frame is stored turned a quarter clockwise, so its bottom edge runs down the left side
    // of the texture area.
    if (_rectRotated) {
        bl = Tex2F{left, top};
        br = Tex2F{left, bottom};
        tl = Tex2F{right, top};
        tr = Tex2F{right, bottom};
    }
    V3F_C4B_T2F_Quad* quads = _atlas->getQuads();
    // Covers the full capacity, not just live particles, so slots filled later are ready.
    for (unsigned int i = 0; i < _atlas->getCapacity(); ++i) {
        quads[i].bl.texCoords = bl;
        quads[i].br.texCoords = br;
        quads[i].tl.texCoords = tl;
        quads[i].tr.texCoords = tr;
    }
}

void ParticleSystemQuad::updateQuadWithParticle(unsigned int index, const Particle& p, const Point& pos) {
    if (!_atlas || index >= _atlas->getCapacity()) return;
    V3F_C4B_T2F_Quad& q = _atlas->getQuads()[index];
    // The clamp keeps the cast in range; fractions are cut off, so 0.5 becomes 127.
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    // Stepwise colour changes can overshoot the range 0 to 1, so alpha is clamped before it scales
    // the other channels. Red 1 at alpha 0.5 is stored as 127 when premultiplying and as 255
    // otherwise.
    float a = std::clamp(p.color.a, 0.0f, 1.0f);
    Color4B c = _opacityModifyRGB ? Color4B(byte(p.color.r * a), byte(p.color.g * a), byte(p.color.b * a), byte(a))
                                  : Color4B(byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(a));
    q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = c;

    const float half = p.size / 2;
    // Unrotated particles skip the sine and cosine; size 10 at (100, 50) simply spans x 95 to 105
    // and y 45 to 55.
    if (p.rotation != 0) {
        // Spin is clockwise in degrees.
        const float r = -degreesToRadians(p.rotation);
        const float cr = std::cos(r), sr = std::sin(r);
        // Turns the offset about the particle's centre, then moves it into place. At rotation 90
        // the bottom-left offset (-5, -5) becomes (-5, 5), the upper left.
        auto corner = [&](float x, float y) { return Vertex3F{x * cr - y * sr + pos.x, x * sr + y * cr + pos.y, 0}; };
        q.bl.vertices = corner(-half, -half);
        q.br.vertices = corner(half, -half);
        q.tr.vertices = corner(half, half);
        q.tl.vertices = corner(-half, half);
    } else {
        q.bl.vertices = Vertex3F{pos.x - half, pos.y - half, 0};
        q.br.vertices = Vertex3F{pos.x + half, pos.y - half, 0};
        q.tl.vertices = Vertex3F{pos.x - half, pos.y + half, 0};
        q.tr.vertices = Vertex3F{pos.x + half, pos.y + half, 0};
    }
}

void ParticleSystemQuad::draw() {
    // No picture, nothing to show.
    if (!_texture || !_atlas || !_shaderProgram || _particleCount == 0) return;
    gl::beginCustomDraw();
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    gl::blendFunc(_blendFunc.src, _blendFunc.dst);
    _atlas->drawNumberOfQuads(_particleCount, 0);
}

} // namespace engine
