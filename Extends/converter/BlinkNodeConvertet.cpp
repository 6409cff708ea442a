/*
 * Creates a BlinkNode and fills it from its element, base attributes first; a null element or a
 * node of another type gets no blink settings.
 */
#include "Extends/converter/BlinkNodeConvertet.h"
#include "Extends/node/BlinkNode.h"
#include <cstring>

using namespace engine;

namespace elf {

BlinkNodeConvertet::BlinkNodeConvertet() { setLabel("BlinkNode"); }

Node* BlinkNodeConvertet::createNode(TiXmlElement*, Ref*, NodeSet*) { return BlinkNode::create(); }

void BlinkNodeConvertet::setNodeProperty(TiXmlElement* element, Node* node, NodeSet* nodeSet) {
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
    auto* blink = dynamic_cast<BlinkNode*>(node);
    if (!element || !blink) return;
    // Opaque white stays in force without BlinkColor, since readAttrColor leaves the buffer
    // untouched.
    float rgba[4] = {1, 1, 1, 1};
    readAttrColor(element, "BlinkColor", rgba);
    blink->setBlinkColor(Color4F(rgba[0], rgba[1], rgba[2], rgba[3]));
    blink->setPlainDraw(std::strcmp(readAttrString(element, "BlinkType"), "Blink") != 0);
}

} // namespace elf
