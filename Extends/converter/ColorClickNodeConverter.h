#pragma once
#include "Extends/converter/ClickNodeConverter.h"

namespace elf {

// "ColorClickNode": a click node with its three tints.
class ColorClickNodeConverter : public ClickNodeConverter {
public:
    ColorClickNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
