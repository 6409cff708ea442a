#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include <string>

namespace engine {

enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };

struct FontShadow {
    bool shadowEnabled = false;
    Size shadowOffset;        // pixels, y up
    float shadowBlur = 0;     // pixels
    float shadowOpacity = 0;  // 0..1 of black
};

struct FontStroke {
    bool strokeEnabled = false;
    Color3B strokeColor{0, 0, 0};
    float strokeSize = 0;     // pixels: the width of the line drawn along the outline
};

// Style of a text rendered into a texture. Sizes are in pixels: labels multiply
// their point values by the content scale factor before filling one in.
//
// dimensions (0, 0) sizes the texture to the text. A zero width or height fits
// that side alone. A negative height asks for dynamic width: the width is a
// maximum and the texture takes the width the text needs, up to it;
// -1 (times the scale factor) keeps each line whole and cuts it with "..." when
// it is too wide, -2 breaks lines at the maximum width.
struct FontDefinition {
    std::string fontName = "Helvetica";
    int fontSize = 12;
    TextHAlignment alignment = TextHAlignment::CENTER;
    TextVAlignment vertAlignment = TextVAlignment::TOP;
    Size dimensions;
    Color3B fontFillColor{255, 255, 255};
    FontShadow shadow;
    FontStroke stroke;
};

} // namespace engine
