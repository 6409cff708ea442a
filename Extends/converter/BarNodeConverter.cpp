/*
 * Creates a BarNode and sets its three pictures, layout, extend mode and length, then applies the
 * common attributes.
 */
#include "Extends/converter/BarNodeConverter.h"
#include "Extends/converter/LayoutModeHelper.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/BarNode.h"
#include "engine/base/Log.h"
#include <cstring>

using namespace engine;

namespace elf {

namespace {
// Case-sensitive; any other word, including an empty one, gives 2.
int extendMode(const char* word) {
    if (std::strcmp(word, "Little_Big") == 0) return 0;
    if (std::strcmp(word, "Big_Little") == 0) return 1;
    return 2;
}
} // namespace

BarNodeConverter::BarNodeConverter() { setLabel("BarNode"); }

Node* BarNodeConverter::createNode(TiXmlElement*, Ref*, NodeSet*) { return BarNode::create(); }

void BarNodeConverter::setNodeProperty(TiXmlElement* element, Node* node, NodeSet* nodeSet) {
    auto* bar = dynamic_cast<BarNode*>(node);
    if (element && bar) {
        bar->setPic0(readAttrString(element, "Pic0"));
        bar->setPic1(readAttrString(element, "Pic1"));
        bar->setPic2(readAttrString(element, "Pic2"));
        const int mode = LayoutModeHelper::getLayoutMode(readAttrString(element, "LayoutMode"));
        // Only logged: the mode is still passed on, and the remaining attributes are applied as
        // usual.
        if (mode > 3) log("BarNode: layout mode %d has no direction; the bar stays empty", mode);
        bar->setLayoutMode(mode);
        bar->setExtendMode(extendMode(readAttrString(element, "ExtendMode")));
        // Set after the pictures and modes. The length follows the convert scale, so 200 at scale
        // 0.5 becomes 100.
        bar->setLength(readAttrFloat(element, "Length") * XMLFactory::getConvertScaleFactor(), false);
    }
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
