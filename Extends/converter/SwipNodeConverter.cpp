/*
 * Builds swipe nodes from layout elements. The stay points go in first, then the box, the starting
 * index, the axis restriction and the touch settings, and the touch-node reader runs last.
 * Positions and distances are multiplied by the conversion scale; rates and the index are not.
 */
#include "Extends/converter/SwipNodeConverter.h"
#include "Extends/EventDecode/SampleRestrictXY.h"
#include "Extends/action/InterHelper.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/SwipNode.h"

#include <cstdio>
#include <cstring>
#include <tinyxml.h>

namespace elf {

SwipNodeConverter::SwipNodeConverter() { setLabel("SwipNode"); }

engine::Node* SwipNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return SwipNode::create(); }

// Appends to the list without clearing it. For "{1,2},{3,4}" the first read gives 1,2; the loop
// then finds the first "}" and reads ",{3,4}" behind it, and the last "}" ends the loop because
// nothing follows. A space between the comma and "{" makes that group fail to match, so it is
// skipped.
void SwipNodeConverter::readStayPoints(const char* text, std::vector<engine::Point>& points) {
    if (!text || !*text) return;
    float x = 0, y = 0;
    if (std::sscanf(text, "{%f,%f}", &x, &y) == 2) points.emplace_back(x, y);
    for (const char* p = std::strchr(text, '}'); p && p[1]; p = std::strchr(p + 1, '}'))
        if (std::sscanf(p + 1, ",{%f,%f}", &x, &y) == 2) points.emplace_back(x, y);
}

void SwipNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    if (auto* swip = dynamic_cast<SwipNode*>(node)) {
        const float s = XMLFactory::getConvertScaleFactor();
        std::vector<engine::Point> points;
        readStayPoints(readAttrString(element, "StayPoints"), points);
        for (const engine::Point& p : points) swip->addStayPoint(p.x * s, p.y * s);
        // Called once, after the whole batch of points is in.
        swip->updateStayPointBound();
        engine::Point lo, hi;
        readAttrPoint(element, "MinPoint", lo);
        readAttrPoint(element, "MaxPoint", hi);
        swip->setMinMaxPoint(lo.x * s, lo.y * s, hi.x * s, hi.y * s);
        // Written in milliseconds and passed on in seconds: 300 becomes 0.3. A missing or empty
        // value keeps the node's own time.
        if (*readAttrString(element, "AnimateTime")) swip->setAnimateTime(readAttrFloat(element, "AnimateTime") / 1000.0f);
        // Set after the stay points, so the points it refers to are already there.
        swip->setStayIndex(readAttrInt(element, "CurrentIndex"));
        const char* type = readAttrString(element, "RestrictXYType");
        // Stays in force for a missing or unknown word.
        int restrict = SampleRestrictXY::RestrictNone;
        if (std::strcmp(type, "RestrictX") == 0) restrict = SampleRestrictXY::RestrictX;
        else if (std::strcmp(type, "RestrictY") == 0) restrict = SampleRestrictXY::RestrictY;
        swip->setRestrictXY(SampleRestrictXY::create(restrict));
        swip->setTouchSpeedOffsetRate(readAttrFloat(element, "TouchSpeedOffsetRate"));
        swip->setTouchMoveOffsetRate(readAttrFloat(element, "TouchMoveOffsetRate"));
        swip->setMaxTouchOffset(readAttrFloat(element, "MaxTouchOffset") * s);
        swip->setInterType(InterHelper::getInterpolator(readAttrString(element, "InterType")));
    }
    TouchNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
