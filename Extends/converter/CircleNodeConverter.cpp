/*
 * Creates a CircleNode and fills it in a fixed order: stops, limits and snap time, then the
 * inherited attributes, then the stop index, which needs the stops to be there already.
 */
#include "Extends/converter/CircleNodeConverter.h"
#include "Extends/node/CircleNode.h"
#include <tinyxml.h>
#include <cstdio>
#include <cstring>

namespace elf {

CircleNodeConverter::CircleNodeConverter() { setLabel("CircleNode"); }

engine::Node* CircleNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return CircleNode::create(); }

std::vector<float> CircleNodeConverter::readStayRotates(const char* text) {
    std::vector<float> out;
    // Text of one character counts as no list: "5" gives no stops, "45" gives one.
    if (!text || std::strlen(text) <= 1) return out;
    float v = 0;
    int used = 0;
    if (std::sscanf(text, "%f%n", &v, &used) != 1) return out;
    out.push_back(v);
    const char* p = text + used;
    // "%n" is not counted in sscanf's result, so 1 means a number was read. "0,90,180" advances by
    // 1, 3 and 4 characters.
    while (std::sscanf(p, ",%f%n", &v, &used) == 1) {
        out.push_back(v);
        p += used;
    }
    return out;
}

void CircleNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    auto* dial = dynamic_cast<CircleNode*>(node);
    if (element && dial) {
        for (float r : readStayRotates(readAttrString(element, "StayRotates"))) dial->addStayRotates(r);
        // A missing limit leaves the dial free on that side (0 would lock it).
        if (element->Attribute("MinRotate")) dial->setMinRotate(readAttrFloat(element, "MinRotate"));
        if (element->Attribute("MaxRotate")) dial->setMaxRotate(readAttrFloat(element, "MaxRotate"));
        // Milliseconds become seconds: 300 gives 0.3.
        dial->setAnimateTime(readAttrFloat(element, "AnimateTime") / 1000.0f);
    }
    TouchNodeConverter::setNodeProperty(element, node, nodeSet);
    if (element && dial) dial->setStayIndex(readAttrInt(element, "StayIndex"));
}

} // namespace elf
