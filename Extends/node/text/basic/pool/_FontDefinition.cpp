/*
 * Translates label style values into the alignment code and font path that the Java text drawers
 * take.
 */
#include "Extends/node/text/basic/pool/_FontDefinition.h"
#include "engine/platform/FileUtils.h"

namespace elf {

int textBitmapAlignmentCode(int hAlignment, int vAlignment) {
    int high;
    switch (vAlignment) {
    case 0: high = 0x10; break;
    case 1: high = 0x30; break;
    case 2: high = 0x20; break;
    default: return -1;
    }
    // Any other horizontal value counts as centre, unlike the vertical one: right and bottom (2,
    // 2) give 0x20 | 0x2 = 0x22.
    const int low = hAlignment == 0 ? 0x1 : hAlignment == 2 ? 0x2 : 0x3;
    return high | low;
}

std::string textBitmapFontPath(const std::string& fontName) {
    std::string path = engine::FileUtils::getInstance()->fullPathForFilename(fontName);
    static const std::string kAssets = "assets/";
    if (path.compare(0, kAssets.size(), kAssets) == 0) path.erase(0, kAssets.size());
    return path;
}

} // namespace elf
