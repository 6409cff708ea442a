/*
 * Creates a particle node from its description and picture, then centres its emission before the
 * common attributes are read.
 */
#include "Extends/converter/ParticleNodeConverter.h"
#include "Extends/node/particle/ParticleNode.h"
#include "engine/base/Log.h"
#include <tinyxml.h>

using namespace engine;

namespace elf {

ParticleNodeConverter::ParticleNodeConverter() { setLabel("ParticleNode"); }

Node* ParticleNodeConverter::createNode(TiXmlElement* element, Ref*, NodeSet*) {
    const char* plist = readAttrString(element, "ParticlePlist");
    ParticleNode* node = ParticleNode::create(plist, readAttrString(element, "ParticleResid"));
    // A failed create is only logged, with the element's row, and the caller receives null.
    if (!node) log("ParticleNode: no particles from \"%s\" (line %d)", plist, element ? element->Row() : 0);
    return node;
}

void ParticleNodeConverter::setNodeProperty(TiXmlElement* element, Node* node, NodeSet* nodeSet) {
    if (auto* p = dynamic_cast<ParticleNode*>(node)) {
        // The description is already loaded by now, so these calls override any source position it
        // carried. The common reader runs afterwards and has the last word.
        p->setPosition(Point(0, 0));
        p->setPosVar(Point(0, 0));
        p->ignoreAnchorPointForPosition(false);
    }
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
