/*
 * Creates a BezierNode and sets its line style, progress and four control points, then applies the
 * common attributes.
 */
#include "Extends/converter/BezierNodeConvertet.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/BezierNode.h"
#include <cstdio>

namespace elf {

BezierNodeConvertet::BezierNodeConvertet() { setLabel("BezierNode"); }

engine::Node* BezierNodeConvertet::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return BezierNode::create(); }

void BezierNodeConvertet::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    auto* curve = dynamic_cast<BezierNode*>(node);
    if (element && curve) {
        curve->setPrecision(readAttrInt(element, "Precision"));
        curve->setLineWidth(readAttrFloat(element, "LineWidth"));
        curve->setIsDash(readAttrBoolean(element, "IsDash"));
        // The attribute really is spelled DashFather; the name has to match the data.
        curve->setDashFactor(readAttrInt(element, "DashFather"));
        curve->setDashPattern(readAttrInt(element, "DashPattern"));
        curve->setProgress(readAttrFloat(element, "Progress"));
        curve->setAutoProgress(readAttrBoolean(element, "AutoProgress"));
        curve->setAutoProgressTime(readAttrFloat(element, "AutoProgressTime"));
        // Values that do not parse stay 0, so a missing list puts all four at the centre.
        float v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        // sscanf stops at the first mismatch and keeps what it has read: "{0,0},{10,20}" fills
        // v[0] to v[3] and leaves the last two points at 0.
        std::sscanf(readAttrString(element, "ControlPoints"), "{%f,%f},{%f,%f},{%f,%f},{%f,%f}", &v[0], &v[1], &v[2],
                    &v[3], &v[4], &v[5], &v[6], &v[7]);
        const float s = XMLFactory::getConvertScaleFactor();
        // Point i takes v[2i] and v[2i + 1]: at scale 2, a second pair {1,2} is set as (2, 4) with
        // index 1.
        for (int i = 0; i < 4; ++i) curve->setControlPoints(v[2 * i] * s, v[2 * i + 1] * s, i);
    }
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
