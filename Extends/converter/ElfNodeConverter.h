#pragma once
#include "Extends/converter/BasicNodeConverter.h"

namespace elf {

// Plain framework nodes; the converters of framework node classes derive from
// it and set their own label.
class ElfNodeConverter : public BasicNodeConverter {
public:
    ElfNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
};

} // namespace elf
