/*
 * Converter for NoticeLabelNode elements: createNode makes the bare ticker, then setNodeProperty
 * fills in common attributes, speed and child capacity.
 */
#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

class NoticeLabelNodeConverter : public ElfNodeConverter {
public:
    NoticeLabelNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
