/*
 * Builds a train node and fills it from its element: speed, inner value, orientation and a list of
 * resource ids. The list is split by a small brace scanner, and the ids pass through the resource
 * converter on their way to the node, in document order. The clip converter then handles the
 * remaining attributes.
 */
#include "Extends/converter/TrainNodeConverter.h"
#include "Extends/converter/OrientationHelper.h"
#include "Extends/node/TrainNode.h"
#include "Extends/utils/ResConverterManager.h"
#include "engine/base/Log.h"

#include <cstring>

namespace elf {

TrainNodeConverter::TrainNodeConverter() { setLabel("TrainNode"); }

engine::Node* TrainNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return TrainNode::create(); }

std::vector<std::string> TrainNodeConverter::parseResidArray(const char* text) {
    std::vector<std::string> out;
    // Two characters can hold at most an empty "{}", which adds nothing; in a longer text an empty
    // group does give an empty resid.
    if (!text || std::strlen(text) <= 2) return out;
    bool inGroup = false, tooLong = false;
    std::string current;
    for (const char* p = text; *p; ++p) {
        if (!inGroup) {
            if (*p == '{') {
                inGroup = true;
                tooLong = false;
                current.clear();
            }
            continue;
        }
        // Only a closing brace ends a group. An opening brace inside one is an ordinary character,
        // so "{a{b}" gives "a{b".
        if (*p == '}') {
            inGroup = false;
            if (tooLong) engine::log("TrainNode: a resid longer than %zu characters is refused", kMaxResidLength);
            else out.push_back(current);
            continue;
        }
        // The 800th character marks the group as too long, but scanning goes on to its closing
        // brace so that the next group is still read properly.
        if (current.size() < kMaxResidLength) current.push_back(*p);
        else tooLong = true;
    }
    return out;
}

void TrainNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    if (auto* train = dynamic_cast<TrainNode*>(node)) {
        train->setSpeed(readAttrFloat(element, "Speed"));
        train->setInnerValue(readAttrFloat(element, "InnerValue"));
        train->setOrientation(OrientationHelper::getOrientation(readAttrString(element, "Orientation")));
        for (const std::string& resid : parseResidArray(readAttrString(element, "ResidArray")))
            train->addResid(ResConverterManager::convert(resid.c_str()));
    }
    ClipNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
