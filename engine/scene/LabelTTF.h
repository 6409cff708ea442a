#pragma once
#include "engine/scene/LabelProtocol.h"
#include "engine/scene/Sprite.h"
#include "engine/text/FontDefinition.h"
#include "engine/text/LabelEffects.h"
#include <string>

namespace engine {

// A sprite showing a string rendered with a true-type font (a file through the
// search paths, or a fontconfig family). Sizes are points; the texture is drawn
// at the content scale factor. Every change that alters the picture renders the
// whole string again, so unchanged values and empty strings skip the work.
class LabelTTF : public Sprite, public LabelProtocol {
public:
    static LabelTTF* create();
    static LabelTTF* create(const char* text, const char* fontName, float fontSize);
    static LabelTTF* create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                            TextHAlignment hAlignment);
    static LabelTTF* create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                            TextHAlignment hAlignment, TextVAlignment vAlignment);
    static LabelTTF* createWithFontDefinition(const char* text, const FontDefinition& definition);

    LabelTTF();
    ~LabelTTF() override;
    bool init() override;
    bool initWithString(const char* text, const char* fontName, float fontSize);
    bool initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment);
    bool initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment);
    bool initWithStringAndTextDefinition(const char* text, const FontDefinition& definition);

    std::string description() const override;

    // LabelProtocol. A null text is refused with an assertion.
    void setString(const char* text) override;
    const char* getString() override { return _string.c_str(); }

    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    const Size& getDimensions() const { return _dimensions; }
    void setDimensions(const Size& dimensions);
    float getFontSize() const { return _fontSize; }
    void setFontSize(float size);
    const char* getFontName() const { return _fontName.c_str(); }
    void setFontName(const char* name);

    // Effects take an update flag: false stores the values for the next render.
    void enableShadow(const Size& offset, float opacity, float blur, bool update = true);
    void disableShadow(bool update = true);
    void enableStroke(const Color3B& color, float size, bool update = true);
    void disableStroke(bool update = true);
    void setFontFillColor(const Color3B& color, bool update = true);

    // Values in points, as the label keeps them.
    void setTextDefinition(const FontDefinition& definition);
    FontDefinition getTextDefinition() const;

    // Renders now. False when nothing could be drawn; the label then shows nothing.
    bool updateTexture();
    unsigned int getRenderCount() const { return _renderCount; }

protected:
    // The definition handed to the renderer: sizes in pixels.
    FontDefinition prepareFontDefinition(bool adjustForResolution) const;
    void applyDefinition(const FontDefinition& definition);

    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::CENTER;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    std::string _fontName;
    float _fontSize = 0;
    std::string _string;
    LabelEffects _effects;
    unsigned int _renderCount = 0;
};

} // namespace engine
