#pragma once
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class SpriteFrame;
class Texture2D;

// A picture cut into nine slices by cap insets and stretched to any content
// size: corners keep their size, edges stretch along one axis, the centre
// along both. Cap insets are the centre slice's rectangle in points of the
// picture, measured from its top-left corner; a zero rectangle means the
// middle third each way. When the content size is smaller than the two caps
// together, the caps shrink in proportion and the centre vanishes.
//
// Colour and opacity cascade to the slices. The nine slices share one texture,
// so they draw in one batch.
class Scale9Sprite : public NodeRGBA {
public:
    enum Slice { kTopLeft, kTop, kTopRight, kLeft, kCentre, kRight, kBottomLeft, kBottom, kBottomRight };

    static Scale9Sprite* create();
    static Scale9Sprite* create(const char* file);
    static Scale9Sprite* create(const char* file, const Rect& rect);
    static Scale9Sprite* create(const char* file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const char* file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const char* name);
    static Scale9Sprite* createWithSpriteFrameName(const char* name, const Rect& capInsets);

    Scale9Sprite();
    ~Scale9Sprite() override;
    bool init() override;
    virtual bool initWithFile(const char* file, const Rect& rect, const Rect& capInsets);
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    virtual bool initWithSpriteFrameName(const char* name, const Rect& capInsets);
    // rect: the picture's rectangle in the texture, in points; rotated as atlas frames store it.
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Rect& capInsets);

    // Shows another picture: cap insets back to zero and the content size to
    // the picture's size. A null frame keeps the current picture (false).
    virtual bool setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    // The same picture and colour with other insets, at this node's size.
    Scale9Sprite* resizableSpriteWithCapInsets(const Rect& capInsets);

    virtual void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    // The insets as distances from the picture's edges.
    float getInsetLeft() const;
    float getInsetTop() const;
    float getInsetRight() const;
    float getInsetBottom() const;
    void setInsetLeft(float v);
    void setInsetTop(float v);
    void setInsetRight(float v);
    void setInsetBottom(float v);

    const Size& getOriginalSize() const { return _originalSize; }
    void setPreferredSize(const Size& s);
    const Size& getPreferredSize() const { return _preferredSize; }
    void setContentSize(const Size& size) override;

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() override { return _opacityModifyRGB; }
    void setBlendFunc(BlendFunc blend);
    BlendFunc getBlendFunc() const;

    Texture2D* getTexture() const { return _texture.get(); }
    // A slice sprite, for inspection; null before a picture is set.
    Sprite* getSlice(Slice s) const { return _slices[s].get(); }

private:
    void buildSlices();
    void layoutSlices();

    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _frame;
    Rect _rect;
    bool _rotated = false;
    Rect _capInsets;
    Size _originalSize, _preferredSize;
    RefPtr<NodeRGBA> _sliceRoot;
    RefPtr<Sprite> _slices[9];
    // Slice widths (left, centre, right) and heights (top, middle, bottom) in the picture.
    float _colW[3] = {0, 0, 0}, _rowH[3] = {0, 0, 0};
    bool _opacityModifyRGB = false;
    bool _hasBlend = false;
    BlendFunc _blend;
};

} // namespace engine
