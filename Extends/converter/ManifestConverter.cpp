/*
 * Builds the root node of a screen document and adds the top-level children to it. A factory
 * switch chooses between a layer and a scene; either one is named after the document and filed in
 * the node set under the same key, along with its type name.
 */
#include "Extends/converter/ManifestConverter.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfLayer.h"
#include "Extends/node/ElfScene.h"

#include <tinyxml.h>

namespace elf {

ManifestConverter::ManifestConverter() : AbstractXMLDataConverter("manifest") {}

engine::Ref* ManifestConverter::createData(TiXmlElement* element, engine::Ref*, NodeSet* nodeSet) {
    const TiXmlDocument* doc = element ? element->GetDocument() : nullptr;
    // A null element, or one outside a document, gives an empty name and the root is still built.
    const char* documentName = doc ? doc->Value() : "";
    engine::Node* root = nullptr;
    const char* type;
    if (XMLFactory::getManifestToLayerOrScene()) {
        ElfLayer* layer = ElfLayer::create();
        if (layer) layer->setName(documentName);
        root = layer;
        type = "ElfLayer";
    } else {
        ElfScene* scene = ElfScene::create();
        if (scene) scene->setName(documentName);
        root = scene;
        type = "ElfScene";
    }
    // A null root must not reach put, which would take it as a request to remove the entry.
    if (root && nodeSet) {
        nodeSet->put("#screen", root);
        nodeSet->putType("#screen", type);
    }
    return root;
}

void ManifestConverter::onChildCreated(TiXmlElement*, engine::Ref* object, TiXmlElement*, engine::Ref* childObject,
                                       NodeSet*) {
    auto* parent = dynamic_cast<engine::Node*>(object);
    auto* child = dynamic_cast<engine::Node*>(childObject);
    // A child object that is not a Node is passed over without being attached.
    if (parent && child) parent->addChild(child);
}

} // namespace elf
