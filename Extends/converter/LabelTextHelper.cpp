/*
 * Turns the words, colors, font names and text keys of label elements into the values labels take.
 * Unknown alignment words fall back to 1.
 */
#include "Extends/converter/LabelTextHelper.h"
#include "Extends/converter/AbstractXMLDataConverter.h"
#include "app/LanguageManager.h"
#include <cstring>

namespace elf {

int LabelTextHelper::horizontalAlign(const char* w) {
    if (w && std::strcmp(w, "LEFT") == 0) return 0;
    if (w && std::strcmp(w, "RIGHT") == 0) return 2;
    return 1;
}

int LabelTextHelper::verticalAlign(const char* w) {
    if (w && std::strcmp(w, "TOP") == 0) return 0;
    if (w && std::strcmp(w, "BOTTOM") == 0) return 2;
    return 1;
}

engine::Color3B LabelTextHelper::color3(const TiXmlElement* element, const char* name) {
    float c[4] = {0, 0, 0, 0};
    AbstractXMLDataConverter::readAttrColor(element, name, c);
    // The cast cuts off the fraction, so 0.5 becomes 127. Values have to lie in 0 to 1 to fit a
    // byte, and the fourth is dropped.
    return engine::Color3B(uint8_t(c[0] * 255), uint8_t(c[1] * 255), uint8_t(c[2] * 255));
}

engine::Color4F LabelTextHelper::color4(const TiXmlElement* element, const char* name) {
    // Starting from zeros gives transparent black if the reader sets nothing.
    float c[4] = {0, 0, 0, 0};
    AbstractXMLDataConverter::readAttrColor(element, name, c);
    return engine::Color4F(c[0], c[1], c[2], c[3]);
}

const char* LabelTextHelper::fontName(const char* name) {
    // A null pointer also gives the default font; an empty name is returned as it is.
    if (!name || std::strcmp(name, "null") == 0 || std::strcmp(name, "default") == 0) return "Helvetica";
    return name;
}

const char* LabelTextHelper::keyText(const char* key) {
    if (!key || std::strcmp(key, "null") == 0) return nullptr;
    return LanguageManager::getInstance()->getValue(key);
}

} // namespace elf
