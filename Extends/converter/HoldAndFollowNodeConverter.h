#pragma once
#include "Extends/converter/FollowNodeConverter.h"

namespace elf {

// "HoldAndFollowNode": a follow node with its hold settings.
class HoldAndFollowNodeConverter : public FollowNodeConverter {
public:
    HoldAndFollowNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
