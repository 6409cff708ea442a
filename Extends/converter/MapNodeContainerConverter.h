/*
 * Declares the converter for map containers, which replaces just the creation step of
 * ElfNodeConverter.
 */
#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

class MapNodeContainerConverter : public ElfNodeConverter {
public:
    MapNodeContainerConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
};

} // namespace elf
