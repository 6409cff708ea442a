#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

// BlinkNode: the common attributes, then BlinkColor and BlinkType (tinted
// only for exactly "Blink").
class BlinkNodeConvertet : public ElfNodeConverter {
public:
    BlinkNodeConvertet();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
