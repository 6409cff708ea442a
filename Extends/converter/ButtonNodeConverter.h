#pragma once
#include "Extends/converter/TouchNodeConverter.h"

namespace elf {

// "ButtonNode": a button of three new images named by resids; without a
// usable invalid picture the disabled look is a grey copy of the normal one.
class ButtonNodeConverter : public TouchNodeConverter {
public:
    ButtonNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
