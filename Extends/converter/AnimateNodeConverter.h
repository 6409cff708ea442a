#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

// AnimateNode: UpdateRate (missing reads 0 and freezes it), Paused.
class AnimateNodeConverter : public ElfNodeConverter {
public:
    AnimateNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

// AnimateFrameNode: FrameTime in seconds.
class AnimateFrameNodeConverter : public ElfNodeConverter {
public:
    AnimateFrameNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

// SimpleAnimateNode: Paused, FrameDelay, AutoFree, ProgressTime (the remain
// progress), CurrentIndex, ResidArray.
class SimpleAnimateNodeConverter : public ElfNodeConverter {
public:
    SimpleAnimateNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

// The MultiAnimateNode element: a MultiSimpleAnimateNode whose AnimateState
// is recorded before its children exist (so nothing is hidden at load).
class MultiSimpleAnimateNodeConverter : public ElfNodeConverter {
public:
    MultiSimpleAnimateNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

// JointAnimateNode: FrameDelay, ResidArray0..2, Loop0..2.
class JointAnimateNodeConverter : public ElfNodeConverter {
public:
    JointAnimateNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf

namespace elf {

// PuppyNode: its own attributes (Paused, IsLoopPath, RateOnWay, Speed,
// IsInMoving, LinePoints; lengths by the scale factor), then the common ones.
// AnimateState is not read.
class PuppyNodeConverter : public MultiSimpleAnimateNodeConverter {
public:
    PuppyNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
