#pragma once
#include "Extends/node/text/basic/pool/PoolLabelStyle.h"
#include "Extends/node/text/basic/rich/GradientSprite.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LabelProtocol.h"
#include <string>

namespace engine {
class Action;
class Menu;
} // namespace engine

namespace elf {

class ElfFuncInt;
class RichLabelTTFLinkStateSynchronizer;

// A label whose text carries markup (styles and links), drawn by the Java
// rich-text renderer. Each link fragment becomes a colour menu item under the
// text (menu tag kLinkMenuTag at z -1, item tag = link tag + kLinkItemTagBase);
// a tap on one runs the action set for its link's tag.
class RichLabelTTF : public GradientSprite, public engine::LabelProtocol {
public:
    static constexpr int kLinkMenuTag = 0x70000;
    static constexpr int kLinkItemTagBase = 0x80000;

    // "", "Helvetica" (not mapped), 12, no dimensions, left and top.
    static RichLabelTTF* create();
    static RichLabelTTF* create(const char* text, const char* fontName, float fontSize);
    static RichLabelTTF* create(const char* text, const char* fontName, float fontSize,
                                const engine::Size& dimensions, int hAlignment);
    static RichLabelTTF* create(const char* text, const char* fontName, float fontSize,
                                const engine::Size& dimensions, int hAlignment, int vAlignment);

    RichLabelTTF();
    ~RichLabelTTF() override;
    bool initWithString(const char* text, const char* fontName, float fontSize);
    bool initWithString(const char* text, const char* fontName, float fontSize, const engine::Size& dimensions,
                        int hAlignment);
    bool initWithString(const char* text, const char* fontName, float fontSize, const engine::Size& dimensions,
                        int hAlignment, int vAlignment);
    bool initWithStringAndTextDefinition(const char* text, const _FontDefinition& definition);

    // A null text is refused with "Invalid string"; the label keeps its text.
    void setString(const char* text) override;
    const char* getString() override { return _string.c_str(); }
    const char* getFontName() const { return _style.fontName.c_str(); }
    void setFontName(const char* name);
    float getFontSize() const { return _style.fontSize; }
    void setFontSize(float size);
    engine::Size getDimensions() const { return _style.dimensions; }
    void setDimensions(const engine::Size& dimensions);
    int getHorizontalAlignment() const { return _style.hAlignment; }
    void setHorizontalAlignment(int alignment);
    int getVerticalAlignment() const { return _style.vAlignment; }
    void setVerticalAlignment(int alignment);

    void enableShadow(const engine::Size& offset, const engine::Color4F& color, float blur, bool update = true);
    void disableShadow(bool update = true);
    void enableStroke(const engine::Color4F& color, float size, bool update = true);
    void disableStroke(bool update = true);
    void setFontFillColor(const engine::Color4F& color, bool update = true);

    // A null definition is ignored.
    void setTextDefinition(const _FontDefinition* definition);
    // A new record the caller owns; sizes in points.
    _FontDefinition* getTextDefinition() const;

    using GradientSprite::setColor;
    void setColor(const engine::Color4B& start, const engine::Color4B& end, const engine::Point& vector) override;

    // Every fragment of the link with this tag runs action when tapped; the
    // previous action of each fragment is released.
    void setLinkTarget(int tag, engine::Action* action);
    // Has no effect.
    void setLinkTargetForAll(ElfFuncInt* function);
    void setLinkPriority(int priority);
    void onLinkMenuItemClicked(engine::Ref* sender);

    void updateTexture();
    engine::Menu* getLinkMenu();
    unsigned int getRenderCount() const { return _renderCount; }

protected:
    void rebuildIfShowing();
    // Takes a record's layout and font, and turns on the effects it has on, without rendering.
    void takeDefinition(const _FontDefinition& definition);

    engine::RefPtr<RichLabelTTFLinkStateSynchronizer> _synchronizer;
    PoolLabelStyle _style;
    std::string _string;
    bool _linksDirty = true;
    unsigned int _renderCount = 0;
};

} // namespace elf
