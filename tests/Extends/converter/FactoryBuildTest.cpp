/*
 * Builds small documents through XMLFactory and checks the node tree and the NodeSet that come
 * out. The parsed element goes to createWithElement, which makes the nodes, links them to their
 * parents and files the named ones in the set, where the tests look them up again. Scale, manifest
 * handling and child reversal are static switches read during a build, so a test sets them first
 * and the fixture restores them around each test. The last test works the other way round and
 * watches which attributes the converters ask for.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/converter/AbstractXMLDataConverter.h"
#include "Extends/converter/ConverterRegistry.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfLayer.h"
#include "Extends/node/ElfScene.h"

#include <tinyxml.h>

#include <memory>
#include <set>

using namespace engine;
using namespace elf;
using testing_support::LogCapture;

namespace {

class FactoryBuild : public elf_testing::ElfTest {
protected:
    // The switches are set here as well as in TearDown, so a test does not depend on what ran
    // before it.
    void SetUp() override {
        ElfTest::SetUp();
        factory = XMLFactory::getInstance();
        XMLFactory::setConvertScaleFactor(1.0f);
        XMLFactory::setManifestToLayerOrScene(true);
        XMLFactory::setReverseChildrenEnable(false);
    }
    void TearDown() override {
        XMLFactory::setConvertScaleFactor(1.0f);
        XMLFactory::setManifestToLayerOrScene(true);
        XMLFactory::setReverseChildrenEnable(false);
        ElfTest::TearDown();
    }
    // Builds markup as a document named name; the parsed document is kept
    // for the test's length (elements refer into it).
    NodeSet* build(const std::string& xml, const char* name = "screen.xml") {
        // The previous document is deleted here, so a test that needs two at once must move the
        // first one out of doc before it parses the second.
        doc.reset(XMLDocumentReader::parse(xml.data(), xml.size(), name));
        if (!doc) return nullptr;
        return factory->createWithElement(doc->RootElement());
    }
    XMLFactory* factory = nullptr;
    std::unique_ptr<TiXmlDocument> doc;
};

// The index must be within the parent's children. A child that is not an ElfNode gives null.
ElfNode* child(Node* parent, unsigned i) { return dynamic_cast<ElfNode*>(parent->getChildren()->objectAtIndex(i)); }

} // namespace

// A manifest has no name of its own in the set: its layer is filed under "#screen" and takes the
// document's name as its node name. The root type is still the element's word, "manifest", while
// getType gives the class that was built.
TEST_F(FactoryBuild, ScreenDocumentFilesItsLayerAndNamedNodes) {
    NodeSet* set = build(R"(<manifest><ElfNode FullName="bg" Visible="true"/></manifest>)", "layout/main.xml");
    ASSERT_NE(set, nullptr);
    ElfLayer* screen = set->getElfLayer("#screen");
    ASSERT_NE(screen, nullptr);
    EXPECT_STREQ(set->getType("#screen"), "ElfLayer");
    EXPECT_STREQ(screen->getName(), "layout/main.xml");
    EXPECT_EQ(set->getRootObject(), screen);
    EXPECT_STREQ(set->getRootType(), "manifest");
    ElfNode* bg = set->getElfNode("bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_STREQ(set->getType("bg"), "ElfNode");
    EXPECT_EQ(bg->getParent(), screen);
    EXPECT_EQ(bg->getTag(), 0);

    // With the switch off the same markup gives a scene, filed under the same key, so a caller has
    // to ask for it with the getter of the other class.
    XMLFactory::setManifestToLayerOrScene(false);
    set = build(R"(<manifest><ElfNode FullName="bg"/></manifest>)");
    ASSERT_NE(set, nullptr);
    EXPECT_NE(set->getElfScene("#screen"), nullptr);
    EXPECT_STREQ(set->getType("#screen"), "ElfScene");
    EXPECT_EQ(set->getElfNode("bg")->getParent(), set->getRootObject());
}

TEST_F(FactoryBuild, ARootNodeIsTheSetsRootWithoutBeingRetained) {
    NodeSet* set = build(R"(<ElfNode Visible="true"><ElfNode/></ElfNode>)");
    ASSERT_NE(set, nullptr);
    auto* root = dynamic_cast<ElfNode*>(set->getRootObject());
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(set->getRootType(), "ElfNode");
    EXPECT_EQ(root->getChildrenCount(), 1u);
    // The set does not retain its root, so whoever wants to keep the tree must retain it or add it
    // to a parent before the pool is cleared.
    EXPECT_EQ(root->retainCount(), 1u); // only the autorelease pool's reference
    EXPECT_EQ(set->getKeys()->count(), 0u);
}

// A node is a template when its FullName, or its name where it has no FullName, starts with '@'.
// Below another element it is skipped with everything inside it, which is why "label" is missing
// from the set as well.
TEST_F(FactoryBuild, TemplatesAreLeftOutBelowOthersAndBuildOnTheirOwn) {
    const char* xml = R"(<manifest>
        <ElfNode FullName="list">
            <ElfNode FullName="@row"><ElfNode FullName="label"/></ElfNode>
            <ElfNode name="@cell"/>
            <ElfNode FullName="" name="@named" Name="kept"/>
            <ElfNode FullName="item"/>
        </ElfNode>
    </manifest>)";
    NodeSet* set = build(xml);
    ASSERT_NE(set, nullptr);
    ElfNode* list = set->getElfNode("list");
    ASSERT_NE(list, nullptr);
    // An empty FullName is still a FullName: that node is no template.
    EXPECT_EQ(list->getChildrenCount(), 2u);
    EXPECT_STREQ(child(list, 0)->getName(), "kept");
    EXPECT_EQ(child(list, 1), set->getElfNode("item"));
    EXPECT_EQ(set->getObject("@row"), nullptr);
    EXPECT_EQ(set->getObject("label"), nullptr);

    // The same element given as the start of a build is made in full, and its inner "label" is now
    // filed. This is how one list row can be built many times from a screen document.
    NodeSet* row = factory->createWithElement(factory->findElementByName(doc.get(), "@row"));
    ASSERT_NE(row, nullptr);
    auto* rowNode = dynamic_cast<ElfNode*>(row->getRootObject());
    ASSERT_NE(rowNode, nullptr);
    EXPECT_EQ(row->getElfNode("@row"), rowNode);
    ASSERT_NE(row->getElfNode("label"), nullptr);
    EXPECT_EQ(row->getElfNode("label")->getParent(), rowNode);
}

// At scale 0.5 the lengths are halved, the position 10,20 to 5,10 and the Z of 8 to 4, while
// scale, rotation and anchor stay as written. Colour parts run from 0 to 1 and are cut down to
// whole bytes: 0.5 × 255 = 127.5 gives 127.
TEST_F(FactoryBuild, CommonAttributes) {
    XMLFactory::setConvertScaleFactor(0.5f);
    NodeSet* set = build(R"(<manifest>
        <ElfNode FullName="shown" Visible="true" Position="10,20" Scale="2,3" Z="8" Rotate="45"
                 AnchorPosition="0.25,1" Name="inner" Color="1,0,0,0.5" BlendSrc="770" BlendDst="1"/>
        <ElfNode FullName="false" Visible="false"/>
        <ElfNode FullName="upper" Visible="TRUE"/>
        <ElfNode FullName="bare"/>
    </manifest>)");
    ASSERT_NE(set, nullptr);
    ElfNode* n = set->getElfNode("shown");
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->getPosition(), Point(5, 10));
    EXPECT_EQ(n->getScaleX(), 2);
    EXPECT_EQ(n->getScaleY(), 3);
    EXPECT_EQ(n->getVertexZ(), 4);
    EXPECT_EQ(n->getRotation(), 45);
    EXPECT_EQ(n->getAnchorPoint(), Point(0.25f, 1));
    EXPECT_FALSE(n->isIgnoreAnchorPointForPosition());
    EXPECT_STREQ(n->getName(), "inner");
    EXPECT_EQ(n->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(n->getOpacity(), 127);
    EXPECT_EQ(n->getBlendFunc(), (BlendFunc{770, 1}));

    // Visible must be exactly "true". Another spelling such as "TRUE" hides the node, and so does
    // leaving the attribute out.
    for (const char* hidden : {"false", "upper", "bare"}) {
        SCOPED_TRACE(hidden);
        EXPECT_FALSE(set->getElfNode(hidden)->isVisible());
    }
    // What a document leaves out reads as zero, not as the node's defaults.
    ElfNode* bare = set->getElfNode("bare");
    EXPECT_EQ(bare->getScaleX(), 0);
    EXPECT_EQ(bare->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(bare->getBlendFunc(), (BlendFunc{0, 0}));
    // Color is the exception to the zero rule: without it the node stays opaque.
    EXPECT_EQ(bare->getOpacity(), 255);
}

// A loaded image decides the size and Size is ignored, unless UseSettedSize asks for it. An image
// that cannot be found counts as none, so Size applies again: 100,60 × 0.5 gives 50,30.
TEST_F(FactoryBuild, SizeAppliesToNodesWithoutAnImageOrWhenAskedFor) {
    XMLFactory::setConvertScaleFactor(0.5f);
    NodeSet* set = build(R"(<manifest>
        <ElfNode FullName="image" Resid="loose.png" Size="100,60"/>
        <ElfNode FullName="forced" Resid="loose.png" UseSettedSize="true" Size="100,60"/>
        <ElfNode FullName="plain" Size="100,60"/>
        <ElfNode FullName="missing" Resid="no_such.png" Size="100,60"/>
    </manifest>)");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->getElfNode("image")->getContentSize(), Size(10, 10));
    EXPECT_EQ(set->getElfNode("forced")->getContentSize(), Size(50, 30));
    EXPECT_EQ(set->getElfNode("plain")->getContentSize(), Size(50, 30));
    EXPECT_EQ(set->getElfNode("missing")->getContentSize(), Size(50, 30));
}

// Only the lookup by name is replaced. Both nodes are built and stay children of the screen, so
// the first can still be reached through its parent.
TEST_F(FactoryBuild, ALaterFullNameReplacesTheEarlier) {
    NodeSet* set = build(R"(<manifest>
        <ElfNode FullName="twin" Name="first"/>
        <ElfNode FullName="twin" Name="second"/>
    </manifest>)");
    ASSERT_NE(set, nullptr);
    EXPECT_STREQ(set->getElfNode("twin")->getName(), "second");
    EXPECT_EQ(set->getKeys()->count(), 2u); // "#screen" and "twin"
    EXPECT_EQ(set->getElfLayer("#screen")->getChildrenCount(), 2u);
}

TEST_F(FactoryBuild, UnregisteredElementsAreSkippedWithTheirSubtrees) {
    LogCapture log;
    NodeSet* set = build(R"(<manifest>
        <ElfNode FullName="before"/>
        <NoSuchNode FullName="ghost"><ElfNode FullName="orphan"/></NoSuchNode>
        <ButtonNode FullName="later"/>
        <ElfNode FullName="after"/>
    </manifest>)");
    ASSERT_NE(set, nullptr);
    EXPECT_NE(set->getElfNode("before"), nullptr);
    EXPECT_NE(set->getElfNode("after"), nullptr);
    EXPECT_EQ(set->getObject("ghost"), nullptr);
    EXPECT_EQ(set->getObject("orphan"), nullptr);
    // The expected numbers depend on whether ButtonNode has a converter, so the test holds in both
    // cases: three children with it, two without.
    const bool buttons = factory->getConverter("ButtonNode") != nullptr;
    EXPECT_EQ(set->getElfLayer("#screen")->getChildrenCount(), buttons ? 3u : 2u);
    // This text is also part of the "TraversAgain" line, so one plain message and one such line
    // make the counts 2 and 1.
    EXPECT_EQ(log.count("XMLDataConverter with label: NoSuchNode  has not checked!"), 2);
    EXPECT_EQ(log.count("TraversAgain: XMLDataConverter with label: NoSuchNode  has not checked!"), 1);
    // A registered name whose class has not arrived behaves the same way.
    if (!buttons) {
        EXPECT_EQ(log.count("XMLDataConverter with label: ButtonNode  has not checked!"), 2);
        EXPECT_EQ(set->getObject("later"), nullptr);
    }
}

// Neither the switch nor the attribute is enough alone. With the switch off both nodes keep their
// order and the first names read "aa"; with it on only "flip" is turned round and they read "ba".
TEST_F(FactoryBuild, ReversingChildrenNeedsTheSwitchAndTheAttribute) {
    const char* xml = R"(<ElfNode>
        <ElfNode FullName="flip" ReverseChildrenifNeed="true"><ElfNode Name="a"/><ElfNode Name="b"/></ElfNode>
        <ElfNode FullName="keep" ReverseChildrenifNeed="false"><ElfNode Name="a"/><ElfNode Name="b"/></ElfNode>
    </ElfNode>)";
    // Joins the name of the first child of "flip" with that of "keep", in this order.
    auto firstNames = [&](NodeSet* set) {
        return std::string(child(set->getElfNode("flip"), 0)->getName()) + child(set->getElfNode("keep"), 0)->getName();
    };
    NodeSet* off = build(xml);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(firstNames(off), "aa");
    XMLFactory::setReverseChildrenEnable(true);
    NodeSet* on = build(xml);
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(firstNames(on), "ba");
    // A manifest root too, and the first visit's sort keeps the reversed order.
    NodeSet* manifest = build(R"(<manifest ReverseChildrenifNeed="true"><ElfNode Name="a"/><ElfNode Name="b"/></manifest>)");
    ASSERT_NE(manifest, nullptr);
    auto* root = dynamic_cast<Node*>(manifest->getRootObject());
    ASSERT_NE(root, nullptr);
    root->sortAllChildren();
    EXPECT_STREQ(child(root, 0)->getName(), "b");
}

TEST_F(FactoryBuild, AFallbackSetAnswersNamesTheNewSetLacks) {
    NodeSet* screen = build(R"(<manifest><ElfNode FullName="shared"/></manifest>)");
    ASSERT_NE(screen, nullptr);
    // Moving the screen's document out keeps it alive, as the next reset would delete it while the
    // screen set is still in use.
    std::unique_ptr<TiXmlDocument> screenDoc = std::move(doc);
    std::string dialog = R"(<ElfNode FullName="own"/>)";
    doc.reset(XMLDocumentReader::parse(dialog.data(), dialog.size(), "dialog.xml"));
    NodeSet* set = factory->createWithElement(doc->RootElement(), screen);
    ASSERT_NE(set, nullptr);
    EXPECT_NE(set->getElfNode("own"), nullptr);
    // The fallback hands out the very object of the screen's set and does not make a copy. Without
    // a fallback the same name gives null.
    EXPECT_EQ(set->getElfNode("shared"), screen->getElfNode("shared"));
    EXPECT_EQ(factory->createWithElement(doc->RootElement(), nullptr)->getElfNode("shared"), nullptr);
}

// A missing file, markup that does not parse and a null element each end in a null set, so a
// caller needs one check for them all.
TEST_F(FactoryBuild, DocumentsThatCannotBeBuiltGiveNullWithoutCrashing) {
    LogCapture log;
    EXPECT_EQ(factory->create("layout/missing.xml"), nullptr);
    EXPECT_EQ(build("<manifest><ElfNode></manifest>"), nullptr);
    EXPECT_EQ(factory->createWithElement(static_cast<TiXmlElement*>(nullptr)), nullptr);

    // A tree put together in code is bounded like a parsed one.
    TiXmlElement root("ElfNode");
    // The chain hangs below root, and each LinkEndChild passes the new element's ownership to its
    // parent, so the whole tree is freed with root at the end of the test.
    TiXmlElement* at = &root;
    for (int i = 0; i < XMLDocumentReader::kMaxDepth + 10; ++i)
        at = static_cast<TiXmlElement*>(at->LinkEndChild(new TiXmlElement("ElfNode")));
    // Unlike the parser, which refuses text that is too deep, the factory still returns a set here
    // and reports the depth in the log.
    NodeSet* set = factory->createWithElement(&root);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(log.contains("nested deeper than"));
}

// Covers the whole way in one call, from the file search through the parser to the set; the lookup
// of "#screen" shows that the fixture's root is a manifest.
TEST_F(FactoryBuild, CreateReadsAndBuildsADocumentFile) {
    NodeSet* set = factory->create("layout/plain.xml");
    ASSERT_NE(set, nullptr);
    EXPECT_NE(set->getElfNode("child"), nullptr);
    EXPECT_EQ(set->getElfNode("child")->getParent(), set->getElfLayer("#screen"));
}

// Every attribute a registered converter reads must be one the layout
// checker accepts for its element, or the checker would report it unknown.
TEST_F(FactoryBuild, ConvertersReadOnlyTheAttributesTheCheckerKnows) {
    // The observer lambda captures nothing, so it reaches the current set of names through this
    // static pointer.
    static std::set<std::string>* seen = nullptr;
    std::set<std::string> names;
    seen = &names;
    AbstractXMLDataConverter::setReadObserver([](const TiXmlElement*, const char* name) { seen->insert(name); });
    for (const ConverterEntry& entry : ConverterRegistry::entries()) {
        if (!entry.make) continue;
        SCOPED_TRACE(entry.name);
        // Cleared for each entry, so that a read by one converter is not blamed on the next
        // element.
        names.clear();
        TiXmlElement e(entry.name);
        std::set<std::string> known;
        // The accepted names come from three lists: those the factory reads itself, those common
        // to node elements, and the entry's own. The common ones count only for entries marked as
        // node elements.
        for (const AttrSpec& s : ConverterRegistry::factoryAttributes()) known.insert(s.name);
        if (entry.nodeElement)
            for (const AttrSpec& s : ConverterRegistry::commonNodeAttributes()) known.insert(s.name);
        for (const AttrSpec& s : entry.attributes) known.insert(s.name);
        // Giving every known attribute a value takes the converters past checks for a missing one,
        // so that reads behind such checks are seen too.
        for (const std::string& k : known) e.SetAttribute(k.c_str(), "1");
        // Written after the loop because it replaces the "1" set there; this flag is spelled
        // "true" in documents.
        e.SetAttribute("UseSettedSize", "true");
        factory->createWithElement(&e);
        for (const std::string& n : names) EXPECT_TRUE(known.count(n)) << n << " is read but not declared";
    }
    // The observer has to go before names leaves scope, or the next build in a later test would
    // insert into a destroyed set.
    AbstractXMLDataConverter::setReadObserver(nullptr);
}
