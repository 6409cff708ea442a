#pragma once
#include "Extends/converter/TouchNodeConverter.h"

namespace elf {

// "FollowNode": its slots are named nodes of the same document, so they are
// looked up in the second pass; the starting slot is applied once they are known.
class FollowNodeConverter : public TouchNodeConverter {
public:
    static constexpr size_t kMaxSlotName = 79;

    FollowNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
    void traversAgain(TiXmlElement* element, NodeSet* nodeSet) override;
};

} // namespace elf
