/*
 * Provides the shared part of converting node elements. The data-level calls are narrowed to
 * engine nodes and forwarded to createNode and setNodeProperty, which derived converters override.
 * The base setNodeProperty applies the common attributes and registers the node by its full name;
 * children are then attached one at a time and sorted at the end.
 */
#include "Extends/converter/BasicNodeConverter.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfNode.h"
#include "Extends/utils/ResConverterManager.h"
#include "engine/scene/LabelProtocol.h"
#include "engine/scene/Node.h"

#include <tinyxml.h>

namespace elf {

BasicNodeConverter::BasicNodeConverter(const char* label) : AbstractXMLDataConverter(label) {}

void BasicNodeConverter::setLabel(const char* label) { _label = label; }

engine::Ref* BasicNodeConverter::createData(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) {
    return createNode(element, parentObject, nodeSet);
}

void BasicNodeConverter::setDataProperty(TiXmlElement* element, engine::Ref* object, NodeSet* nodeSet) {
    // An object that is not a node is skipped silently.
    if (auto* node = dynamic_cast<engine::Node*>(object)) setNodeProperty(element, node, nodeSet);
}

void BasicNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    const float scale = XMLFactory::getConvertScaleFactor();
    auto* elfNode = dynamic_cast<ElfNode*>(node);
    // Labels are treated differently below: opacity flag, blend mode and size do not follow the
    // element for them.
    const bool isLabel = dynamic_cast<engine::LabelProtocol*>(node) != nullptr;

    node->setVertexZ(readAttrFloat(element, "Z") * scale);
    engine::Point scaleXY;
    readAttrPoint(element, "Scale", scaleXY);
    node->setScaleX(scaleXY.x);
    node->setScaleY(scaleXY.y);
    node->setRotation(readAttrFloat(element, "Rotate"));
    node->setVisible(readAttrBoolean(element, "Visible"));

    if (elfNode) {
        elfNode->setName(readAttrString(element, "Name"));
        // Without a Color attribute the node keeps showing its image as is.
        float rgba[4] = {1, 1, 1, 1};
        readAttrColor(element, "Color", rgba);
        elfNode->setOpacityModifyRGB(isLabel);
        elfNode->setColorf(rgba[0], rgba[1], rgba[2], rgba[3]);
        // Must come before the size block, which asks whether the node has a texture.
        elfNode->setResid(ResConverterManager::convert(readAttrString(element, "Resid")));
        int src = readAttrInt(element, "BlendSrc");
        int dst = readAttrInt(element, "BlendDst");
        // Labels ignore BlendSrc and BlendDst and use the usual blend for premultiplied alpha.
        if (isLabel) {
            src = 1;   // GL_ONE
            dst = 771; // GL_ONE_MINUS_SRC_ALPHA
        }
        elfNode->setBlendMode(src, dst);
        const bool useSettedSize = readAttrBoolean(element, "UseSettedSize");
        // A textured node keeps its own size unless UseSettedSize is on, and a node without a
        // texture takes Size. A label never does.
        if (!isLabel && (!elfNode->getTexture() || useSettedSize)) {
            engine::Size size;
            readAttrSize(element, "Size", size);
            elfNode->setContentSize(size * scale);
        }
    }

    engine::Point position;
    readAttrPoint(element, "Position", position);
    // The position is a length and is scaled; the anchor below is used as read.
    node->setPosition(position * scale);
    engine::Point anchor;
    readAttrPoint(element, "AnchorPosition", anchor);
    // Makes the position refer to the anchor point, also for node types that ignore it by default.
    node->ignoreAnchorPointForPosition(false);
    node->setAnchorPoint(anchor);

    const char* fullName = readAttrString(element, "FullName");
    // An empty FullName registers nothing. The node and its element's tag are stored under the
    // same key, so they can be looked up together.
    if (nodeSet && *fullName) {
        nodeSet->put(fullName, node);
        nodeSet->putType(fullName, element->Value());
    }
}

void BasicNodeConverter::onChildCreated(TiXmlElement*, engine::Ref* object, TiXmlElement*, engine::Ref* childObject,
                                        NodeSet*) {
    auto* parent = dynamic_cast<engine::Node*>(object);
    auto* child = dynamic_cast<engine::Node*>(childObject);
    // Uses the z-order the child already has; all children get tag 0, so tags cannot tell them
    // apart.
    if (parent && child) parent->addChild(child, child->getZOrder(), 0);
}

void BasicNodeConverter::onAllChildsCreated(TiXmlElement*, engine::Ref* object, engine::Array*, NodeSet*) {
    // Sorting waits until the last child is attached, so one pass covers them all.
    if (auto* node = dynamic_cast<engine::Node*>(object)) node->sortAllChildren();
}

} // namespace elf
