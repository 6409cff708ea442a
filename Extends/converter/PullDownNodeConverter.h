/*
 * Converter for PullDownNode elements: it creates an empty panel, then reads the common attributes
 * followed by the panel's own.
 */
#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

class PullDownNodeConverter : public ElfNodeConverter {
public:
    PullDownNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
