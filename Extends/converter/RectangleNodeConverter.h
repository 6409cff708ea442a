#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

// Filled rectangles; only the attributes every node reads.
class RectangleNodeConverter : public ElfNodeConverter {
public:
    RectangleNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
