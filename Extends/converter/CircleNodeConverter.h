#pragma once
#include "Extends/converter/TouchNodeConverter.h"

namespace elf {

// "CircleNode": stop angles, limits and snap time; the stop index is applied
// last, after the touch-node and common attributes.
class CircleNodeConverter : public TouchNodeConverter {
public:
    CircleNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
    // "a,b,c": the first read with "%f", each later one with ",%f"; reading stops at the first miss.
    static std::vector<float> readStayRotates(const char* text);
};

} // namespace elf
