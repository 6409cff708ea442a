#include "Extends/converter/TouchNodeConverter.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/TouchNode.h"

#include <cstdio>
#include <cstring>

namespace elf {

TouchNodeConverter::TouchNodeConverter() { setLabel("TouchNode"); }

engine::Node* TouchNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return TouchNode::create(); }

namespace {

// "{x,y}{x,y}..." as vertices. Polygon mode needs more than two attempts, a
// last one that fails included, so two groups alone keep the rectangle.
void readTouchBounds(const char* text, TouchNode* node, float scale) {
    if (std::strlen(text) <= 2) return;
    int attempts = 0;
    const char* p = text;
    while (p) {
        float x = 0, y = 0;
        ++attempts;
        if (std::sscanf(p, "{%f,%f}", &x, &y) != 2) break;
        node->addTouchBoundPoint(x * scale, y * scale);
        // A group that parsed is at least "{0,0": two characters are there to skip.
        p = std::strchr(p + 2, '{');
    }
    if (attempts > 2) node->setUseTouchBounds(true);
}

} // namespace

void TouchNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    if (auto* touchNode = dynamic_cast<TouchNode*>(node)) {
        touchNode->setPriorityLevel(readAttrInt(element, "PriorityLevel"));
        touchNode->setPenetrate(readAttrBoolean(element, "Penetrate"));
        if (readAttrBoolean(element, "UseTouchBounds"))
            readTouchBounds(readAttrString(element, "TouchBounds"), touchNode, XMLFactory::getConvertScaleFactor());
    }
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
