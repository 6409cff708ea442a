#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

// ElfMotionNode: InterType, LoopMode, Progress, LoopStart, LoopEnd,
// PauseMotion or Paused, MotionSpeed (missing reads 0 and freezes it); the
// KeyStorage child is looked up, hidden and scanned once all children exist.
class ElfMotionNodeConverter : public ElfNodeConverter {
public:
    ElfMotionNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
    void onAllChildsCreated(TiXmlElement* element, engine::Ref* object, engine::Array* childObjects,
                            NodeSet* nodeSet) override;
};

// ElfMotionKeyNode: Time (also its z-order, so a track's children sort by
// time), InterType, LoopMode; the common attributes are the key's values.
class ElfMotionKeyNodeConverter : public ElfNodeConverter {
public:
    ElfMotionKeyNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
