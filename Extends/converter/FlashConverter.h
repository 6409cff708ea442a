#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

// FlashMainNode: the common attributes, then TransitionMills. A child
// KeyStorageNode becomes an animation under its own Name; once all children
// are there the animations are bound (scanf) and AnimateName plays. The
// children keep the order they were added in.
class FlashConverter : public ElfNodeConverter {
public:
    FlashConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
    void onChildCreated(TiXmlElement* element, engine::Ref* object, TiXmlElement* childElement,
                        engine::Ref* childObject, NodeSet* nodeSet) override;
    void onAllChildsCreated(TiXmlElement* element, engine::Ref* object, engine::Array* childObjects,
                            NodeSet* nodeSet) override;
};

} // namespace elf
