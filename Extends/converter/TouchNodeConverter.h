#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

// Base of the converters of every touch node element: priority, penetration
// and the touch polygon, read before the common node attributes.
class TouchNodeConverter : public ElfNodeConverter {
public:
    TouchNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
