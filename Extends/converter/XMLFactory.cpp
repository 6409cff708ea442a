/*
 * Turns layout documents into object trees. A document is read from the file system, a folder or
 * an archive, and its elements are matched by tag to registered converters. Building takes two
 * passes over the elements that share one NodeSet: the first creates the objects and joins
 * children to parents, the second lets converters finish what needs the whole set. The root object
 * is recorded in the set and, if it is a scene, can be wrapped in a transition. The factory also
 * looks up elements by name and handles scene pops with transitions.
 */
#include "Extends/converter/XMLFactory.h"
#include "Extends/action/CCActionData.h"
#include "Extends/action/ElfAction.h"
#include "Extends/converter/ConverterRegistry.h"
#include "Extends/converter/ElfXMLDocument.h"
#include "Extends/converter/ElfXMLElement.h"
#include "Extends/converter/IXMLDataConverter.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "engine/base/Array.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ZipReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/transitions/TransitionFade.h"
#include "engine/scene/transitions/TransitionFlip.h"
#include "engine/scene/transitions/TransitionMoveIn.h"
#include "engine/scene/transitions/TransitionScene.h"
#include "engine/scene/transitions/TransitionTiles.h"
#include "engine/scene/transitions/TransitionZoom.h"

#include <deque>
#include <vector>

#include <tinyxml.h>

namespace elf {

bool XMLFactory::sManifestToLayerOrScene = true;
// Lengths read by the converters are multiplied by this, so a change affects only what is built
// afterwards.
float XMLFactory::sConvertScaleFactor = 0.5f;
// While this is off, the "ReverseChildrenifNeed" attribute is not even looked at.
bool XMLFactory::sReverseChildrenEnable = false;
XMLFactory* XMLFactory::sInstance = nullptr;

namespace {

// FullName, or name when there is no FullName attribute (an empty FullName is
// still the element's name).
const char* elementName(const TiXmlElement* element) {
    const char* name = element->Attribute("FullName");
    if (name) return name;
    name = element->Attribute("name");
    return name ? name : "";
}

} // namespace

XMLFactory* XMLFactory::getInstance() {
    if (!sInstance) sInstance = new XMLFactory();
    return sInstance;
}

XMLFactory::XMLFactory() {
    // An entry without a maker registers nothing, so elements with its tag are logged and skipped
    // unless a converter for it is checked in later.
    for (const ConverterEntry& entry : ConverterRegistry::entries())
        if (entry.make) checkIn(entry.make());
}

XMLFactory::~XMLFactory() {
    // Only the shared instance clears the pointer; the next getInstance then makes a new factory
    // with a fresh set of converters.
    if (sInstance == this) sInstance = nullptr;
}

void XMLFactory::checkIn(IXMLDataConverter* converter) {
    if (!converter) return;
    const char* label = converter->toLabel();
    if (!label) return;
    // The label is the element tag the converter serves. Checking in a second converter with the
    // same label makes it the one used from then on.
    _converters[label] = converter;
}

IXMLDataConverter* XMLFactory::getConverter(const char* name) {
    ENGINE_ASSERT(name, "XMLFactory::getConverter: name must not be null");
    // Gives null even where the assertion does not stop the program.
    if (!name) return nullptr;
    auto it = _converters.find(name);
    return it == _converters.end() ? nullptr : it->second;
}

// ------------------------------------------------------------------ building

NodeSet* XMLFactory::create(const char* path) {
    ENGINE_ASSERT(path, "XMLFactory::create: path must not be null");
    if (!path) return nullptr;
    TiXmlDocument* doc = createTiXmlDocument(path);
    if (!doc) return nullptr;
    NodeSet* set = createWithElement(doc->RootElement());
    // Both passes are over by now. The elements die with the document, so nothing in the returned
    // set may still point at them.
    delete doc;
    return set;
}

NodeSet* XMLFactory::createWithElement(TiXmlElement* element) { return build(element, nullptr); }

NodeSet* XMLFactory::createWithElement(TiXmlElement* element, NodeSet* otherNodeSet) {
    return build(element, otherNodeSet);
}

NodeSet* XMLFactory::createWithElement(TiXmlElement* element, int transition, float duration, int orientation) {
    NodeSet* set = build(element, nullptr);
    if (!set) return nullptr;
    // Only a scene can be wrapped. With another root, or a transition number sceneToTrans does not
    // know, the set keeps its plain root and type.
    if (auto* scene = dynamic_cast<engine::Scene*>(set->getRootObject())) {
        if (engine::Scene* wrapped = sceneToTrans(scene, transition, duration, orientation)) {
            set->setRootObject(wrapped);
            set->setRootObjectType("CCTransitionScene");
        }
    }
    return set;
}

NodeSet* XMLFactory::createWithElement(ElfXMLElement* element) {
    return createWithElement(element ? element->getElement() : nullptr);
}

NodeSet* XMLFactory::createWithElement(ElfXMLElement* element, NodeSet* otherNodeSet) {
    return createWithElement(element ? element->getElement() : nullptr, otherNodeSet);
}

NodeSet* XMLFactory::createWithElement(ElfXMLElement* element, int transition, float duration, int orientation) {
    return createWithElement(element ? element->getElement() : nullptr, transition, duration, orientation);
}

// Common end of the createWithElement overloads. The set is returned even when the root element
// built nothing, so callers have to check its root object as well as the set.
NodeSet* XMLFactory::build(TiXmlElement* element, NodeSet* otherNodeSet) {
    ENGINE_ASSERT(element, "XMLFactory::createWithElement: element must not be null");
    if (!element) return nullptr;
    NodeSet* set = NodeSet::create();
    // Added before the build so that the other set is already attached when the converters run.
    if (otherNodeSet) set->addOtherNodeSet(otherNodeSet);
    // The null parent marks this element as the root, which is what makes buildElement record its
    // object in the set.
    elementToData(element, nullptr, set);
    traversAgain(element, set);
    return set;
}

engine::Ref* XMLFactory::elementToData(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) {
    ENGINE_ASSERT(element, "XMLFactory::elementToData: element must not be null");
    if (!element) return nullptr;
    return buildElement(element, parentObject, nodeSet, 0);
}

engine::Ref* XMLFactory::elementToData(ElfXMLElement* element, engine::Ref* parentObject, NodeSet* nodeSet) {
    return elementToData(element ? element->getElement() : nullptr, parentObject, nodeSet);
}

// Depth first: the object is made before its children, and a child's whole subtree is finished
// before the child is reported to its parent's converter. The root has depth 0, so depth 256 is
// still built and 257 is skipped.
engine::Ref* XMLFactory::buildElement(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet,
                                      int depth) {
    // Parsed documents are already bounded; trees put together in code are not.
    if (depth > XMLDocumentReader::kMaxDepth) {
        engine::log("layout element %s at row %d: nested deeper than %d, skipped", element->Value(), element->Row(),
                    XMLDocumentReader::kMaxDepth);
        return nullptr;
    }
    IXMLDataConverter* converter = getConverter(element->Value());
    if (!converter) {
        engine::log("XMLDataConverter with label: %s  has not checked!", element->Value());
        return nullptr;
    }
    const char* name = elementName(element);
    // Returning here leaves out the whole subtree of the template, not just the element itself.
    if (name[0] == '@' && parentObject) return nullptr; // templates are built only on their own

    engine::Ref* object = converter->elementToData(element, parentObject, nodeSet);
    engine::Array* built = engine::Array::create();
    // Children of an object that failed have nothing to join, and built with a
    // null parent they would each take the set's root.
    for (TiXmlElement* child = object ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        engine::Ref* childObject = buildElement(child, object, nodeSet, depth + 1);
        if (!childObject) continue;
        // Called once for each child that was built, in document order; children that gave null
        // are neither reported nor put in the array.
        converter->onChildCreated(element, object, child, childObject, nodeSet);
        built->addObject(childObject);
    }
    // Also called when the object is null, then with an empty array, so converters must be ready
    // for both.
    converter->onAllChildsCreated(element, object, built, nodeSet);

    // Recorded only after the children are done, so converters running below the root cannot yet
    // get it from the set.
    if (!parentObject && nodeSet) {
        // An action document's root is the action itself, wrapped so that it
        // reports when it leaves; nothing when the element built no action.
        engine::Ref* root = object;
        if (auto* data = dynamic_cast<CCActionData*>(object))
            root = data->getAction() ? ElfAction::create(data->getAction()) : nullptr;
        // Set even when it is null; the type stays the element's tag although an action's root is
        // the wrapper.
        nodeSet->setRootObject(root);
        nodeSet->setRootObjectType(element->Value());
    }
    if (sReverseChildrenEnable) {
        const char* reverse = element->Attribute("ReverseChildrenifNeed");
        auto* node = dynamic_cast<engine::Node*>(object);
        if (reverse && std::string(reverse) == "true" && node && node->getChildrenCount() > 0) {
            // A pending sort would put document order back at the first visit.
            node->sortAllChildren();
            node->getChildren()->reverseObjects();
        }
    }
    return object;
}

void XMLFactory::traversAgain(TiXmlElement* element, NodeSet* nodeSet) {
    ENGINE_ASSERT(element, "XMLFactory::traversAgain: element must not be null");
    if (!element) return;
    traverse(element, nodeSet, 0);
}

void XMLFactory::traversAgain(ElfXMLElement* element, NodeSet* nodeSet) {
    traversAgain(element ? element->getElement() : nullptr, nodeSet);
}

// Visits a parent before its children. Unlike the build, it also enters "@" templates and elements
// whose object failed, so a converter's traversAgain cannot count on an object having been made.
// An element without a converter ends the walk for its subtree.
void XMLFactory::traverse(TiXmlElement* element, NodeSet* nodeSet, int depth) {
    if (depth > XMLDocumentReader::kMaxDepth) return; // the build pass logged it
    IXMLDataConverter* converter = getConverter(element->Value());
    if (!converter) {
        engine::log("TraversAgain: XMLDataConverter with label: %s  has not checked!", element->Value());
        return;
    }
    converter->traversAgain(element, nodeSet);
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        traverse(child, nodeSet, depth + 1);
}

// ------------------------------------------------------------------ documents

TiXmlDocument* XMLFactory::createTiXmlDocument(const char* path) {
    ENGINE_ASSERT(path, "XMLFactory::createTiXmlDocument: path must not be null");
    if (!path) return nullptr;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<uint8_t> bytes;
    // An empty zip path means plain files found by the normal search. Otherwise the document comes
    // from the folder or archive set by setZipFilePath.
    if (_zipFilePath.empty()) {
        std::string full = files->fullPathForFilename(path);
        engine::log("open document %s", path);
        if (!files->isFileExist(full)) {
            engine::log("layout %s: no such file", path);
            return nullptr;
        }
        files->getFileData(full, bytes);
    } else {
        engine::log("open document %s from zip!", path);
        std::string z = files->fullPathForFilename(_zipFilePath);
        // A folder, or a path the search cannot place, is read as a folder;
        // an existing file is the archive.
        if (files->isDirectoryExist(z) || !files->isFileExist(z)) {
            // With a folder "pack" and the path "ui/a.xml" this reads "pack/ui/a.xml".
            files->getFileData(z + "/" + path, bytes);
        } else {
            engine::ZipReader::readFileEntry(z, path, bytes);
        }
        // The results of the reads are not looked at, so a missing entry and an empty one both end
        // here. For plain files an empty result goes on to the reader, which reports it.
        if (bytes.empty()) {
            engine::log("TIXML_ERROR_DOCUMENT_EMPTY");
            engine::log("layout %s: nothing read from %s", path, _zipFilePath.c_str());
            return nullptr;
        }
    }
    // TinyXML copies what it keeps, so the bytes may go when this returns. The caller owns the
    // document and ends it with deleteDocument.
    return XMLDocumentReader::parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), path);
}

ElfXMLDocument* XMLFactory::createDocument(const char* path) {
    ENGINE_ASSERT(path, "XMLFactory::createDocument: path must not be null");
    if (!path) return nullptr;
    return ElfXMLDocument::create(createTiXmlDocument(path));
}

void XMLFactory::deleteDocument(TiXmlDocument* document) { delete document; }

// Frees nothing, in contrast to the overload for the raw document.
void XMLFactory::deleteDocument(ElfXMLDocument*) {}

TiXmlElement* XMLFactory::getRootElement(TiXmlDocument* document) {
    return document ? document->RootElement() : nullptr;
}

ElfXMLElement* XMLFactory::getRootElement(ElfXMLDocument* document) {
    if (!document) return nullptr;
    // The element is given its document as owner; the name searches below pass the same owner on
    // to what they find.
    return ElfXMLElement::create(getRootElement(document->getDocument()), document);
}

// Searches level by level, starting with the given element itself. The match nearest to it wins,
// and on one level the first in document order: a child named "a" is found before a grandchild "a"
// under an earlier child.
TiXmlElement* XMLFactory::findElementByName(TiXmlElement* start, const char* name) {
    ENGINE_ASSERT(start, "XMLFactory::findElementByName: element must not be null");
    ENGINE_ASSERT(name, "XMLFactory::findElementByName: name must not be null");
    if (!start || !name) return nullptr;
    std::deque<TiXmlElement*> queue{start};
    while (!queue.empty()) {
        TiXmlElement* e = queue.front();
        queue.pop_front();
        // An element with neither name attribute compares as an empty string, so searching for ""
        // finds the first such element.
        if (std::string(elementName(e)) == name) return e;
        for (TiXmlElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement())
            queue.push_back(child);
    }
    return nullptr;
}

TiXmlElement* XMLFactory::findElementByName(TiXmlDocument* document, const char* name) {
    ENGINE_ASSERT(document, "XMLFactory::findElementByName: document must not be null");
    TiXmlElement* root = document ? document->RootElement() : nullptr;
    return root ? findElementByName(root, name) : nullptr;
}

ElfXMLElement* XMLFactory::findElementByName(ElfXMLElement* start, const char* name) {
    ENGINE_ASSERT(start, "XMLFactory::findElementByName: element must not be null");
    if (!start) return nullptr;
    return ElfXMLElement::create(findElementByName(start->getElement(), name), start->getOwner());
}

ElfXMLElement* XMLFactory::findElementByName(ElfXMLDocument* document, const char* name) {
    ENGINE_ASSERT(document, "XMLFactory::findElementByName: document must not be null");
    if (!document) return nullptr;
    return ElfXMLElement::create(findElementByName(document->getDocument(), name), document);
}

// Stored as given and resolved each time a document is opened. An empty path switches back to
// plain files; a null or too long one leaves the earlier setting in force.
void XMLFactory::setZipFilePath(const char* path) {
    ENGINE_ASSERT(path, "XMLFactory::setZipFilePath: path must not be null");
    if (!path) return;
    std::string p(path);
    if (p.size() > kMaxZipFilePath) {
        engine::log("XMLFactory: zip file path longer than %zu characters refused: %s", kMaxZipFilePath, path);
        return;
    }
    _zipFilePath = p;
}

// ------------------------------------------------------------------ scenes

engine::Scene* XMLFactory::sceneToTrans(engine::Scene* scene, int transition, float duration, int orientation) {
    using namespace engine;
    if (!scene) return nullptr;
    // Left-over, right-over, up-over, down-over; the engine gives the two
    // horizontal and the two vertical ways the same two values.
    auto oriented = [&]() {
        // Checked only by the transitions that call this helper, so the others accept any
        // orientation without a log line.
        if (orientation < 0 || orientation > 3) {
            engine::log("sceneToTrans: orientation %d is not one of 0..3, left-over used", orientation);
            return kCCTransitionOrientationLeftOver;
        }
        // The lowest bit folds the four ways onto the two engine values: 0 and 2 give 0, 1 and 3
        // give 1.
        return static_cast<TransitionOrientation>(orientation & 1);
    };
    // These numbers are the interface to the callers, so existing ones must keep their meaning;
    // new transitions belong after 25.
    switch (transition) {
    case 0: return TransitionSceneOriented::create(duration, scene, oriented());
    case 1: return TransitionRotoZoom::create(duration, scene);
    case 2: return TransitionJumpZoom::create(duration, scene);
    case 3: return TransitionMoveInL::create(duration, scene);
    case 4: return TransitionMoveInR::create(duration, scene);
    case 5: return TransitionMoveInT::create(duration, scene);
    case 6: return TransitionMoveInB::create(duration, scene);
    case 7: return TransitionSlideInL::create(duration, scene);
    case 8: return TransitionSlideInR::create(duration, scene);
    case 9: return TransitionSlideInB::create(duration, scene);
    case 10: return TransitionSlideInT::create(duration, scene);
    case 11: return TransitionShrinkGrow::create(duration, scene);
    case 12: return TransitionFlipX::create(duration, scene, oriented());
    case 13: return TransitionFlipY::create(duration, scene, oriented());
    case 14: return TransitionFlipAngular::create(duration, scene, oriented());
    case 15: return TransitionZoomFlipX::create(duration, scene, oriented());
    case 16: return TransitionZoomFlipAngular::create(duration, scene, oriented());
    // An orientation of 0x804020 gives a fade through red 128; the lower 16 bits are dropped, and
    // green and blue stay 0.
    case 17: {
        // The "orientation" carries the colour here: red from bits 16 to 23.
        const Color3B color{static_cast<uint8_t>((static_cast<unsigned>(orientation) >> 16) & 0xff), 0, 0};
        return TransitionFade::create(duration, scene, color);
    }
    case 18: return TransitionCrossFade::create(duration, scene);
    case 19: return TransitionTurnOffTiles::create(duration, scene);
    case 20: return TransitionSplitCols::create(duration, scene);
    case 21: return TransitionSplitRows::create(duration, scene);
    case 22: return TransitionFadeTR::create(duration, scene);
    case 23: return TransitionFadeBL::create(duration, scene);
    case 24: return TransitionFadeUp::create(duration, scene);
    case 25: return TransitionFadeDown::create(duration, scene);
    // An unknown number gives null, which both callers take as "leave the scene unwrapped".
    default: return nullptr;
    }
}

void XMLFactory::popScene(int transition, float duration, int orientation) {
    engine::Director* director = engine::Director::getInstance();
    // Has to be read before the pop, which changes the stack. With fewer than two scenes there is
    // none to return to, and so nothing to wrap.
    const bool returnsToScene = director->getSceneStackSize() >= 2;
    director->popScene();
    if (!returnsToScene) return;
    // After the pop the scene returned to is the director's next scene.
    engine::Scene* back = director->getNextScene();
    // The scene coming back is swapped for a transition that leads to it. If none could be made,
    // the plain pop stands.
    if (engine::Scene* wrapped = sceneToTrans(back, transition, duration, orientation)) director->replaceScene(wrapped);
}

void XMLFactory::popToRootScene() { engine::Director::getInstance()->popToRootScene(); }

} // namespace elf
