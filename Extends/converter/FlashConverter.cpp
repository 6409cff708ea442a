/*
 * Builds the flash player node and hands it the animations its child elements produced. Common
 * attributes are read first, each child controller is adopted as it is finished, and the player is
 * bound and started after the last child.
 */
#include "Extends/converter/FlashConverter.h"
#include "Extends/node/animate/FlashMainNode.h"
#include "Extends/node/animate/ModifierController.h"

#include <tinyxml.h>

using namespace engine;

namespace elf {

FlashConverter::FlashConverter() { setLabel("FlashMainNode"); }

Node* FlashConverter::createNode(TiXmlElement*, Ref*, NodeSet*) { return FlashMainNode::create(); }

void FlashConverter::setNodeProperty(TiXmlElement* element, Node* node, NodeSet* nodeSet) {
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
    if (auto* flash = dynamic_cast<FlashMainNode*>(node); flash && element)
        flash->setTransitionMills(readAttrInt(element, "TransitionMills"));
}

void FlashConverter::onChildCreated(TiXmlElement* element, Ref* object, TiXmlElement* childElement, Ref* childObject,
                                    NodeSet* nodeSet) {
    auto* flash = dynamic_cast<FlashMainNode*>(object);
    auto* animation = dynamic_cast<ModifierController*>(childObject);
    // A child that is no controller, or a parent that is no player, takes the common path for
    // children instead.
    if (!flash || !animation) {
        ElfNodeConverter::onChildCreated(element, object, childElement, childObject, nodeSet);
        return;
    }
    // Built objects are autoreleased; the player adopts a reference of its own.
    const bool held = flash->holdsModifierController(animation);
    if (!held) animation->retain();
    // A refused controller gives back the reference taken just above; one that was already held
    // took none, so none is released.
    if (!flash->addModifierController(animation->getName(), animation) && !held) animation->release();
}

void FlashConverter::onAllChildsCreated(TiXmlElement* element, Ref* object, Array*, NodeSet*) {
    auto* flash = dynamic_cast<FlashMainNode*>(object);
    // The element supplies the animation name, so without it nothing is bound or played.
    if (!flash || !element) return;
    flash->scanf();
    flash->play(readAttrString(element, "AnimateName"));
}

} // namespace elf
