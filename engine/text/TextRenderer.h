#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "engine/text/FontDefinition.h"
#include "engine/text/TextLayout.h"
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Everything about a text bitmap except the text. Lengths are pixels.
struct TextStyle {
    std::string fontName;     // file (through the search paths) or family
    float fontSize = 12;
    // The text area. A zero side fits the text; a fixed width breaks lines.
    float width = 0, height = 0;
    // The width is a maximum and the area takes the width of the widest line.
    bool dynamicWidth = false;
    // How lines meet a fixed or maximum width: Wrap breaks them, Ellipsis cuts
    // each with "...". Unlimited ignores the width for breaking.
    LineMode lineMode = LineMode::Wrap;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    Color4F fill{1, 1, 1, 1};
    bool stroke = false;
    Color4F strokeColor{0, 0, 0, 1};
    float strokeSize = 0;     // width of the line along the outline
    bool shadow = false;
    Point shadowOffset;       // y up
    float shadowBlur = 0;
    Color4F shadowColor{0, 0, 0, 1};

    // Area from label dimensions already multiplied by `scale`: a negative
    // height asks for dynamic width, -1 (times scale) cutting lines with "...",
    // -2 breaking them. Reading the code relative to the scale keeps -1 and -2
    // apart at every content scale factor.
    void setDimensions(float w, float h, float scale);
};

// A rendered text: premultiplied RGBA, rows top to bottom. The text area sits
// inside the bitmap, inset by the room stroke and shadow need.
struct TextBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    int paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
    Size area;
    // Link fragments in area pixels, origin bottom-left, y up.
    std::vector<LinkBox> links;
    size_t lineCount = 0;
};

// Draws text with FreeType outlines shaped by HarfBuzz: fill, a stroke around
// the outlines beneath it, and a blurred shadow beneath both. Main thread only.
class TextRenderer {
public:
    // Larger requests are refused before any pixel memory is taken.
    static constexpr int kMaxSide = 4096;
    static constexpr long kMaxPixels = 4096L * 1024;
    static constexpr float kMaxFontSize = 1024;

    // False when there is nothing to draw (no text and no fixed area) or the
    // request cannot be met (sizes out of range, no font); the latter is logged.
    // Strokes up to 64 pixels, blurs up to 32 and shadow offsets up to 256 are drawn.
    static bool render(const std::string& text, const TextStyle& style, TextBitmap& out);
    // Styled runs: each run's font, size and colour replace the style's.
    static bool render(const std::vector<TextRun>& runs, const TextStyle& style, TextBitmap& out);
};

} // namespace engine
