#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

// Everything a bitmap-font text reads is applied when it is made.
class BMFontNodeConverter : public ElfNodeConverter {
public:
    BMFontNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
};

} // namespace elf
