#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "engine/text/FontDefinition.h"
#include <string>
#include <vector>

namespace engine {

class FontFace;

struct TextRunStyle {
    std::string fontName;
    float fontSize = 12;   // pixels per em
    bool bold = false;     // synthesised from the regular outline
    bool italic = false;   // synthesised by slanting the outline
    bool underline = false;
    Color4F color{1, 1, 1, 1};
    int link = -1;         // index into the caller's link list; -1 = not a link
};

// A piece of UTF-8 text in one style.
struct TextRun {
    std::string text;
    TextRunStyle style;
};

// Positions are pixels in the text block, origin top-left, y downwards.
struct PlacedGlyph {
    FontFace* face = nullptr;
    unsigned int glyph = 0;
    float size = 0;
    float x = 0, y = 0;    // pen position on the baseline
    bool bold = false, italic = false;
    Color4F color;
};

struct TextDecoration {
    Rect rect;
    Color4F color;
};

// One line's share of a link.
struct LinkBox {
    int link = -1;
    Rect rect;
};

enum class LineMode {
    Unlimited,  // lines end at newlines only
    Wrap,       // also at spaces and between CJK characters, to stay within the maximum width
    Ellipsis,   // newlines only; a line wider than the maximum ends in "..."
};

// Shapes styled runs with HarfBuzz and breaks them into lines. Break
// opportunities are after spaces and before or after CJK characters (not before
// closing punctuation, not after opening punctuation); a word wider than the
// line is split where it overflows. Spaces at the end of a line take no room.
class TextLayout {
public:
    // Lays the runs out and aligns each line horizontally within alignWidth
    // (<= 0: the widest line). maxWidth matters for Wrap and Ellipsis only.
    void layout(const std::vector<TextRun>& runs, LineMode mode, float maxWidth, TextHAlignment align,
                float alignWidth);

    float width() const { return _width; }   // widest line
    float height() const { return _height; } // all lines
    size_t lineCount() const { return _lines.size(); }
    std::vector<std::string> lineTexts() const;

    const std::vector<PlacedGlyph>& glyphs() const { return _glyphs; }
    const std::vector<TextDecoration>& underlines() const { return _underlines; }
    const std::vector<LinkBox>& links() const { return _links; }

    // Width of a one-line text in one style, as layout would measure it.
    static float measure(const std::string& text, const TextRunStyle& style);

private:
    struct ShapedGlyph {
        unsigned int id = 0;
        float xOffset = 0, yOffset = 0, xAdvance = 0;
    };
    struct Unit {
        int run = 0;
        size_t begin = 0, end = 0; // bytes of the run's text
        char32_t first = 0, last = 0;
        FontFace* face = nullptr;
        float advance = 0;
        size_t glyphBegin = 0, glyphEnd = 0;
        bool space = false, newline = false, ellipsis = false;
    };
    struct Line {
        std::vector<size_t> units;
        size_t styleUnit = 0; // gives the metrics of an empty line
        float width = 0;
    };

    void itemize(const std::vector<TextRun>& runs);
    void shapeSegment(const std::vector<TextRun>& runs, int run, const std::string& text, size_t begin, size_t end,
                      FontFace* face);
    size_t shapeEllipsis(const std::vector<TextRun>& runs, size_t likeUnit);
    void breakLines(const std::vector<TextRun>& runs, LineMode mode, float maxWidth);
    float lineWidth(const Line& line) const;
    void place(const std::vector<TextRun>& runs, TextHAlignment align, float alignWidth);
    void reset();

    std::vector<Unit> _units;
    std::vector<ShapedGlyph> _shaped;
    std::vector<bool> _breakBefore;
    std::vector<Line> _lines;
    std::vector<std::string> _runTexts;
    std::vector<PlacedGlyph> _glyphs;
    std::vector<TextDecoration> _underlines;
    std::vector<LinkBox> _links;
    float _width = 0, _height = 0;
};

} // namespace engine
