#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

// Grey images; they read only the attributes every framework node reads.
class ElfGrayNodeConverter : public ElfNodeConverter {
public:
    ElfGrayNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
};

} // namespace elf
