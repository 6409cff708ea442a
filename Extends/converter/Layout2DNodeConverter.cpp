/*
 * Builds Layout2DNode objects from layout elements and fills in their margins, spacing and column
 * count. The lengths go through scaled, which applies the factory's convert scale factor, while
 * the column count is passed on unscaled. Attributes shared with other nodes are left to
 * ElfNodeConverter, which runs last.
 */
#include "Extends/converter/Layout2DNodeConverter.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/Layout2DNode.h"
#include <climits>

namespace elf {

namespace {

// Lengths are scaled and truncated to whole points.
int scaled(float v) {
    float s = v * XMLFactory::getConvertScaleFactor();
    // NaN is the one value unequal to itself; casting it to int is undefined, so it becomes 0.
    if (!(s == s)) return 0;
    // float(INT_MAX) rounds up to 2147483648, which no int can hold, so the test must be >= rather
    // than >.
    if (s >= float(INT_MAX)) return INT_MAX;
    if (s <= float(INT_MIN)) return INT_MIN;
    // The cast drops the fraction toward zero: 7 at a scale of 0.5 gives 3, and -7 gives -3.
    return int(s);
}

} // namespace

Layout2DNodeConverter::Layout2DNodeConverter() { setLabel("Layout2DNode"); }

engine::Node* Layout2DNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return Layout2DNode::create(); }

void Layout2DNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    if (auto* grid = dynamic_cast<Layout2DNode*>(node)) {
        grid->setMarginTop(scaled(float(readAttrInt(element, "MarginTop"))));
        grid->setMarginBottom(scaled(float(readAttrInt(element, "MarginBottom"))));
        grid->setMarginLeft(scaled(float(readAttrInt(element, "MarginLeft"))));
        grid->setMarginRight(scaled(float(readAttrInt(element, "MarginRight"))));
        grid->setDimensionXSpace(scaled(float(readAttrInt(element, "DimensionXSpace"))));
        grid->setDimensionYSpace(scaled(float(readAttrInt(element, "DimensionYSpace"))));
        // A missing or zero column count goes through the setter, which keeps the default.
        grid->setDimensionX(readAttrInt(element, "DimensionX"));
    }
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
