#pragma once
#include <map>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace engine {
class Ref;
class Scene;
} // namespace engine

namespace elf {

class ElfXMLDocument;
class ElfXMLElement;
class IXMLDataConverter;
class NodeSet;

// Reads layout documents and builds them through the converter registered
// for each element name: a build pass (create, attributes, children), then a
// second pass for references between named objects. Main thread only.
class XMLFactory {
public:
    static XMLFactory* getInstance();
    // The singleton is never destroyed by the library; should a script delete
    // it, the next getInstance() makes a new one.
    ~XMLFactory();

    // Files the converter under its label, replacing one of the same label.
    void checkIn(IXMLDataConverter* converter);
    IXMLDataConverter* getConverter(const char* name);

    // Reads and builds a document; null (with a log line) when it cannot be read.
    NodeSet* create(const char* path);
    NodeSet* createWithElement(TiXmlElement* element);
    // otherNodeSet (may be null) becomes the new set's first fallback set.
    NodeSet* createWithElement(TiXmlElement* element, NodeSet* otherNodeSet);
    // A scene root is wrapped in the transition when sceneToTrans gives one.
    NodeSet* createWithElement(TiXmlElement* element, int transition, float duration, int orientation);
    NodeSet* createWithElement(ElfXMLElement* element);
    NodeSet* createWithElement(ElfXMLElement* element, NodeSet* otherNodeSet);
    NodeSet* createWithElement(ElfXMLElement* element, int transition, float duration, int orientation);

    // The two passes; a null parent makes element the starting element.
    engine::Ref* elementToData(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet);
    engine::Ref* elementToData(ElfXMLElement* element, engine::Ref* parentObject, NodeSet* nodeSet);
    void traversAgain(TiXmlElement* element, NodeSet* nodeSet);
    void traversAgain(ElfXMLElement* element, NodeSet* nodeSet);

    // From the file system, or from the zip archive or folder set with
    // setZipFilePath. The parsed document belongs to the caller.
    TiXmlDocument* createTiXmlDocument(const char* path);
    ElfXMLDocument* createDocument(const char* path);
    void deleteDocument(TiXmlDocument* document);
    // Nothing to do: the handle frees its document when released.
    void deleteDocument(ElfXMLDocument* document);
    TiXmlElement* getRootElement(TiXmlDocument* document);
    ElfXMLElement* getRootElement(ElfXMLDocument* document);

    // Breadth-first from start (start first): the shallowest element whose
    // FullName (or, without one, name) equals name.
    TiXmlElement* findElementByName(TiXmlElement* start, const char* name);
    TiXmlElement* findElementByName(TiXmlDocument* document, const char* name);
    ElfXMLElement* findElementByName(ElfXMLElement* start, const char* name);
    ElfXMLElement* findElementByName(ElfXMLDocument* document, const char* name);

    static constexpr size_t kMaxZipFilePath = 79;
    // Empty reads plain files again. Longer paths than kMaxZipFilePath are
    // refused with a log line and leave the setting unchanged.
    void setZipFilePath(const char* path);
    const char* getZipFilePath() const { return _zipFilePath.c_str(); }

    static void setConvertScaleFactor(float factor) { sConvertScaleFactor = factor; }
    static float getConvertScaleFactor() { return sConvertScaleFactor; }
    static void setManifestToLayerOrScene(bool layer) { sManifestToLayerOrScene = layer; }
    static bool getManifestToLayerOrScene() { return sManifestToLayerOrScene; }
    static void setReverseChildrenEnable(bool enable) { sReverseChildrenEnable = enable; }
    static bool getReverseChildrenEnable() { return sReverseChildrenEnable; }

    // The scene inside one of the engine's transitions, or null (null scene,
    // unknown kind).
    static engine::Scene* sceneToTrans(engine::Scene* scene, int transition, float duration, int orientation);
    // Pops the running scene and shows the one below through the transition.
    static void popScene(int transition, float duration, int orientation);
    static void popToRootScene();

    void onAllCreated() {}

    static bool sManifestToLayerOrScene;
    static float sConvertScaleFactor;
    static bool sReverseChildrenEnable;
    static XMLFactory* sInstance;

private:
    XMLFactory();
    NodeSet* build(TiXmlElement* element, NodeSet* otherNodeSet);
    engine::Ref* buildElement(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet, int depth);
    void traverse(TiXmlElement* element, NodeSet* nodeSet, int depth);

    std::map<std::string, IXMLDataConverter*> _converters; // never freed
    std::string _zipFilePath;
};

} // namespace elf
