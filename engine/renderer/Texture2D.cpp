/*
 * Uploads pixel data into GL textures and keeps the sizes needed to draw them. Images pass from
 * initWithImage to initWithRGBAPixels, which pads them to power-of-two sizes where the driver
 * needs it, and then to initWithData, which creates the GL object and picks a default shader
 * program. The image may therefore cover only part of the texture, and _maxS and _maxT record how
 * far it reaches. GL calls here need a current context, including the one in the destructor.
 */
#include "engine/renderer/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/scene/Director.h"
#include <cstring>
#include <vector>

namespace engine {

static long sLiveTextures = 0;

Texture2D::Texture2D() { ++sLiveTextures; }

Texture2D::~Texture2D() {
    --sLiveTextures;
    if (_name) {
        // The renderer must drop the name before GL frees it, because GL may give the same number
        // to the next texture created.
        Renderer::getInstance()->forgetTexture(_name);
        gl::deleteTexture(_name);
    }
}

long Texture2D::liveTextureCount() { return sLiveTextures; }

Texture2D* Texture2D::createWithImage(Image* image) {
    auto* t = new Texture2D();
    if (t->initWithImage(image)) return autoreleased(t);
    delete t;
    return nullptr;
}

// Rounds up to a power of two by copying the highest set bit of x - 1 into all lower bits and
// adding one: 100 gives 99, then 127, then 128. Subtracting first keeps exact powers as they are,
// so 64 stays 64. Zero wraps around and comes back as 0.
unsigned int Texture2D::nextPOT(unsigned int x) {
    x = x - 1;
    x |= x >> 1; x |= x >> 2; x |= x >> 4; x |= x >> 8; x |= x >> 16;
    return x + 1;
}

// The answer is worked out once and kept, so the first call must come when a GL context is
// current; null strings from GL would be remembered as no support.
bool Texture2D::supportsNPOT() {
    static int cached = -1;
    if (cached < 0) {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        bool es3 = version && std::strstr(version, "OpenGL ES 3");
        cached = (es3 || (ext && std::strstr(ext, "GL_OES_texture_npot"))) ? 1 : 0;
    }
    return cached == 1;
}

Size Texture2D::getContentSize() const {
    float csf = Director::getInstance()->getContentScaleFactor();
    // _contentSize is kept in pixels, so 200 pixels at a scale factor of 2 come out as 100 points.
    return Size(_contentSize.width / csf, _contentSize.height / csf);
}

bool Texture2D::initWithData(const void* data, PixelFormat format, unsigned int w, unsigned int h,
                             const Size& contentSize) {
    if (w == 0 || h == 0) {
        log("Texture2D: refusing a texture of size %ux%u", w, h);
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // If the query leaves maxSize at 0, the limit is unknown and the check is skipped.
    if (maxSize > 0 && (w > unsigned(maxSize) || h > unsigned(maxSize))) {
        log("Texture2D: image (%u x %u) is bigger than the supported %d x %d", w, h, maxSize, maxSize);
        return false;
    }
    GLenum glFormat = GL_RGBA;
    unsigned int bpp = 4;
    if (format == PixelFormat::RGB888) { glFormat = GL_RGB; bpp = 3; }
    if (format == PixelFormat::A8) { glFormat = GL_ALPHA; bpp = 1; }
    // GL expects each row to start on a 4-byte boundary by default. Packed RGB rows 5 pixels wide
    // take 15 bytes, so without alignment 1 GL would read every following row from the wrong
    // place.
    glPixelStorei(GL_UNPACK_ALIGNMENT, (w * bpp) % 4 == 0 ? 4 : 1);
    if (_name) gl::deleteTexture(_name);
    glGenTextures(1, &_name);
    gl::bindTexture2D(_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, glFormat, GLsizei(w), GLsizei(h), 0, glFormat, GL_UNSIGNED_BYTE, data);
    CHECK_GL_ERROR_DEBUG();
    _pixelsWide = w;
    _pixelsHigh = h;
    _contentSize = contentSize;
    // Texture coordinate of the content's far edge: 100 pixels of content in a texture 128 wide
    // give 0.78125.
    _maxS = contentSize.width / float(w);
    _maxT = contentSize.height / float(h);
    _format = format;
    _premultiplied = false;
    // A8 textures hold coverage only, so they need the program that takes its colour from the
    // vertices.
    setShaderProgram(ShaderCache::getInstance()->programForKey(
        format == PixelFormat::A8 ? kShader_PositionTextureA8Color : kShader_PositionTextureColor));
    return true;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || !image->getData() || image->getWidth() <= 0 || image->getHeight() <= 0) {
        log("Texture2D: cannot make a texture from an empty image");
        return false;
    }
    return initWithRGBAPixels(image->getData(), static_cast<unsigned int>(image->getWidth()),
                              static_cast<unsigned int>(image->getHeight()), image->hasPremultipliedAlpha());
}

bool Texture2D::initWithRGBAPixels(const unsigned char* pixels, unsigned int w, unsigned int h, bool premultiplied) {
    if (!pixels || w == 0 || h == 0) {
        log("Texture2D: cannot make a texture from an empty image");
        return false;
    }
    unsigned int texW = w, texH = h;
    // Declared outside the branch because pixels may point into it until initWithData has uploaded
    // them.
    std::vector<unsigned char> padded;
    if (!supportsNPOT()) {
        // Without NPOT support the image goes into the corner of a power-of-two texture.
        texW = nextPOT(w);
        texH = nextPOT(h);
        if (texW != w || texH != h) {
            // The zero fill leaves the border transparent. A 100 x 60 image goes into 128 x 64,
            // each row copying 400 bytes into a 512-byte stride.
            padded.assign(size_t(texW) * texH * 4, 0);
            for (unsigned int y = 0; y < h; ++y)
                std::memcpy(&padded[size_t(y) * texW * 4], pixels + size_t(y) * w * 4, size_t(w) * 4);
            pixels = padded.data();
        }
    }
    if (!initWithData(pixels, PixelFormat::RGBA8888, texW, texH, Size(float(w), float(h)))) return false;
    // Has to follow initWithData, which resets the flag to false.
    _premultiplied = premultiplied;
    return true;
}

void Texture2D::setTexParameters(GLenum minFilter, GLenum magFilter, GLenum wrapS, GLenum wrapT) {
    // Comes before the parameters change, so that quads already queued in the renderer are drawn
    // with the old filtering and wrapping.
    gl::beginCustomDraw();
    gl::bindTexture2D(_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(wrapT));
}

void Texture2D::setAntiAliasTexParameters() { setTexParameters(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE); }
void Texture2D::setAliasTexParameters() { setTexParameters(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE); }

void Texture2D::generateMipmap() {
    gl::bindTexture2D(_name);
    glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture2D::setShaderProgram(ShaderProgram* p) { _program = p; }

} // namespace engine
