#pragma once
#include "engine/base/Geometry.h"
#include <string>

namespace elf {

// Style record of the pool and rich labels: colours as four floats 0..1,
// alignments as 0 left/top, 1 centre, 2 right/bottom.
struct _FontDefinition {
    std::string m_fontName;
    float m_fontSize = 0;
    int m_alignment = 1;
    int m_vertAlignment = 0;
    engine::Size m_dimensions;
    float m_fontFillColor[4] = {1, 1, 1, 1};
    bool m_strokeEnabled = false;
    float m_strokeSize = 0;
    float m_strokeColor[4] = {1, 1, 1, 1};
    bool m_shadowEnabled = false;
    engine::Size m_shadowOffset;
    float m_shadowBlur = 0;
    float m_shadowColor[4] = {0, 0, 0, 0.3f};
};

// Alignment code of the Java text drawers: high nibble vertical (1 top,
// 3 centre, 2 bottom), low nibble horizontal (1 left, 2 right, 3 centre).
// -1 for a vertical alignment the drawers do not know.
int textBitmapAlignmentCode(int hAlignment, int vAlignment);

// The font file as the Java side opens it: found through the search paths,
// without the "assets/" prefix the package adds itself.
std::string textBitmapFontPath(const std::string& fontName);

} // namespace elf
