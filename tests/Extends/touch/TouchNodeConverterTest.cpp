/*
 * Builds shields from layout XML and checks how their attributes turn into node settings. A test
 * passes attribute text to build, which wraps it in a ShieldNode element, parses it and has
 * XMLFactory create the nodes, then looks the shield up by name. Some tests go on to add the
 * shield to the running scene and ask for its hit area. The layout scale is shared state in
 * XMLFactory, so the fixture sets it to 1 before and after a test.
 */
#include "TouchTestSupport.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ShieldNode.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchHandler.h"

#include <tinyxml.h>
#include <memory>

using namespace engine;
using namespace elf;

namespace {

class TouchNodeConverterTest : public elf_testing::TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        XMLFactory::setConvertScaleFactor(1.0f);
    }
    void TearDown() override {
        XMLFactory::setConvertScaleFactor(1.0f);
        TouchTest::TearDown();
    }
    // A ShieldNode element with the given attributes, built on its own.
    ShieldNode* build(const std::string& attributes) {
        std::string xml = "<ShieldNode FullName=\"s\" Visible=\"true\" Scale=\"1,1\" Size=\"100,100\" " + attributes + "/>";
        // The document stays in the fixture after build returns; the next call replaces it.
        doc.reset(XMLDocumentReader::parse(xml.data(), xml.size(), "shield.xml"));
        if (!doc) return nullptr;
        NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
        // The key is the FullName written into the element above, so the two must change together.
        return set ? set->getShieldNode("s") : nullptr;
    }
    std::unique_ptr<TiXmlDocument> doc;
};

} // namespace

TEST_F(TouchNodeConverterTest, TouchBoundsNeedMoreThanTwoAttemptsForPolygonMode) {
    struct Case {
        const char* attributes;
        size_t vertices;
        bool polygon;
    } cases[] = {
        {R"(UseTouchBounds="true" TouchBounds="{1,2}{3,4}")", 2, false},
        {R"(UseTouchBounds="true" TouchBounds="{1,2}{3,4}{x,y}")", 2, true},
        {R"(UseTouchBounds="true" TouchBounds="{1,2} {3,4}, {5,6}")", 3, true},
        {R"(UseTouchBounds="true" TouchBounds="{1,2}")", 1, false},
        {R"(UseTouchBounds="true" TouchBounds="{}")", 0, false},
        {R"(UseTouchBounds="false" TouchBounds="{1,2}{3,4}{5,6}")", 0, false},
        {R"(TouchBounds="{1,2}{3,4}{5,6}")", 0, false},
    };
    // Polygon mode depends on how many groups were tried, not on how many became vertices:
    // "{1,2}{3,4}{x,y}" yields two vertices but three attempts, so the mode is on. Without
    // UseTouchBounds="true" the vertices are not stored either.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        ShieldNode* n = build(c.attributes);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->getTouchBounds().size(), c.vertices);
        EXPECT_EQ(n->getUseTouchBounds(), c.polygon);
    }
}

TEST_F(TouchNodeConverterTest, VerticesTakeTheLayoutScale) {
    XMLFactory::setConvertScaleFactor(2.0f);
    ShieldNode* n = build(R"(UseTouchBounds="true" TouchBounds="{1,-2}{3,4}{5,6}")");
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(n->getTouchBounds().size(), 3u);
    // Both coordinates are multiplied and keep their sign: (1, -2) at scale 2 becomes (2, -4).
    EXPECT_EQ(n->getTouchBounds()[0], Point(2, -4));
    EXPECT_EQ(n->getTouchBounds()[2], Point(10, 12));
}

// Two parsed groups and a broken third make a polygon of two vertices: it
// contains nothing, so the shield (guarding its inside) guards nowhere.
TEST_F(TouchNodeConverterTest, ATwoVertexPolygonContainsNothing) {
    ShieldNode* n = build(R"(ShieldInOrOut="true" UseTouchBounds="true" TouchBounds="{-50,-50}{50,50}{")");
    ASSERT_NE(n, nullptr);
    scene->addChild(n);
    EXPECT_TRUE(n->getUseTouchBounds());
    EXPECT_FALSE(n->isTouchInSize(240, 160));
}

TEST_F(TouchNodeConverterTest, ALayoutShieldWithoutItsAttributesGuardsTheOutsideAtPriorityZero) {
    // Static mode is needed here, because a dynamic visit would overwrite the priority read from
    // the layout.
    TouchNode::sDynamicPriority = false;
    ShieldNode* n = build("Position=\"0,0\" AnchorPosition=\"0.5,0.5\"");
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->getShieldInOrOut());
    EXPECT_FALSE(n->getPenetrate());
    EXPECT_EQ(n->getPriorityLevel(), 0);
    scene->addChild(n);
    ASSERT_NE(n->getTouchHandler(), nullptr);
    EXPECT_EQ(n->getTouchHandler()->getPriority(), 0);
    // The shield is 100 x 100 around the scene's centre, covering x 190..290 and y 110..210. It
    // guards the outside, so the centre is not its area and (10, 10) is.
    EXPECT_FALSE(n->isTouchInSize(240, 160));
    EXPECT_TRUE(n->isTouchInSize(10, 10));
}

TEST_F(TouchNodeConverterTest, PriorityPenetrationAndSideAreRead) {
    ShieldNode* n = build(R"(PriorityLevel="-3" Penetrate="true" ShieldInOrOut="true")");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getPriorityLevel(), -3);
    EXPECT_TRUE(n->getPenetrate());
    EXPECT_TRUE(n->getShieldInOrOut());
}
