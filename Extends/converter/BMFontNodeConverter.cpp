/*
 * Creates a bitmap-font text node and sets its width, alignment, font and text right in
 * createNode; the text is looked up by key.
 */
#include "Extends/converter/BMFontNodeConverter.h"
#include "Extends/converter/LabelTextHelper.h"
#include "Extends/converter/TextEscapeHelper.h"
#include "Extends/node/text/BMFontNode.h"
#include <string>

using namespace engine;

namespace elf {

BMFontNodeConverter::BMFontNodeConverter() { setLabel("BMFontNode"); }

Node* BMFontNodeConverter::createNode(TiXmlElement* element, Ref*, NodeSet*) {
    BMFontNode* node = BMFontNode::create();
    // Without an element the bare node is returned.
    if (!node || !element) return node;
    node->setDesignedWidth(float(readAttrInt(element, "DesignedWidth")));
    node->setAlignment(LabelTextHelper::horizontalAlign(readAttrString(element, "HorizontalTextAlign")));
    // FontPath is relative to bmfont/: "a.fnt" becomes "bmfont/a.fnt".
    node->setFntFile((std::string("bmfont/") + readAttrString(element, "FontPath")).c_str());
    const std::string key = TextEscapeHelper::unescape(readAttrString(element, "Key"));
    // A key without a text leaves the node's string untouched.
    if (const char* text = LabelTextHelper::keyText(key.c_str())) node->setString(text);
    return node;
}

} // namespace elf
