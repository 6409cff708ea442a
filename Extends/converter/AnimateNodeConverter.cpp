/*
 * Builds the animation nodes from their elements. Each converter creates a blank node, and its
 * setNodeProperty then copies the attributes special to that type before handing over to
 * ElfNodeConverter for the common ones. That order matters most for SimpleAnimateNode, whose
 * displayed frame has to be restored after the common step.
 */
#include "Extends/converter/AnimateNodeConverter.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/animate/PuppyNode.h"
#include "Extends/node/animate/AnimateFrameNode.h"
#include "Extends/node/animate/AnimateNode.h"
#include "Extends/node/animate/JointAnimateNode.h"
#include "Extends/node/animate/MultiSimpleAnimateNode.h"
#include "Extends/node/animate/ResidListReader.h"
#include "Extends/node/animate/SimpleAnimateNode.h"

#include <cstdio>

#include <tinyxml.h>

namespace elf {

AnimateNodeConverter::AnimateNodeConverter() { setLabel("AnimateNode"); }

engine::Node* AnimateNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return AnimateNode::create(); }

void AnimateNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    // A node of another type skips this block but still gets the common attributes; the converters
    // below follow the same pattern.
    if (auto* animate = dynamic_cast<AnimateNode*>(node)) {
        animate->setUpdateRate(readAttrFloat(element, "UpdateRate"));
        animate->setPaused(readAttrBoolean(element, "Paused"));
    }
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

AnimateFrameNodeConverter::AnimateFrameNodeConverter() { setLabel("AnimateFrameNode"); }

engine::Node* AnimateFrameNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) {
    return AnimateFrameNode::create();
}

void AnimateFrameNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    if (auto* frame = dynamic_cast<AnimateFrameNode*>(node)) frame->setFrameTime(readAttrFloat(element, "FrameTime"));
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

SimpleAnimateNodeConverter::SimpleAnimateNodeConverter() { setLabel("SimpleAnimateNode"); }

engine::Node* SimpleAnimateNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) {
    return SimpleAnimateNode::create();
}

void SimpleAnimateNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    // Kept outside the block because the animation is needed again after the common attributes are
    // applied.
    auto* animate = dynamic_cast<SimpleAnimateNode*>(node);
    if (animate) {
        animate->setPaused(readAttrBoolean(element, "Paused"));
        animate->setFrameDelay(readAttrFloat(element, "FrameDelay"));
        animate->setAutoFree(readAttrBoolean(element, "AutoFree"));
        animate->setRemainProgress(readAttrFloat(element, "ProgressTime"));
        animate->setCurrentIndex(readAttrInt(element, "CurrentIndex"));
        // Frames are added in list order, and only after CurrentIndex has been set, so the index
        // is stored while none of this element's frames are present yet.
        for (const std::string& resid : ResidListReader::read(readAttrString(element, "ResidArray")))
            animate->addResidToArray(resid.c_str());
    }
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
    // The common Resid would otherwise blank the first frame until the
    // animation next changes it.
    const char* resid = element->Attribute("Resid");
    // Must stay after the common step, which would overwrite the image. A non-empty Resid in the
    // element wins; otherwise the frame at the current index is shown, and if getResidByIndex
    // returns null the image is left alone.
    if (animate && (!resid || !*resid)) {
        if (const char* current = animate->getResidByIndex(animate->getCurrentIndex())) animate->setResid(current);
    }
}

// The label is the element's name, MultiAnimateNode, which differs from the class name.
MultiSimpleAnimateNodeConverter::MultiSimpleAnimateNodeConverter() { setLabel("MultiAnimateNode"); }

engine::Node* MultiSimpleAnimateNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) {
    return MultiSimpleAnimateNode::create();
}

void MultiSimpleAnimateNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    // Passes the state on as text, before the common attributes are applied.
    if (auto* multi = dynamic_cast<MultiSimpleAnimateNode*>(node)) multi->setState(readAttrString(element, "AnimateState"));
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

JointAnimateNodeConverter::JointAnimateNodeConverter() { setLabel("JointAnimateNode"); }

engine::Node* JointAnimateNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) {
    return JointAnimateNode::create();
}

void JointAnimateNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    if (auto* joint = dynamic_cast<JointAnimateNode*>(node)) {
        joint->setFrameDelay(readAttrFloat(element, "FrameDelay"));
        // Large enough for either prefix with the longest int: "ResidArray" plus 11 characters and
        // the terminator takes 22 bytes.
        char name[32];
        // Each step has its own attribute pair, numbered from 0: step 1 takes its frames from
        // ResidArray1 and, in the second loop, its loop count from Loop1. Raising kSteps makes
        // both loops look for further attributes.
        for (int i = 0; i < JointAnimateNode::kSteps; ++i) {
            std::snprintf(name, sizeof name, "ResidArray%d", i);
            for (const std::string& resid : ResidListReader::read(readAttrString(element, name)))
                joint->addResidToArray(resid.c_str(), i);
        }
        for (int i = 0; i < JointAnimateNode::kSteps; ++i) {
            std::snprintf(name, sizeof name, "Loop%d", i);
            joint->setStepLoops(readAttrInt(element, name), i);
        }
    }
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf


namespace elf {

PuppyNodeConverter::PuppyNodeConverter() { setLabel("PuppyNode"); }

engine::Node* PuppyNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return PuppyNode::create(); }

void PuppyNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    if (auto* puppy = dynamic_cast<PuppyNode*>(node)) {
        const float scale = XMLFactory::getConvertScaleFactor();
        puppy->setPaused(readAttrBoolean(element, "Paused"));
        puppy->setIsLoopPath(readAttrBoolean(element, "IsLoopPath"));
        puppy->setRateOnWay(readAttrFloat(element, "RateOnWay"));
        // Speed is a distance over time, so it grows with the path when lengths are scaled;
        // RateOnWay is passed on as read.
        puppy->setSpeed(readAttrFloat(element, "Speed") * scale);
        puppy->setIsInMoving(readAttrBoolean(element, "IsInMoving"));
        std::vector<engine::Point> points;
        // Both axes use the same factor, which keeps the shape of the path.
        readAttrPointArray(element, "LinePoints", points, scale, scale);
        puppy->setLinePoints(points);
        // Takes no arguments and so works from what the node already holds; keep it after the
        // path, rate and loop flag are set.
        puppy->setAlongPath();
    }
    // Calls ElfNodeConverter directly and skips the parent class MultiSimpleAnimateNodeConverter,
    // which is why AnimateState stays unread here.
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
