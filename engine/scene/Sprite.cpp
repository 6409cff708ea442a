/*
 * Shows a rectangle of a texture as one quad, whose corners, texture coordinates and colours are
 * kept ready in _quad for draw(). The successful init paths end in the initWithTexture overload
 * that takes a rotation flag, which resets the state and sets the texture before the rectangle.
 * Later changes of frame, rectangle or flip go through setTextureRect, and changes of colour or
 * opacity through updateColor. With a batch node set, these also mark the sprite dirty, and
 * setTextureRect then leaves the corner positions alone.
 */
#include "engine/scene/Sprite.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include <cstring>

namespace engine {

static const char* kWhiteTextureKey = "/cc_2x2_white_image";

// Made on first use and then found in the texture cache under its key. The buffer is 2 x 2 pixels
// of 4 bytes, all 0xff, which is opaque white.
Texture2D* Sprite::whiteTexture() {
    Texture2D* t = TextureCache::getInstance()->textureForKey(kWhiteTextureKey);
    if (t) return t;
    uint8_t px[2 * 2 * 4];
    std::memset(px, 0xff, sizeof px);
    RefPtr<Image> img = RefPtr<Image>::adopt(new Image());
    img->initWithRawData(px, 2, 2, true);
    return TextureCache::getInstance()->addUIImage(img, kWhiteTextureKey);
}

// Shared by the create methods: a sprite whose init fails is deleted and the caller gets null,
// otherwise an autoreleased sprite.
template <class Init>
static Sprite* make(Init init) {
    auto* s = new Sprite();
    if (init(s)) return autoreleased(s);
    delete s;
    return nullptr;
}

Sprite* Sprite::create() { return make([](Sprite* s) { return s->init(); }); }
Sprite* Sprite::create(const char* file) { return make([&](Sprite* s) { return s->initWithFile(file); }); }
Sprite* Sprite::create(const char* file, const Rect& r) { return make([&](Sprite* s) { return s->initWithFile(file, r); }); }
Sprite* Sprite::createWithTexture(Texture2D* t) { return make([&](Sprite* s) { return s->initWithTexture(t); }); }
Sprite* Sprite::createWithTexture(Texture2D* t, const Rect& r) {
    return make([&](Sprite* s) { return s->initWithTexture(t, r); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* f) { return make([&](Sprite* s) { return s->initWithSpriteFrame(f); }); }
Sprite* Sprite::createWithSpriteFrameName(const char* name) {
    return make([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

// The null texture becomes the white one in setTexture. The rectangle is empty, so draw() skips
// the sprite until it is given a size.
bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) {
        ENGINE_ASSERT(false, "Invalid texture for sprite");
        return false;
    }
    Rect r;
    r.size = texture->getContentSize();
    return initWithTexture(texture, r);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

// The batch node is cleared first, so that setTextureRect writes the corner positions itself. The
// texture must be set before the rectangle, because texture coordinates are fractions of the
// texture's size.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!NodeRGBA::init()) return false;
    _batchNode = nullptr;
    _recursiveDirty = false;
    _dirty = false;
    _opacityModifyRGB = true;
    _blendFunc = BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    _flipX = _flipY = false;
    setAnchorPoint(Point(0.5f, 0.5f));
    _offsetPosition = Point();
    _hasChildren = false;
    _quad = V3F_C4B_T2F_Quad();
    Color4B white(255, 255, 255, 255);
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = white;
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    setBatchNode(nullptr);
    return true;
}

// A null name asserts and fails; a file that gives no texture just fails, and create() then
// returns null. The whole texture is shown.
bool Sprite::initWithFile(const char* file) {
    if (!file) {
        ENGINE_ASSERT(false, "Invalid filename for sprite");
        return false;
    }
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (!t) return false;
    Rect r;
    r.size = t->getContentSize();
    return initWithTexture(t, r);
}

bool Sprite::initWithFile(const char* file, const Rect& rect) {
    if (!file) return false;
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    return t && initWithTexture(t, rect);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        ENGINE_ASSERT(false, "Invalid spriteFrame for sprite");
        return false;
    }
    bool ok = initWithTexture(frame->getTexture(), frame->getRect());
    // The init above knows just the texture and rectangle; this adds the frame's trim offset,
    // rotation and original size.
    setDisplayFrame(frame);
    return ok;
}

bool Sprite::initWithSpriteFrameName(const char* name) {
    if (!name) return false;
    SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!f) {
        log("Sprite: no sprite frame named %s", name);
        return false;
    }
    return initWithSpriteFrame(f);
}

// Null selects the white texture, so _texture is set after this call unless that texture could not
// be made. The rectangle and texture coordinates are not recomputed here; a caller switching to a
// texture of another size must set the rectangle too.
void Sprite::setTexture(Texture2D* texture) {
    if (!texture) texture = whiteTexture();
    if (_texture.get() != texture) {
        _texture = texture;
        updateBlendFunc();
    }
}

// Premultiplied pixels already carry their alpha, so the source factor is GL_ONE and the vertex
// colour must be scaled by the opacity as well. For other textures the blend stage multiplies by
// alpha, and scaling the colour too would darken the sprite twice.
void Sprite::updateBlendFunc() {
    if (!_texture || !_texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        setOpacityModifyRGB(false);
    } else {
        _blendFunc = BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
        setOpacityModifyRGB(true);
    }
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// The content size is the untrimmed size, while the quad covers just the trimmed rectangle within
// it. For an untrimmed 100 x 80, a rectangle of 60 x 40 and an offset of (5, -10), the quad starts
// at x = 5 + 20 = 25 and y = -10 + 20 = 10; with _flipX, x is -5 + 20 = 15.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);
    Point rel = _unflippedOffsetPositionFromCenter;
    if (_flipX) rel.x = -rel.x;
    if (_flipY) rel.y = -rel.y;
    _offsetPosition.x = rel.x + (_contentSize.width - _rect.size.width) / 2;
    _offsetPosition.y = rel.y + (_contentSize.height - _rect.size.height) / 2;
    if (_batchNode) {
        setDirty(true);
    } else {
        float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
        float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
        _quad.bl.vertices = Vertex3F{x1, y1, 0};
        _quad.br.vertices = Vertex3F{x2, y1, 0};
        _quad.tl.vertices = Vertex3F{x1, y2, 0};
        _quad.tr.vertices = Vertex3F{x2, y2, 0};
    }
}

void Sprite::setVertexRect(const Rect& rect) { _rect = rect; }

// Converts points to pixels with the content scale factor, then to fractions of the texture. At
// scale 1, a rectangle at x = 64 and 32 wide in a texture 256 wide spans u from 0.25 to 0.375.
void Sprite::setTextureCoords(const Rect& rectInPoints) {
    Texture2D* tex = _texture.get();
    if (!tex) return;
    float csf = Director::getInstance()->getContentScaleFactor();
    Rect r(rectInPoints.origin.x * csf, rectInPoints.origin.y * csf, rectInPoints.size.width * csf,
           rectInPoints.size.height * csf);
    float aw = float(tex->getPixelsWide()), ah = float(tex->getPixelsHigh());
    // Keeps the divisions below from dividing by zero; the old coordinates stay.
    if (aw <= 0 || ah <= 0) return;
    // Texture rows run from the image's top (v = 0) downwards.
    if (_rectRotated) {
        // Packed turned a quarter clockwise: the frame's width runs down the atlas.
        float left = r.origin.x / aw, right = (r.origin.x + r.size.height) / aw;
        // The rectangle keeps its upright size, so width and height trade places here: a 32 x 16
        // frame takes up 16 pixels across and 32 down.
        float top = r.origin.y / ah, bottom = (r.origin.y + r.size.width) / ah;
        // The sprite's horizontal axis runs along v in this case, so a horizontal flip swaps top
        // and bottom.
        if (_flipX) std::swap(top, bottom);
        if (_flipY) std::swap(left, right);
        _quad.bl.texCoords = Tex2F{left, top};
        _quad.br.texCoords = Tex2F{left, bottom};
        _quad.tl.texCoords = Tex2F{right, top};
        _quad.tr.texCoords = Tex2F{right, bottom};
    } else {
        float left = r.origin.x / aw, right = (r.origin.x + r.size.width) / aw;
        float top = r.origin.y / ah, bottom = (r.origin.y + r.size.height) / ah;
        if (_flipX) std::swap(left, right);
        if (_flipY) std::swap(top, bottom);
        _quad.bl.texCoords = Tex2F{left, bottom};
        _quad.br.texCoords = Tex2F{right, bottom};
        _quad.tl.texCoords = Tex2F{left, top};
        _quad.tr.texCoords = Tex2F{right, top};
    }
}

// The offset must be stored before setTextureRect, which reads it to place the quad. The texture
// must also be in place by then, for the texture coordinates.
void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    _unflippedOffsetPositionFromCenter = frame->getOffset();
    Texture2D* t = frame->getTexture();
    if (t != _texture.get()) setTexture(t);
    _rectRotated = frame->isRotated();
    setTextureRect(frame->getRect(), _rectRotated, frame->getOriginalSize());
}

// Compares rectangle, texture and offset; rotation and original size are not looked at.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) {
    if (!frame) return false;
    return frame->getRect().equals(_rect) && frame->getTexture() == _texture.get() &&
           frame->getOffset() == _unflippedOffsetPositionFromCenter;
}

// Builds a frame from the current state. The offset is the unflipped one, so the frame does not
// carry the sprite's flips.
SpriteFrame* Sprite::displayFrame() {
    return SpriteFrame::createWithTexture(_texture.get(), _rect, _rectRotated, _unflippedOffsetPositionFromCenter,
                                          _contentSize);
}

// Flipping mirrors the texture coordinates and the trim offset, not the node's scale. Passing the
// current content size back keeps the untrimmed size.
void Sprite::setFlipX(bool f) {
    if (_flipX == f) return;
    _flipX = f;
    setTextureRect(_rect, _rectRotated, _contentSize);
}

void Sprite::setFlipY(bool f) {
    if (_flipY == f) return;
    _flipY = f;
    setTextureRect(_rect, _rectRotated, _contentSize);
}

// In these four the base call comes first, because updateColor reads the displayed colour and
// opacity that it maintains.
void Sprite::setColor(const Color3B& c) { NodeRGBA::setColor(c); updateColor(); }
void Sprite::updateDisplayedColor(const Color3B& p) { NodeRGBA::updateDisplayedColor(p); updateColor(); }
void Sprite::setOpacity(uint8_t o) { NodeRGBA::setOpacity(o); updateColor(); }
void Sprite::updateDisplayedOpacity(uint8_t p) { NodeRGBA::updateDisplayedOpacity(p); updateColor(); }

void Sprite::setOpacityModifyRGB(bool m) {
    if (_opacityModifyRGB != m) {
        _opacityModifyRGB = m;
        updateColor();
    }
}

// With _opacityModifyRGB, a red of 200 at opacity 128 becomes 200 * 128 / 255, cut to 100, while
// alpha stays 128. All four corners get the same colour.
void Sprite::updateColor() {
    Color4B c(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (_opacityModifyRGB) {
        c.r = uint8_t(c.r * _displayedOpacity / 255.0f);
        c.g = uint8_t(c.g * _displayedOpacity / 255.0f);
        c.b = uint8_t(c.b * _displayedOpacity / 255.0f);
    }
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = c;
    if (_batchNode) setDirty(true);
}

void Sprite::setBatchNode(Node* batch) {
    _batchNode = batch;
    if (!batch) {
        _atlasIndex = 0;
        _transformToBatch = AffineTransform::identity();
        // While a batch was set, setTextureRect did not write the corners, so they are rebuilt
        // from the current offset and rectangle.
        float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
        float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
        _quad.bl.vertices = Vertex3F{x1, y1, 0};
        _quad.br.vertices = Vertex3F{x2, y1, 0};
        _quad.tl.vertices = Vertex3F{x1, y2, 0};
        _quad.tr.vertices = Vertex3F{x2, y2, 0};
    } else {
        _transformToBatch = AffineTransform::identity();
    }
}

// Children that are not sprites are passed over, together with whatever is below them.
void Sprite::setDirtyRecursively(bool d) {
    _recursiveDirty = d;
    setDirty(d);
    if (_children)
        for (auto& c : *_children)
            if (auto* s = dynamic_cast<Sprite*>(static_cast<Node*>(c.get()))) s->setDirtyRecursively(true);
}

void Sprite::markDirty() {
    Node::markDirty();
    // The _recursiveDirty test avoids walking the children again when this sprite is already
    // flagged.
    if (_batchNode && !_recursiveDirty) setDirtyRecursively(true);
}

void Sprite::setVertexZ(float z) {
    Node::setVertexZ(z);
    if (_batchNode) setDirtyRecursively(true);
}

void Sprite::draw() {
    if (!_shaderProgram) return;
    // Both sides must be zero to skip drawing. The corners are in the node's own space, so the
    // model-view matrix on top of the stack has to be this node's.
    if (_rect.size.width == 0 && _rect.size.height == 0) return; // nothing to cover
    Renderer::getInstance()->drawQuad(_quad, matrix::top(MatrixMode::ModelView), _texture ? _texture->getName() : 0,
                                      _shaderProgram.get(), _blendFunc);
}

} // namespace engine
