#pragma once
#include "Extends/converter/ButtonNodeConverter.h"

namespace elf {

// "TabNode": made exactly as a "ButtonNode", plus its group and trigger mode.
class TabNodeConverter : public ButtonNodeConverter {
public:
    TabNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
