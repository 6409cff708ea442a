#pragma once
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Node.h"
#include <string>

namespace engine {

class Image;
class Sprite;

// Off-screen drawing target: a frame buffer whose colour attachment is a
// texture, shown by a child sprite. Draw into it between begin() and end();
// while it is bound, world points map one to one onto texture points, origin
// bottom left.
//
// Only the sprite is drawn when the node is visited; other children are drawn
// into the texture each frame when auto draw is on.
class RenderTexture : public Node {
public:
    enum ImageFormat { kImageFormatJPEG = 0, kImageFormatPNG = 1 };

    static RenderTexture* create(int w, int h);
    static RenderTexture* create(int w, int h, Texture2D::PixelFormat format);
    // depthStencilFormat: 0 (none), GL_DEPTH_COMPONENT16, GL_STENCIL_INDEX8 or
    // GL_DEPTH24_STENCIL8_OES, which serves as depth and stencil buffer at once.
    static RenderTexture* create(int w, int h, Texture2D::PixelFormat format, GLenum depthStencilFormat);

    RenderTexture();
    ~RenderTexture() override;

    bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format);
    bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format, GLenum depthStencilFormat);

    // Binds the frame buffer; saves the frame buffer, viewport, projection and
    // model-view in force so end() can put them back. Calls nest.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depthValue);
    void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
    void end();

    void clear(float r, float g, float b, float a);
    void clearDepth(float depthValue);
    void clearStencil(int stencilValue);

    // The texture's pixels as an image with upright rows (top row first). The
    // caller owns the one reference of the new image. Null (with a log line)
    // for textures other than RGBA8888.
    Image* newImage(bool flipImage = true);
    Image* newCCImage(bool flipImage = true) { return newImage(flipImage); }
    // PNG or JPEG by the name's extension, at the given path.
    bool saveToFile(const std::string& path);
    // Into the writable directory, in the given format whatever the extension.
    bool saveToFile(const std::string& name, int format);

    Sprite* getSprite() const { return _sprite.get(); }
    void setSprite(Sprite* sprite);
    Texture2D* getTexture() const { return _texture.get(); }
    GLuint getFramebuffer() const { return _fbo; }
    GLuint getDepthStencilBuffer() const { return _depthRenderBuffer; }
    GLenum getDepthStencilFormat() const { return _depthStencilFormat; }
    Texture2D::PixelFormat getPixelFormat() const { return _pixelFormat; }

    // Auto draw: each frame the children other than the sprite are drawn into
    // the texture, after clearing the buffers named by the clear flags.
    void setAutoDraw(bool autoDraw) { _autoDraw = autoDraw; }
    bool isAutoDraw() const { return _autoDraw; }
    void setClearFlags(GLbitfield flags) { _clearFlags = flags; }
    GLbitfield getClearFlags() const { return _clearFlags; }
    void setClearColor(const Color4F& c) { _clearColor = c; }
    const Color4F& getClearColor() const { return _clearColor; }
    void setClearDepth(float d) { _clearDepth = d; }
    float getClearDepth() const { return _clearDepth; }
    void setClearStencil(int s) { _clearStencil = s; }
    int getClearStencil() const { return _clearStencil; }

    void visit() override;
    void draw() override;

    // Texture size in pixels for a requested size: rounded up to powers of two
    // when the GL cannot make other sizes.
    static void textureSizeFor(unsigned int w, unsigned int h, bool npot, unsigned int* outW, unsigned int* outH);

private:
    void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue, GLbitfield flags);
    void releaseGL();

    struct Saved {
        GLint fbo = 0;
        GLint viewport[4] = {0, 0, 0, 0};
        bool scissor = false;
    };

    RefPtr<Sprite> _sprite;
    RefPtr<Texture2D> _texture;
    GLuint _fbo = 0;
    GLuint _depthRenderBuffer = 0;
    GLenum _depthStencilFormat = 0;
    Texture2D::PixelFormat _pixelFormat = Texture2D::PixelFormat::RGBA8888;
    Saved _saved[4];
    int _depth = 0; // begin() nesting
    bool _autoDraw = false;
    GLbitfield _clearFlags = 0;
    Color4F _clearColor;
    float _clearDepth = 1.0f;
    int _clearStencil = 0;
};

} // namespace engine
