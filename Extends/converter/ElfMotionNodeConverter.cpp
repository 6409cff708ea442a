/*
 * Builds motion nodes and the key nodes that drive them. A motion node's playback settings are
 * read with its attributes, but its keys are children, so linking them waits for
 * onAllChildsCreated. That step finds the storage child, hides it, hands it to the motion node and
 * then applies the progress again.
 */
#include "Extends/converter/ElfMotionNodeConverter.h"
#include "Extends/action/InterHelper.h"
#include "Extends/converter/LoopModeHelper.h"
#include "Extends/node/animate/ElfMotionKeyNode.h"
#include "Extends/node/animate/ElfMotionNode.h"
#include "engine/base/Log.h"

#include <tinyxml.h>

namespace elf {

ElfMotionNodeConverter::ElfMotionNodeConverter() { setLabel("ElfMotionNode"); }

engine::Node* ElfMotionNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) {
    return ElfMotionNode::create();
}

void ElfMotionNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    if (auto* motion = dynamic_cast<ElfMotionNode*>(node)) {
        motion->setInterType(InterHelper::getInterpolator(readAttrString(element, "InterType")));
        motion->setLoopMode(LoopModeHelper::getLoopMode(readAttrString(element, "LoopMode")));
        motion->setProgress(readAttrInt(element, "Progress"));
        motion->setLoopStart(readAttrInt(element, "LoopStart"));
        motion->setLoopEnd(readAttrInt(element, "LoopEnd"));
        // Two attribute names are accepted for the same setting, and either one being true pauses
        // the motion.
        const bool pauseMotion = readAttrBoolean(element, "PauseMotion");
        const bool paused = readAttrBoolean(element, "Paused");
        motion->setPauseMotion(pauseMotion || paused);
        motion->setMotionSpeed(readAttrFloat(element, "MotionSpeed"));
    }
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

void ElfMotionNodeConverter::onAllChildsCreated(TiXmlElement* element, engine::Ref* object,
                                                engine::Array* childObjects, NodeSet* nodeSet) {
    // The base step runs first, and for every object, even one that turns out not to be a motion
    // node.
    ElfNodeConverter::onAllChildsCreated(element, object, childObjects, nodeSet);
    auto* motion = dynamic_cast<ElfMotionNode*>(object);
    if (!motion) return;
    // The child named by the KeyStorage attribute wins; the fixed name "#KeyStorage" is tried only
    // when that lookup finds nothing.
    ElfNode* storage = motion->findNodeByName(readAttrString(element, "KeyStorage"));
    if (!storage) storage = motion->findNodeByName("#KeyStorage");
    // Leaving here keeps the node without key storage and skips the second setProgress. The row
    // logged is the element's position in the document.
    if (!storage) {
        engine::log("ElfMotionNode at row %d: no key storage child, nothing is animated", element->Row());
        return;
    }
    // The storage holds keys rather than content to show, so it is hidden along with its children.
    storage->setVisible(false);
    // Has to come before the progress is set again, since that call is meant to pose the nodes
    // from these keys.
    motion->setKeyStorage(storage);
    // The document's progress poses its nodes before the first frame.
    motion->setProgress(motion->getProgress());
}

ElfMotionKeyNodeConverter::ElfMotionKeyNodeConverter() { setLabel("ElfMotionKeyNode"); }

engine::Node* ElfMotionKeyNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) {
    return ElfMotionKeyNode::create();
}

void ElfMotionKeyNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    if (auto* key = dynamic_cast<ElfMotionKeyNode*>(node)) {
        // One number serves as both key time and z-order: Time 30 gives z-order 30, so sorting
        // children by z-order puts them in time order.
        const int time = readAttrInt(element, "Time");
        key->setTime(time);
        key->_setZOrder(time); // not reordered: the track sorts once all keys are there
        key->setInterType(InterHelper::getInterpolator(readAttrString(element, "InterType")));
        key->setLoopMode(LoopModeHelper::getLoopMode(readAttrString(element, "LoopMode")));
    }
    // The common attributes read here are the values the key holds at its time.
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
