/*
 * Builds a node made of nine picture parts. Each part's attribute is converted and assigned, the
 * batch drawing is bound, and the common attributes follow.
 */
#include "Extends/converter/Joint9NodeConverter.h"
#include "Extends/node/Joint9Node.h"
#include "Extends/utils/ResConverterManager.h"

namespace elf {

Joint9NodeConverter::Joint9NodeConverter() { setLabel("Joint9Node"); }

engine::Node* Joint9NodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return Joint9Node::create(); }

void Joint9NodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    if (auto* joint = dynamic_cast<Joint9Node*>(node)) {
        struct PartAttr {
            const char* name;
            Joint9Node::Part part;
        };
        // Ties each attribute name to its part, so the pairing rests on this table and not on the
        // order of the enum.
        static const PartAttr kParts[] = {
            {"LTResid", Joint9Node::kLT}, {"LMResid", Joint9Node::kLM}, {"LBResid", Joint9Node::kLB},
            {"MTResid", Joint9Node::kMT}, {"MMResid", Joint9Node::kMM}, {"MBResid", Joint9Node::kMB},
            {"RTResid", Joint9Node::kRT}, {"RMResid", Joint9Node::kRM}, {"RBResid", Joint9Node::kRB},
        };
        for (const PartAttr& a : kParts)
            joint->setPartResid(a.part, ResConverterManager::convert(readAttrString(element, a.name)));
        // Binding comes after the loop, when all nine parts have been given their pictures.
        joint->bindBatchDraw();
    }
    // The common Size then places the parts.
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
