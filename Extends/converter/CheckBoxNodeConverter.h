#pragma once
#include "Extends/converter/ClickNodeConverter.h"

namespace elf {

// "CheckBoxNode": a click node whose children may also be its state images
// ("#selected", "#unselected"); the selected image's visibility is the
// initial state.
class CheckBoxNodeConverter : public ClickNodeConverter {
public:
    CheckBoxNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;

protected:
    bool takeNamedChild(ClickNode* node, const char* name, engine::Node* child) override;
};

} // namespace elf
