/*
 * Creates a render texture in the element's scaled size and leaves the remaining attributes to the
 * common reader.
 */
#include "Extends/converter/RenderNodeConverter.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/render/ElfRenderTexture.h"
#include "engine/base/Log.h"
#include <tinyxml.h>

using namespace engine;

namespace elf {

RenderNodeConverter::RenderNodeConverter() { setLabel("RenderNode"); }

Node* RenderNodeConverter::createNode(TiXmlElement* element, Ref*, NodeSet*) {
    // Size is read here and not in setNodeProperty because the texture's dimensions are needed to
    // create it.
    Size size;
    readAttrSize(element, "Size", size);
    const float k = XMLFactory::getConvertScaleFactor();
    // Fractions are cut off: 101 by 50 at a scale of 0.5 gives 50 by 25.
    const int w = int(size.width * k), h = int(size.height * k);
    ElfRenderTexture* node = ElfRenderTexture::create(w, h);
    if (!node) log("RenderNode: no render texture of %d x %d (line %d)", w, h, element ? element->Row() : 0);
    return node;
}

void RenderNodeConverter::setNodeProperty(TiXmlElement* element, Node* node, NodeSet* nodeSet) {
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
