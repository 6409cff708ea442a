#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

// AddColorNode: AddColor (r, g, b, a in 0..1), then the common attributes.
class AddColorNodeConverter : public ElfNodeConverter {
public:
    AddColorNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
