/*
 * Builds sprite frames and keeps their rectangle, offset and original size in both points and
 * pixels. The factories take points and scale them to pixels; the init methods take pixels and
 * derive the points again. The setters for these values write both forms, so the pairs stay in
 * step. A frame made from a file name starts without a texture and loads it through the texture
 * cache when getTexture is first called.
 */
#include "engine/scene/SpriteFrame.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine {

// Read afresh on each conversion. Values already stored in a frame are not rescaled if the factor
// changes later.
static float csf() { return Director::getInstance()->getContentScaleFactor(); }
// With a factor of 2, the rectangle (10, 20, 30, 40) in points becomes (20, 40, 60, 80) in pixels.
static Rect toPixels(const Rect& r) { float s = csf(); return Rect(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s); }
static Rect toPoints(const Rect& r) { float s = csf(); return Rect(r.origin.x / s, r.origin.y / s, r.size.width / s, r.size.height / s); }

// Defined here, where Texture2D is a complete type, because destroying the RefPtr member may need
// to release the texture.
SpriteFrame::~SpriteFrame() = default;

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    // Treats the frame as untrimmed: no rotation, no offset, and an original size equal to the
    // rectangle's.
    return create(file, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect, bool rotated, const Point& offset,
                                 const Size& originalSize) {
    auto* f = new SpriteFrame();
    float s = csf();
    f->initWithTextureFilename(file, toPixels(rect), rotated, offset * s, originalSize * s);
    // The caller owns no reference, so it must retain the frame to keep it.
    return autoreleased(f);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* t, const Rect& rect) {
    return createWithTexture(t, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* t, const Rect& rect, bool rotated, const Point& offset,
                                            const Size& originalSize) {
    auto* f = new SpriteFrame();
    float s = csf();
    f->initWithTexture(t, toPixels(rect), rotated, offset * s, originalSize * s);
    return autoreleased(f);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                  const Point& offsetInPixels, const Size& originalSizeInPixels) {
    _texture = texture;
    _rectInPixels = rectInPixels;
    _rect = toPoints(rectInPixels);
    _offsetInPixels = offsetInPixels;
    _offset = offsetInPixels / csf();
    _originalSizeInPixels = originalSizeInPixels;
    _originalSize = originalSizeInPixels / csf();
    _rotated = rotated;
    return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& file, const Rect& rectInPixels, bool rotated,
                                          const Point& offsetInPixels, const Size& originalSizeInPixels) {
    _textureFilename = file;
    // No image is read here, so a wrong file name shows up only when the texture is requested.
    return initWithTexture(nullptr, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
}

void SpriteFrame::setRect(const Rect& r) { _rect = r; _rectInPixels = toPixels(r); }
void SpriteFrame::setRectInPixels(const Rect& r) { _rectInPixels = r; _rect = toPoints(r); }
void SpriteFrame::setOffset(const Point& o) { _offset = o; _offsetInPixels = o * csf(); }
void SpriteFrame::setOffsetInPixels(const Point& o) { _offsetInPixels = o; _offset = o / csf(); }
void SpriteFrame::setOriginalSize(const Size& s) { _originalSize = s; _originalSizeInPixels = s * csf(); }
void SpriteFrame::setOriginalSizeInPixels(const Size& s) { _originalSizeInPixels = s; _originalSize = s / csf(); }

Texture2D* SpriteFrame::getTexture() {
    // A texture already set takes precedence over the file name. If loading yields null, _texture
    // stays null and the next call tries again.
    if (!_texture && !_textureFilename.empty()) _texture = TextureCache::getInstance()->addImage(_textureFilename);
    return _texture.get();
}

void SpriteFrame::setTexture(Texture2D* t) { _texture = t; }

SpriteFrame* SpriteFrame::copy() const {
    auto* f = new SpriteFrame();
    f->_textureFilename = _textureFilename;
    // The copy shares the texture rather than duplicating it. With the file name copied as well, a
    // frame not yet loaded can still load its texture later.
    f->initWithTexture(_texture.get(), _rectInPixels, _rotated, _offsetInPixels, _originalSizeInPixels);
    return autoreleased(f);
}

} // namespace engine
