#pragma once
#include "engine/scene/Sprite.h"

namespace elf {

// A sprite whose four corners blend from a start colour (the sprite's own
// colour and a start opacity) to an end colour along a vector. The gradient is
// baked into the corner colours, which are not premultiplied; vector (0, 0)
// leaves the plain sprite colour.
class GradientSprite : public engine::Sprite {
public:
    static GradientSprite* create();
    static GradientSprite* create(const char* file);
    static GradientSprite* create(const char* file, const engine::Rect& rect);
    static GradientSprite* createWithTexture(engine::Texture2D* texture);
    static GradientSprite* createWithTexture(engine::Texture2D* texture, const engine::Rect& rect);
    static GradientSprite* createWithSpriteFrame(engine::SpriteFrame* frame);
    // An unknown name asserts "Invalid spriteFrameName: %s" and gives null.
    static GradientSprite* createWithSpriteFrameName(const char* name);

    virtual void setColor(const engine::Color4B& start, const engine::Color4B& end, const engine::Point& vector);
    virtual const engine::Color3B& getStartColor() { return getColor(); }
    virtual void setStartColor(const engine::Color3B& color) { setColor(color); }
    virtual const engine::Color3B& getEndColor() { return _endColor; }
    virtual void setEndColor(const engine::Color3B& color);
    virtual uint8_t getStartOpacity() { return _startOpacity; }
    virtual void setStartOpacity(uint8_t opacity);
    virtual uint8_t getEndOpacity() { return _endOpacity; }
    virtual void setEndOpacity(uint8_t opacity);
    virtual const engine::Point& getVector() { return _alongVector; }
    virtual void setVector(const engine::Point& vector);
    virtual bool getCompressedInterpolation() { return _compressedInterpolation; }
    virtual void setCompressedInterpolation(bool compressed);

    using engine::Sprite::setColor;
    void updateColor() override;
    void setOpacityModifyRGB(bool modify) override;

protected:
    engine::Color3B _endColor{255, 255, 255};
    uint8_t _startOpacity = 255;
    uint8_t _endOpacity = 0;
    engine::Point _alongVector;
    bool _compressedInterpolation = true;
};

} // namespace elf
