#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

// End of a stencil mask; it reads only the common attributes.
class StencilEndNodeConverter : public ElfNodeConverter {
public:
    StencilEndNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
};

} // namespace elf
