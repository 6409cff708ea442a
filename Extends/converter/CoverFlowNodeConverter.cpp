/*
 * Builds card-flow nodes from their layout element and fills in the slide settings and the
 * per-slot card layout. Each layout attribute goes through readFOS, which turns one text into five
 * numbers that are handed straight to the matching setter. The 3D attributes are left to the base
 * converter, which runs last.
 */
#include "Extends/converter/CoverFlowNodeConverter.h"
#include "Extends/converter/OrientationHelper.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/CoverFlowNode.h"
#include "engine/base/Log.h"
#include <tinyxml.h>
#include <cstdio>

namespace elf {

CoverFlowNodeConverter::CoverFlowNodeConverter() { setLabel("CoverFlowNode"); }

engine::Node* CoverFlowNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) {
    return CoverFlowNode::create();
}

// Parses up to five comma-separated numbers. With scale 0.5, "10,20" gives 5, 10, 0, 0, 0 and logs
// that two of five were read.
void CoverFlowNodeConverter::readFOS(const TiXmlElement* element, const char* name, float scale, float out[5]) {
    // Cleared first because sscanf leaves the slots it does not reach untouched.
    for (int i = 0; i < 5; ++i) out[i] = 0;
    const char* text = readAttrString(element, name);
    const int got = std::sscanf(text, "%f,%f,%f,%f,%f", &out[0], &out[1], &out[2], &out[3], &out[4]);
    // Empty text stays silent and leaves five zeros. sscanf returns a negative count when the text
    // ends before any number, for example on blanks, and that is logged as 0.
    if (*text && got < 5)
        engine::log("CoverFlowNode: %s has %d of its five values; the rest are 0", name, got < 0 ? 0 : got);
    for (int i = 0; i < 5; ++i) out[i] *= scale;
}

void CoverFlowNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    auto* flow = dynamic_cast<CoverFlowNode*>(node);
    if (element && flow) {
        // Applies to lengths only: the mirror offset and the x, y and z slots. Rotations, alpha
        // and scale pass 1 instead.
        const float s = XMLFactory::getConvertScaleFactor();
        flow->setPriorityLevel(readAttrInt(element, "PriorityLevel"));
        flow->setAnimateTime(readAttrFloat(element, "AnimateTime"));
        flow->setCurrentNodeIndex(readAttrInt(element, "CurrentNodeIndex"));
        flow->setAlphaMirror(readAttrFloat(element, "AlphaMirror"));
        flow->setMirrorTransY(readAttrFloat(element, "MirrorTransY") * s);
        float v[5];
        readFOS(element, "FOSX", s, v);
        flow->setFOSX(v[0], v[1], v[2], v[3], v[4]);
        readFOS(element, "FOSY", s, v);
        flow->setFOSY(v[0], v[1], v[2], v[3], v[4]);
        readFOS(element, "FOSZ", s, v);
        flow->setFOSZ(v[0], v[1], v[2], v[3], v[4]);
        readFOS(element, "FOSRotateX", 1, v);
        flow->setFOSRotateX(v[0], v[1], v[2], v[3], v[4]);
        readFOS(element, "FOSRotateY", 1, v);
        flow->setFOSRotateY(v[0], v[1], v[2], v[3], v[4]);
        readFOS(element, "FOSAlpha", 1, v);
        flow->setFOSAlpha(v[0], v[1], v[2], v[3], v[4]);
        readFOS(element, "FOSScale", 1, v);
        flow->setFOSScale(v[0], v[1], v[2], v[3], v[4]);
        flow->setOrientation(OrientationHelper::getOrientation(readAttrString(element, "Orientation")));
    }
    // Also reached when the cast fails, so the node still gets its inherited attributes; the base
    // does its own null check.
    Elf3DNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
