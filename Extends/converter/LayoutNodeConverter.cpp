/*
 * Creates a LayoutNode with its scaled spacing and its mode, and asks it for a layout once the
 * children are built.
 */
#include "Extends/converter/LayoutNodeConverter.h"
#include "Extends/converter/LayoutModeHelper.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/LayoutNode.h"
#include "engine/base/Log.h"

namespace elf {

LayoutNodeConverter::LayoutNodeConverter() : BasicNodeConverter("LayoutNode") {}

engine::Node* LayoutNodeConverter::createNode(TiXmlElement* element, engine::Ref*, NodeSet*) {
    LayoutNode* node = LayoutNode::create();
    // Without an element the node keeps the spacing and mode it was created with.
    if (!node || !element) return node;
    node->setSpace(readAttrFloat(element, "LayoutSpace") * XMLFactory::getConvertScaleFactor());
    const char* mode = readAttrString(element, "LayoutMode");
    // An empty mode is accepted silently. An unknown word is logged, but the node is still built,
    // with mode 0.
    if (*mode && !LayoutModeHelper::isWord(mode)) engine::log("ERROR Layout Type %s!", mode);
    node->setMode(LayoutModeHelper::getLayoutMode(mode));
    return node;
}

void LayoutNodeConverter::onAllChildsCreated(TiXmlElement* element, engine::Ref* object, engine::Array* childObjects,
                                             NodeSet* nodeSet) {
    BasicNodeConverter::onAllChildsCreated(element, object, childObjects, nodeSet);
    // The base call goes first, so whatever it does with the children is done before the layout is
    // requested.
    if (auto* node = dynamic_cast<LayoutNode*>(object)) node->setNeedLayout();
}

} // namespace elf
