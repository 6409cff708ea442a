#pragma once
#include "Extends/node/text/basic/pool/PoolLabelStyle.h"
#include "engine/scene/LabelProtocol.h"
#include "engine/scene/Sprite.h"
#include <string>

namespace elf {

// A sprite label whose fill, stroke and shadow colours carry alpha; its text is
// drawn by the Java text-bitmap class. Re-rendering follows the framework
// label's rules: unchanged values and empty strings skip the work, effects set
// with update false wait for the next rendering.
class PoolLabelTTF : public engine::Sprite, public engine::LabelProtocol {
public:
    // "", "Helvetica" (not mapped), 12, left and top.
    static PoolLabelTTF* create();
    static PoolLabelTTF* create(const char* text, const char* fontName, float fontSize);
    static PoolLabelTTF* create(const char* text, const char* fontName, float fontSize,
                                const engine::Size& dimensions, int hAlignment, int vAlignment);
    static PoolLabelTTF* createWithFontDefinition(const char* text, const _FontDefinition& definition);

    PoolLabelTTF();
    ~PoolLabelTTF() override;
    bool initWithString(const char* text, const char* fontName, float fontSize, const engine::Size& dimensions,
                        int hAlignment, int vAlignment);
    bool initWithStringAndTextDefinition(const char* text, const _FontDefinition& definition);

    std::string description() const override;

    // A null text is refused with "Invalid string"; the label keeps its text.
    void setString(const char* text) override;
    const char* getString() override { return _string.c_str(); }

    int getHorizontalAlignment() const { return _style.hAlignment; }
    void setHorizontalAlignment(int alignment);
    int getVerticalAlignment() const { return _style.vAlignment; }
    void setVerticalAlignment(int alignment);
    engine::Size getDimensions() const { return _style.dimensions; }
    void setDimensions(const engine::Size& dimensions);
    float getFontSize() const { return _style.fontSize; }
    void setFontSize(float size);
    const char* getFontName() const { return _style.fontName.c_str(); }
    // Mapped through the font map first.
    void setFontName(const char* name);

    void enableShadow(const engine::Size& offset, const engine::Color4F& color, float blur, bool update);
    void disableShadow(bool update);
    void enableStroke(const engine::Color4F& color, float size, bool update);
    void disableStroke(bool update);
    void setFontFillColor(const engine::Color4F& color, bool update);

    void setTextDefinition(const _FontDefinition& definition);
    _FontDefinition getTextDefinition() const;

    // False when nothing could be drawn; the label then shows nothing.
    bool updateTexture();
    unsigned int getRenderCount() const { return _renderCount; }

protected:
    PoolLabelStyle _style;
    std::string _string;
    unsigned int _renderCount = 0;
};

} // namespace elf
