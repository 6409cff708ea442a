#pragma once
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/LabelProtocol.h"
#include "engine/scene/Node.h"
#include "engine/text/FontDefinition.h"
#include <string>
#include <vector>

namespace engine {

class Sprite;

// A string drawn with a bitmap font: one sprite per visible character, each on
// its page texture (the renderer batches neighbours on the same page). Colour
// and opacity cascade to the characters.
//
// With a width, lines break at spaces to stay within it; with line breaking
// without space they break between any two characters, as CJK text needs.
// Lines align left, centre or right within the width (or the widest line).
class LabelBMFont : public NodeRGBA, public LabelProtocol {
public:
    static LabelBMFont* create();
    // Null when the font file is missing or malformed.
    static LabelBMFont* create(const char* text, const char* fntFile, float width = 0,
                               TextHAlignment alignment = TextHAlignment::LEFT, const Point& imageOffset = Point());
    static void purgeCachedData();

    LabelBMFont();
    ~LabelBMFont() override;
    bool init() override;
    bool initWithString(const char* text, const char* fntFile, float width = 0,
                        TextHAlignment alignment = TextHAlignment::LEFT, const Point& imageOffset = Point());

    std::string description() const override;

    void setString(const char* text) override;
    const char* getString() override { return _string.c_str(); }

    // A file that cannot be used is logged and the current font kept.
    void setFntFile(const char* fntFile);
    const char* getFntFile() const { return _fntFile.c_str(); }
    BMFontConfiguration* getConfiguration() const { return _configuration.get(); }

    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return _alignment; }
    void setWidth(float width);
    float getWidth() const { return _width; }
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    bool isLineBreakWithoutSpace() const { return _lineBreakWithoutSpace; }

    size_t getLineCount() const { return _lineCount; }
    // The sprite of the index-th character of the string, or null when it draws nothing.
    Sprite* getCharacterSprite(size_t index) const;

private:
    void updateLabel();

    RefPtr<BMFontConfiguration> _configuration;
    std::string _fntFile;
    std::string _string;
    std::u32string _chars;
    float _width = 0;
    TextHAlignment _alignment = TextHAlignment::LEFT;
    bool _lineBreakWithoutSpace = false;
    Point _imageOffset;
    size_t _lineCount = 0;
    std::vector<RefPtr<Sprite>> _sprites;        // pooled glyph sprites, children of this node
    std::vector<Sprite*> _spriteForChar;         // per character; entries are owned through _sprites
};

} // namespace engine
