#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include <string>

namespace engine {

class Texture2D;

// A rectangle of a texture, with the trim offset and untrimmed size of the
// original image, possibly stored rotated by 90 degrees clockwise.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect);
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect, bool rotated, const Point& offset,
                               const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                                          const Size& originalSize);

    // Values in points; the *InPixels forms scale by the content scale factor.
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& r);
    const Rect& getRectInPixels() const { return _rectInPixels; }
    void setRectInPixels(const Rect& r);
    bool isRotated() const { return _rotated; }
    void setRotated(bool r) { _rotated = r; }
    const Point& getOffset() const { return _offset; }
    void setOffset(const Point& o);
    const Point& getOffsetInPixels() const { return _offsetInPixels; }
    void setOffsetInPixels(const Point& o);
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& s);
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }
    void setOriginalSizeInPixels(const Size& s);

    // Loads the texture on first use when the frame was made from a file name.
    Texture2D* getTexture();
    void setTexture(Texture2D* t);
    const std::string& getTextureFilename() const { return _textureFilename; }

    SpriteFrame* copy() const;

    SpriteFrame() = default;
    ~SpriteFrame() override;

private:
    bool initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Point& offsetInPixels,
                         const Size& originalSizeInPixels);
    bool initWithTextureFilename(const std::string& file, const Rect& rectInPixels, bool rotated,
                                 const Point& offsetInPixels, const Size& originalSizeInPixels);

    Point _offset, _offsetInPixels;
    Size _originalSize, _originalSizeInPixels;
    Rect _rect, _rectInPixels;
    bool _rotated = false;
    RefPtr<Texture2D> _texture;
    std::string _textureFilename;
};

} // namespace engine
