/*
 * Builds progress gauges from layout elements. createNode loads the image at once, and
 * setNodeProperty applies the gauge's own values, then the common attributes, and last the final
 * size. That order matters because the size step must override what the common reader did.
 */
#include "Extends/converter/ProgressNodeConverter.h"
#include "Extends/node/progress/ProgressNode.h"
#include "Extends/utils/ElfLoader.h"
#include "Extends/utils/ResConverterManager.h"
#include <cstdio>
#include <cstring>
#include <string>

using namespace engine;

namespace elf {

ProgressNodeConverter::ProgressNodeConverter() { setLabel("ProgressNode"); }

Node* ProgressNodeConverter::createNode(TiXmlElement* element, Ref*, NodeSet*) {
    const std::string resid = ResConverterManager::convert(readAttrString(element, "Resid"));
    ElfLoader* loader = ElfLoader::shared();
    // The previous state is remembered and put back, rather than simply switched on, so a caller
    // that had turned it off finds it still off. This also happens when create gives null.
    const bool wasOn = loader->getLoadEnable();
    // The gauge cuts its image by the image's size: it must be there now.
    loader->setLoadEnable(false);
    ProgressNode* gauge = ProgressNode::create();
    if (gauge) gauge->setResid(resid.c_str());
    loader->setLoadEnable(wasOn);
    return gauge;
}

void ProgressNodeConverter::setNodeProperty(TiXmlElement* element, Node* node, NodeSet* nodeSet) {
    auto* gauge = dynamic_cast<ProgressNode*>(node);
    if (element && gauge) {
        float x = 0, y = 0;
        // Both numbers must read: "1,0" sets Point(1, 0), while a missing or half-written value
        // such as "1" leaves the gauge's own setting alone. MidPoint follows the same rule.
        if (std::sscanf(readAttrString(element, "BarChangeRate"), "%f,%f", &x, &y) == 2)
            gauge->setBarChangeRate(Point(x, y));
        x = y = 0;
        if (std::sscanf(readAttrString(element, "MidPoint"), "%f,%f", &x, &y) == 2) gauge->setMidpoint(Point(x, y));
        // Only the exact word "Bar" gives type 1; other or missing words give 0.
        gauge->setType(std::strcmp(readAttrString(element, "ProgressTimerType"), "Bar") == 0 ? 1 : 0);
        gauge->storeReverseDirection(readAttrBoolean(element, "ReverseDirection"));
        gauge->setPercentage(readAttrFloat(element, "Percentage"));
    }
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
    // The common reader sizes image-less nodes by "Size"; a gauge is its image's size.
    if (gauge && gauge->getSprite() && !readAttrBoolean(element, "UseSettedSize"))
        gauge->setContentSize(gauge->getSprite()->getContentSize());
}

} // namespace elf
