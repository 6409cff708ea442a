/*
 * Builds 3D nodes and reads their depth, camera, rotation and z-scale attributes before the common
 * ones. The camera text is parsed here but set through the virtual applyCamera, so a derived
 * converter can adjust the vectors first.
 */
#include "Extends/converter/Elf3DNodeConverter.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/Elf3DNode.h"
#include "engine/base/Log.h"

#include <cstdio>
#include <tinyxml.h>

namespace elf {

Elf3DNodeConverter::Elf3DNodeConverter() { setLabel("Elf3DNode"); }

engine::Node* Elf3DNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return Elf3DNode::create(); }

void Elf3DNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    // A null element or node ends the call before the common attributes are read too.
    if (!element || !node) return;
    if (auto* n = dynamic_cast<Elf3DNode*>(node)) {
        const float s = XMLFactory::getConvertScaleFactor();
        n->setDrawOrdianlByZ(readAttrBoolean(element, "DrawOrdinalByZ"));
        n->setUseDepthTest(readAttrBoolean(element, "UseDepthTest"));
        // The Camera text is looked at only when UseCamera is true.
        if (readAttrBoolean(element, "UseCamera")) {
            const char* text = readAttrString(element, "Camera");
            float v[9];
            // All nine numbers are needed. They land in v as eye 0 to 2, centre 3 to 5 and up 6 to
            // 8, which is how the call below splits the array.
            if (std::sscanf(text, "{%f,%f,%f},{%f,%f,%f},{%f,%f,%f}", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                            &v[7], &v[8]) == 9) {
                // Up is scaled as well; a positive factor changes its length but not its
                // direction.
                for (float& c : v) c *= s;
                applyCamera(n, v, v + 3, v + 6);
            } else {
                engine::log("%s: Camera \"%s\" is not {x,y,z},{x,y,z},{x,y,z}; the camera is left as it was", _label,
                            text);
            }
        }
        n->setRotateX(readAttrFloat(element, "RotateX"));
        n->setRotateY(readAttrFloat(element, "RotateY"));
        n->setScaleZ(readAttrFloat(element, "ScaleZ"));
    }
    // Outside the cast, so a node of another class still gets the common attributes.
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

void Elf3DNodeConverter::applyCamera(Elf3DNode* node, float eye[3], float centre[3], float up[3]) {
    engine::Camera* camera = node->getCamera();
    camera->setEyeXYZ(eye[0], eye[1], eye[2]);
    camera->setCenterXYZ(centre[0], centre[1], centre[2]);
    camera->setUpXYZ(up[0], up[1], up[2]);
}

} // namespace elf
