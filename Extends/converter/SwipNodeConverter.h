#pragma once
#include "Extends/converter/TouchNodeConverter.h"

namespace elf {

// "SwipNode": stay points, the box and the glide; its own attributes come
// before the touch-node and common ones.
class SwipNodeConverter : public TouchNodeConverter {
public:
    SwipNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
    // "{x,y},{x,y}...": the first group at the start, each later one right
    // after a "}"; groups that do not read are skipped.
    static void readStayPoints(const char* text, std::vector<engine::Point>& points);
};

} // namespace elf
