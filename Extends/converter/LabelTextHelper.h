#pragma once
#include "engine/base/Types.h"

class TiXmlElement;

namespace elf {

// What the label elements read alike.
struct LabelTextHelper {
    // "LEFT" 0, "RIGHT" 2, anything else 1.
    static int horizontalAlign(const char* word);
    // "TOP" 0, "BOTTOM" 2, anything else 1.
    static int verticalAlign(const char* word);
    // Four floats 0..1 as bytes (the first three times 255).
    static engine::Color3B color3(const TiXmlElement* element, const char* name);
    static engine::Color4F color4(const TiXmlElement* element, const char* name);
    // A document font name: "null" and "default" stand for "Helvetica".
    static const char* fontName(const char* name);
    // The language table's text for a key, or null for the key "null".
    static const char* keyText(const char* key);
};

} // namespace elf
