#pragma once
#include "Extends/node/ElfNode.h"
#include "engine/scene/LabelProtocol.h"
#include "engine/text/FontDefinition.h"
#include "engine/text/LabelEffects.h"
#include <string>

namespace elf {

// The framework's true-type label: a framework node that renders its string
// into its own texture. Font names go through the font map; sizes are points
// and render at the content scale factor. Every change that alters the picture
// renders the whole string again, so unchanged values and empty strings skip it;
// effects set with update false wait for the next rendering.
class ElfLabelTTF : public ElfNode, public engine::LabelProtocol {
public:
    static ElfLabelTTF* create();
    static ElfLabelTTF* create(const char* text, const char* fontName, float fontSize);
    static ElfLabelTTF* create(const char* text, const char* fontName, float fontSize,
                               const engine::Size& dimensions, int hAlignment);
    static ElfLabelTTF* create(const char* text, const char* fontName, float fontSize,
                               const engine::Size& dimensions, int hAlignment, int vAlignment);
    static ElfLabelTTF* createWithFontDefinition(const char* text, const engine::FontDefinition& definition);

    ElfLabelTTF();
    ~ElfLabelTTF() override;
    bool init() override;
    bool initWithString(const char* text, const char* fontName, float fontSize);
    bool initWithString(const char* text, const char* fontName, float fontSize, const engine::Size& dimensions,
                        int hAlignment);
    bool initWithString(const char* text, const char* fontName, float fontSize, const engine::Size& dimensions,
                        int hAlignment, int vAlignment);
    bool initWithStringAndTextDefinition(const char* text, const engine::FontDefinition& definition);

    virtual std::string description();
    // The label as an engine node (for scripts that hold it by this class).
    engine::Node* node() { return this; }

    // A null text is refused with "Invalid string"; the label keeps its text.
    void setString(const char* text) override;
    const char* getString() override { return _string.c_str(); }

    int getHorizontalAlignment() const { return _hAlignment; }
    void setHorizontalAlignment(int alignment);
    int getVerticalAlignment() const { return _vAlignment; }
    void setVerticalAlignment(int alignment);
    engine::Size getDimensions() const { return _dimensions; }
    void setDimensions(const engine::Size& dimensions);
    void setDimensions(float width, float height) { setDimensions(engine::Size(width, height)); }
    float getFontSize() const { return _fontSize; }
    void setFontSize(float size);
    const char* getFontName() const { return _fontName.c_str(); }
    // Mapped through the font map first.
    void setFontName(const char* name);

    void enableShadow(const engine::Size& offset, float opacity, float blur, bool update);
    void disableShadow(bool update);
    void enableStroke(const engine::Color3B& color, float size, bool update);
    void disableStroke(bool update);
    void setFontFillColor(const engine::Color3B& color, bool update);

    void setTextDefinition(const engine::FontDefinition& definition);
    engine::FontDefinition getTextDefinition() const;

    // Renders now, unless the loader is collecting nodes: then the label queues
    // itself and renders when the loader reloads it.
    virtual void updateTexture();
    void reload() override { updateTexture(); }
    // Labels show text, not images.
    void setResid(const char*) override {}

    unsigned int getRenderCount() const { return _renderCount; }

protected:
    engine::FontDefinition prepareFontDefinition(bool adjustForResolution) const;
    void applyDefinition(const engine::FontDefinition& definition);

    engine::Size _dimensions;
    int _hAlignment = 1;
    int _vAlignment = 0;
    std::string _fontName;
    float _fontSize = 0;
    std::string _string;
    engine::LabelEffects _effects;
    unsigned int _renderCount = 0;
};

} // namespace elf
