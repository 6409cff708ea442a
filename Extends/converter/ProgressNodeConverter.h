#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

// Gauges; the image is loaded at once, whatever the loader's switch.
class ProgressNodeConverter : public ElfNodeConverter {
public:
    ProgressNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
