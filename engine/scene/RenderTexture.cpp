/*
 * Renders into a texture through a frame buffer object and shows the result with a sprite.
 * Initialisation creates the texture, the frame buffer, an optional depth or stencil buffer and
 * the sprite. begin() saves the current target, viewport and scissor state, pushes both matrices
 * and redirects drawing; end() puts them back, so each begin() that takes effect needs its own
 * end(). Clearing, drawing children and reading pixels back are all built on that pair, and
 * without a frame buffer begin() changes nothing.
 */
#include "engine/scene/RenderTexture.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include <cstring>
#include <new>
#include <vector>

namespace engine {

RenderTexture* RenderTexture::create(int w, int h) {
    return create(w, h, Texture2D::PixelFormat::RGBA8888, 0);
}

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format) { return create(w, h, format, 0); }

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format, GLenum depthStencilFormat) {
    auto* rt = new RenderTexture();
    if (rt->initWithWidthAndHeight(w, h, format, depthStencilFormat)) return autoreleased(rt);
    // The destructor frees whatever GL objects a failed initialisation had already made.
    delete rt;
    return nullptr;
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() { releaseGL(); }

void RenderTexture::releaseGL() {
    // Queued drawing may still depend on these objects, so it is dealt with before they are
    // deleted.
    if (_fbo || _depthRenderBuffer) gl::beginCustomDraw();
    if (_fbo) {
        glDeleteFramebuffers(1, &_fbo);
        // Zeroing the name makes a second call harmless and tells begin() that there is no target.
        _fbo = 0;
    }
    if (_depthRenderBuffer) {
        glDeleteRenderbuffers(1, &_depthRenderBuffer);
        _depthRenderBuffer = 0;
    }
}

// Without NPOT support, 100 x 60 pixels need a 128 x 64 texture. The content size given to the
// texture stays 100 x 60.
void RenderTexture::textureSizeFor(unsigned int w, unsigned int h, bool npot, unsigned int* outW, unsigned int* outH) {
    *outW = npot ? w : Texture2D::nextPOT(w);
    *outH = npot ? h : Texture2D::nextPOT(h);
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format) {
    return initWithWidthAndHeight(w, h, format, 0);
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format, GLenum depthStencilFormat) {
    if (!Node::init()) return false;
    ENGINE_ASSERT(format != Texture2D::PixelFormat::A8, "only RGB and RGBA formats are valid for a render texture");
    if (w <= 0 || h <= 0) {
        log("RenderTexture: refusing a texture of size %d x %d", w, h);
        return false;
    }
    // Initialising again must not leak the earlier frame buffer. From here on a failure leaves the
    // object without one, whereas the refusals above leave it as it was.
    releaseGL();
    gl::beginCustomDraw();

    float csf = Director::getInstance()->getContentScaleFactor();
    unsigned int pw = static_cast<unsigned int>(w * csf), ph = static_cast<unsigned int>(h * csf);
    // Truncation can bring a positive size down to 0: a width of 1 at scale 0.5 gives 0 pixels.
    if (pw == 0 || ph == 0) {
        log("RenderTexture: refusing a texture of size %d x %d", w, h);
        return false;
    }
    unsigned int texW = 0, texH = 0;
    textureSizeFor(pw, ph, Texture2D::supportsNPOT(), &texW, &texH);

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // A limit of 0 means the query gave no answer, and the test is then skipped.
    if (maxSize > 0 && (texW > unsigned(maxSize) || texH > unsigned(maxSize))) {
        log("RenderTexture: %u x %u is bigger than the supported %d x %d", texW, texH, maxSize, maxSize);
        return false;
    }
    std::vector<uint8_t> zeros;
    try {
        // The texture starts out all zero rather than with undefined contents. Four bytes a pixel
        // is what RGBA8888 takes, and the cast makes the product a size_t instead of an unsigned
        // int.
        zeros.assign(size_t(texW) * texH * 4, 0);
    } catch (const std::bad_alloc&) {
        log("RenderTexture: cannot allocate %u x %u pixels", texW, texH);
        return false;
    }

    // Remembered so that the caller's bindings can be restored at the end. The return just below
    // needs no restoring, as neither binding has been changed by then.
    GLint oldFBO = 0, oldRBO = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFBO);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &oldRBO);

    RefPtr<Texture2D> tex(autoreleased(new Texture2D()));
    if (!tex->initWithData(zeros.data(), format, texW, texH, Size(float(pw), float(ph)))) return false;
    _texture = tex;
    _pixelFormat = format;
    _depthStencilFormat = depthStencilFormat;

    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
    if (depthStencilFormat != 0) {
        glGenRenderbuffers(1, &_depthRenderBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthRenderBuffer);
        // Sized like the whole texture, not its content, because OpenGL ES 2.0 treats attachments
        // of different sizes as incomplete.
        glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, GLsizei(texW), GLsizei(texH));
        if (depthStencilFormat == GL_STENCIL_INDEX8) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthRenderBuffer);
        } else {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthRenderBuffer);
            // A packed format holds both kinds of data, so the same buffer is attached a second
            // time, as stencil.
            if (depthStencilFormat == GL_DEPTH24_STENCIL8_OES)
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthRenderBuffer);
        }
    }
    ENGINE_ASSERT(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE,
                  "Could not attach texture to framebuffer");
    _texture->setAliasTexParameters();

    Sprite* sprite = Sprite::createWithTexture(_texture.get());
    if (sprite) {
        // GL fills the texture bottom row first; sprites show row 0 at the top.
        sprite->setFlipY(true);
        sprite->setBlendFunc(BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
        setSprite(sprite);
    }

    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(oldRBO));
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(oldFBO));
    CHECK_GL_ERROR_DEBUG();
    return sprite != nullptr;
}

void RenderTexture::setSprite(Sprite* sprite) {
    if (sprite == _sprite.get()) return;
    // The old sprite is removed only if it is still a child here; one that has moved to another
    // parent is left there.
    if (_sprite && _sprite->getParent() == this) removeChild(_sprite.get(), true);
    _sprite = sprite;
    // A sprite that already has a parent is kept but not moved. visit() still shows it through
    // _sprite.
    if (sprite && !sprite->getParent()) addChild(sprite);
}

void RenderTexture::begin() {
    if (!_fbo) {
        log("RenderTexture: begin() without a frame buffer");
        return;
    }
    gl::beginCustomDraw(); // what is queued belongs to the previous target
    // Each nesting level has its own slot in a fixed array. Beyond that nothing is saved, but the
    // depth still counts, so that end() can pair every level and pop its matrices.
    if (_depth < int(sizeof(_saved) / sizeof(_saved[0]))) {
        Saved& s = _saved[_depth];
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &s.fbo);
        glGetIntegerv(GL_VIEWPORT, s.viewport);
        s.scissor = gl::isScissorEnabled();
    } else {
        log("RenderTexture: begin() nested too deeply");
    }
    ++_depth;

    Director* director = Director::getInstance();
    matrix::mode(MatrixMode::Projection);
    matrix::push();
    matrix::mode(MatrixMode::ModelView);
    matrix::push();
    // The director's projection for the window, then scaled so the window's
    // points land on the texture's points.
    director->setProjection(director->getProjection());
    Size win = director->getWinSizeInPixels();
    const Size& tex = _texture->getContentSizeInPixels();
    if (win.width > 0 && win.height > 0 && tex.width > 0 && tex.height > 0) {
        // For a window 960 pixels wide and a texture of 240, wr is 4 and the symmetric ortho
        // scales x by 4 with no offset. Pixel 240 then lands at 960, the window's right edge,
        // which the viewport below maps to the right edge of the content.
        float wr = win.width / tex.width, hr = win.height / tex.height;
        matrix::mode(MatrixMode::Projection);
        matrix::multiply(Mat4::ortho(-1.0f / wr, 1.0f / wr, -1.0f / hr, 1.0f / hr, -1, 1));
        matrix::mode(MatrixMode::ModelView);
    }
    // The screen's scissor box means nothing here.
    gl::enableScissor(false);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    // The viewport covers the content only, not the padding of a texture rounded up to a larger
    // size.
    glViewport(0, 0, GLsizei(tex.width), GLsizei(tex.height));
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    // The zeros for depth and stencil are unused, as the flags name only the colour buffer.
    beginWithClear(r, g, b, a, 0, 0, GL_COLOR_BUFFER_BIT);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
    beginWithClear(r, g, b, a, depthValue, 0, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue) {
    beginWithClear(r, g, b, a, depthValue, stencilValue,
                   GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue,
                                   GLbitfield flags) {
    // The target stays open after the clear, so the caller draws next and then calls end().
    begin();
    // begin() opened nothing in this case, so there is nothing to close either.
    if (!_fbo) return;
    GLfloat oldColor[4] = {0, 0, 0, 0};
    GLfloat oldDepth = 1;
    GLint oldStencil = 0;
    if (flags & GL_COLOR_BUFFER_BIT) {
        // Clear values are global GL state. The old ones are put back after the clear so that
        // later clears elsewhere keep their own.
        glGetFloatv(GL_COLOR_CLEAR_VALUE, oldColor);
        glClearColor(r, g, b, a);
    }
    if (flags & GL_DEPTH_BUFFER_BIT) {
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &oldDepth);
        glClearDepthf(depthValue);
    }
    if (flags & GL_STENCIL_BUFFER_BIT) {
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &oldStencil);
        glClearStencil(stencilValue);
    }
    // begin() has switched the scissor test off, and glClear ignores the viewport, so the whole
    // texture is cleared, padding included.
    glClear(flags);
    if (flags & GL_COLOR_BUFFER_BIT) glClearColor(oldColor[0], oldColor[1], oldColor[2], oldColor[3]);
    if (flags & GL_DEPTH_BUFFER_BIT) glClearDepthf(oldDepth);
    if (flags & GL_STENCIL_BUFFER_BIT) glClearStencil(oldStencil);
}

void RenderTexture::end() {
    if (_depth <= 0) {
        log("RenderTexture: end() without begin()");
        return;
    }
    gl::beginCustomDraw(); // queued quads go into this texture
    // Lowered before the slot is read, because begin() filled the slot and then raised the depth.
    --_depth;
    if (_depth < int(sizeof(_saved) / sizeof(_saved[0]))) {
        const Saved& s = _saved[_depth];
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(s.fbo));
        glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
        gl::enableScissor(s.scissor);
    }
    matrix::mode(MatrixMode::Projection);
    matrix::pop();
    matrix::mode(MatrixMode::ModelView);
    matrix::pop();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::clearDepth(float depthValue) {
    begin();
    // Returns without end(), since begin() did not raise the depth.
    if (!_fbo) return;
    GLfloat old = 1;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &old);
    glClearDepthf(depthValue);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepthf(old);
    end();
}

void RenderTexture::clearStencil(int stencilValue) {
    begin();
    if (!_fbo) return;
    GLint old = 0;
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &old);
    glClearStencil(stencilValue);
    glClear(GL_STENCIL_BUFFER_BIT);
    glClearStencil(old);
    end();
}

void RenderTexture::visit() {
    if (!_visible) return;
    matrix::push();
    transform();
    // The sprite comes before draw(), so it shows what the texture held beforehand; children
    // rendered by draw() appear from the next visit. They are not drawn to the screen directly.
    if (_sprite) _sprite->visit();
    draw();
    matrix::pop();
}

void RenderTexture::draw() {
    // With automatic drawing off, the texture changes only through explicit begin() and end() or
    // the clear calls.
    if (!_autoDraw || !_fbo) return;
    begin();
    // Without flags the previous picture stays and the children are drawn over it.
    if (_clearFlags) {
        GLfloat oldColor[4] = {0, 0, 0, 0};
        GLfloat oldDepth = 1;
        GLint oldStencil = 0;
        // All three values are saved whatever the flags, because all three are set below.
        glGetFloatv(GL_COLOR_CLEAR_VALUE, oldColor);
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &oldDepth);
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &oldStencil);
        glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
        glClearDepthf(_clearDepth);
        glClearStencil(_clearStencil);
        glClear(_clearFlags);
        glClearColor(oldColor[0], oldColor[1], oldColor[2], oldColor[3]);
        glClearDepthf(oldDepth);
        glClearStencil(oldStencil);
    }
    sortAllChildren();
    if (_children) {
        // Children may leave the tree while drawing; iterate a copy.
        std::vector<RefPtr<Ref>> kids = _children->data();
        for (auto& c : kids) {
            auto* n = static_cast<Node*>(c.get());
            // The sprite is normally a child too, but it shows this very texture, and GL leaves
            // sampling a texture while rendering into it undefined.
            if (n != _sprite.get()) n->visit();
        }
    }
    end();
}

Image* RenderTexture::newImage(bool flipImage) {
    // The buffer and the read below assume four bytes per pixel.
    if (_pixelFormat != Texture2D::PixelFormat::RGBA8888) {
        log("only RGBA8888 can be saved as image");
        return nullptr;
    }
    if (!_texture || !_fbo) return nullptr;
    const Size& s = _texture->getContentSizeInPixels();
    int w = int(s.width), h = int(s.height);
    if (w <= 0 || h <= 0) return nullptr;
    std::vector<uint8_t> raw(size_t(w) * h * 4);
    // glReadPixels reads from the bound frame buffer, so the read has to happen between begin()
    // and end().
    begin();
    // An alignment of 1 rules out padding between rows, for which the buffer has no room.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    end();
    std::vector<uint8_t> rows;
    const uint8_t* pixels = raw.data();
    if (flipImage) {
        rows.resize(raw.size());
        const size_t row = size_t(w) * 4;
        // GL returns the bottom row first. With three rows, output rows 0, 1 and 2 take input rows
        // 2, 1 and 0, so the image starts at the top.
        for (int y = 0; y < h; ++y) std::memcpy(&rows[size_t(y) * row], &raw[size_t(h - 1 - y) * row], row);
        pixels = rows.data();
    }
    auto* image = new Image();
    if (!image->initWithRawData(pixels, w, h, true)) {
        image->release();
        return nullptr;
    }
    // The caller owns the image and must release it, as both saveToFile() overloads do.
    return image;
}

bool RenderTexture::saveToFile(const std::string& path) {
    // Flipped so that the file starts with the top row. This overload uses the path as given,
    // while the one below puts the name under the writable path.
    Image* image = newImage(true);
    if (!image) return false;
    bool ok = image->saveToFile(path, false);
    image->release();
    return ok;
}

bool RenderTexture::saveToFile(const std::string& name, int format) {
    if (format != kImageFormatJPEG && format != kImageFormatPNG) {
        log("the image can only be saved as JPG or PNG format");
        return false;
    }
    Image* image = newImage(true);
    if (!image) return false;
    std::vector<uint8_t> bytes;
    // Only two formats pass the check above, so whatever is not PNG is JPEG.
    bool ok = format == kImageFormatPNG
                  ? Image::encodePNG(image->getData(), image->getWidth(), image->getHeight(), bytes, false)
                  : Image::encodeJPEG(image->getData(), image->getWidth(), image->getHeight(), bytes, 90);
    // The encoded bytes are separate by now, so the image is released once, for success and
    // failure alike.
    image->release();
    if (!ok) {
        log("RenderTexture: cannot encode %s", name.c_str());
        return false;
    }
    // The name is appended as it is, with no separator added.
    std::string full = FileUtils::getInstance()->getWritablePath() + name;
    return FileUtils::getInstance()->writeToFile(full, bytes);
}

} // namespace engine
