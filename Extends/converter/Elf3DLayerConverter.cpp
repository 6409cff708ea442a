/*
 * Builds perspective layers: it reads the perspective itself, then lets the base converter read
 * the 3D attributes. When the base has parsed a camera it calls back into applyCamera here, which
 * recentres the camera for the window before the base stores it.
 */
#include "Extends/converter/Elf3DLayerConverter.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/Elf3DLayer.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <cstdio>
#include <tinyxml.h>

namespace elf {

Elf3DLayerConverter::Elf3DLayerConverter() { setLabel("Elf3DLayer"); }

engine::Node* Elf3DLayerConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return Elf3DLayer::create(); }

void Elf3DLayerConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    if (auto* layer = dynamic_cast<Elf3DLayer*>(node)) {
        const char* text = readAttrString(element, "Perspective");
        if (*text) {
            const float s = XMLFactory::getConvertScaleFactor();
            float fovy = 0, aspect = 0, zNear = 0, zFar = 0;
            // All four numbers must be read, otherwise none is applied. Near and far are distances
            // and take the layout scale; the angle and the aspect ratio do not.
            if (std::sscanf(text, "%f,%f,%f,%f", &fovy, &aspect, &zNear, &zFar) == 4)
                layer->setPerspective(fovy, aspect, zNear * s, zFar * s);
            else
                engine::log("Elf3DLayer: Perspective \"%s\" is not fovy,aspect,near,far; the perspective is left as it was",
                            text);
        }
    }
    Elf3DNodeConverter::setNodeProperty(element, node, nodeSet);
}

void Elf3DLayerConverter::applyCamera(Elf3DNode* node, float eye[3], float centre[3], float up[3]) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size px = director->getWinSizeInPixels();
    const float c = director->getContentScaleFactor();
    const float s = XMLFactory::getConvertScaleFactor();
    engine::log("Elf3DLayer win-size  %f, %f", px.width, px.height);
    // Guards the divisions below; without a positive factor the camera is passed on unshifted.
    if (c > 0) {
        // Half the window minus half the scaled design, worked out in pixels and divided back by
        // the content factor. A 1334 × 750 window with both factors 1 gives dx = 667 - 568 = 99
        // and dy = 375 - 320 = 55.
        const float dx = (px.width / 2 - s * 568 * c) / c;
        const float dy = (px.height / 2 - s * 320 * c) / c;
        eye[0] += dx;
        eye[1] += dy;
        // Eye and centre move by the same amount, so the viewing direction is kept; up is a
        // direction and is not shifted.
        centre[0] += dx;
        centre[1] += dy;
    }
    Elf3DNodeConverter::applyCamera(node, eye, centre, up);
}

} // namespace elf
