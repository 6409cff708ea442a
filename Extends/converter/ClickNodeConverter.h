#pragma once
#include "Extends/converter/TouchNodeConverter.h"

namespace elf {

class ClickNode;

// "ClickNode": a tap button whose images are its child elements, picked by
// their Name ("#normal", "#pressed", "#invalid"); other children stay plain.
class ClickNodeConverter : public TouchNodeConverter {
public:
    ClickNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
    void onChildCreated(TiXmlElement* element, engine::Ref* object, TiXmlElement* childElement,
                        engine::Ref* childObject, NodeSet* nodeSet) override;

protected:
    // A child named for one of the click node's roles takes it; false when the
    // name is no role of this element.
    virtual bool takeNamedChild(ClickNode* node, const char* name, engine::Node* child);
    static bool isName(const char* name, const char* role);
};

} // namespace elf
