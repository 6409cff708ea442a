#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Geometry.h"
#include "engine/renderer/GL.h"
#include <string>

namespace engine {

class Image;
class ShaderProgram;
// Text makes textures, so its types stay above the renderer.
struct FontDefinition;
enum class TextHAlignment;
enum class TextVAlignment;

// A GL texture with its pixel size and content size in points.
class Texture2D : public Ref {
public:
    enum class PixelFormat { RGBA8888, RGB888, A8 };

    Texture2D();
    ~Texture2D() override;

    static Texture2D* createWithImage(Image* image);
    // Tightly packed pixels, rows bottom-up as GL reads them or top-down as images store them;
    // content size given in points.
    bool initWithData(const void* data, PixelFormat format, unsigned int pixelsWide, unsigned int pixelsHigh,
                      const Size& contentSize);
    bool initWithImage(Image* image);
    // Straight from w x h RGBA pixels (an image's layout), with no image made
    // for them; the pixels are copied into the texture.
    bool initWithRGBAPixels(const unsigned char* pixels, unsigned int w, unsigned int h, bool premultiplied);
    // Text drawn with a font definition (sizes in pixels), premultiplied. False,
    // leaving the texture as it was, when there is nothing to draw.
    bool initWithString(const char* text, const FontDefinition& definition);
    bool initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment);
    bool initWithString(const char* text, const char* fontName, float fontSize);

    GLuint getName() const { return _name; }
    unsigned int getPixelsWide() const { return _pixelsWide; }
    unsigned int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSize() const;            // points
    const Size& getContentSizeInPixels() const { return _contentSize; }
    float getMaxS() const { return _maxS; }
    float getMaxT() const { return _maxT; }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    void setPremultipliedAlpha(bool v) { _premultiplied = v; }
    PixelFormat getPixelFormat() const { return _format; }

    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    void setTexParameters(GLenum minFilter, GLenum magFilter, GLenum wrapS, GLenum wrapT);
    void generateMipmap();

    ShaderProgram* getShaderProgram() const { return _program; }
    void setShaderProgram(ShaderProgram* p);

    // Where the texture came from, for reloading after a context loss and for logs.
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& p) { _path = p; }

    static bool supportsNPOT();
    static unsigned int nextPOT(unsigned int x);
    static long liveTextureCount();

private:
    GLuint _name = 0;
    unsigned int _pixelsWide = 0, _pixelsHigh = 0;
    Size _contentSize;
    float _maxS = 1, _maxT = 1;
    bool _premultiplied = false;
    PixelFormat _format = PixelFormat::RGBA8888;
    RefPtr<ShaderProgram> _program;
    std::string _path;
};

} // namespace engine
