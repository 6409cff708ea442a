#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/StencilBeginNode.h"
#include "engine/base/String.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/scene/Director.h"

#include <tinyxml.h>
#include <memory>

using namespace engine;
using namespace elf;
using testing_support::rgba;

namespace {

ElfNode* picture(const char* resid, float w, float h) {
    ElfNode* n = ElfNode::create();
    n->setResid(resid);
    n->setScaleX(w / n->getWidth());
    n->setScaleY(h / n->getHeight());
    return n;
}

// 64 x 64: a green ring (20 x 20 at 22..42, hole 27..37) as the mask, then a
// red sheet over the whole window between the begin and end nodes, then a
// small white-free marker drawn after the end, unmasked.
class StencilNodeTest : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        useFrame(64, 64);
        scene = ElfScene::create();
        begin = StencilBeginNode::create();
        begin->addChild(picture("ring.png", 20, 20));
        scene->addChild(begin);
        scene->addChild(picture("red.png", 64, 64));
        end = StencilEndNode::create();
        scene->addChild(end);
        after = picture("red.png", 4, 4);
        after->setPosition(Point(-28, -28)); // window 2..6 at the bottom left
        scene->addChild(after);
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        gl::enableStencil(false);
        ElfTest::TearDown();
    }
    ElfScene* scene = nullptr;
    StencilBeginNode* begin = nullptr;
    StencilEndNode* end = nullptr;
    ElfNode* after = nullptr;
};

const uint32_t kRed = rgba(255, 0, 0), kGreen = rgba(0, 255, 0), kBlack = rgba(0, 0, 0);

} // namespace

TEST_F(StencilNodeTest, MasksInsideOutsideAndWithoutTheAlphaTest) {
    EXPECT_TRUE(begin->getStencilEnable());
    EXPECT_TRUE(begin->getStencilInside());
    EXPECT_TRUE(begin->getAlphaTestEnable());
    step();
    // Inside: the sheet shows on the ring only, not in its see-through hole.
    EXPECT_EQ(pixelAt(24, 32), kRed);
    EXPECT_EQ(pixelAt(32, 32), kBlack);
    EXPECT_EQ(pixelAt(10, 32), kBlack);
    EXPECT_EQ(pixelAt(4, 60), kRed); // drawn after the end node: not masked
    EXPECT_FALSE(gl::isStencilEnabled());

    begin->setStencilInside(false);
    step();
    EXPECT_EQ(pixelAt(24, 32), kGreen);
    EXPECT_EQ(pixelAt(32, 32), kRed);
    EXPECT_EQ(pixelAt(10, 32), kRed);

    // Without the alpha test the hole writes the mask as well.
    begin->setStencilInside(true);
    begin->setStencilEnable(false);
    begin->setAlphaTestEnable(false);
    begin->setStencilEnable(true);
    step();
    EXPECT_EQ(pixelAt(32, 32), kRed);
    EXPECT_EQ(pixelAt(10, 32), kBlack);

    // Off: everything draws.
    begin->setStencilEnable(false);
    end->setStencilEnable(false);
    step();
    EXPECT_EQ(pixelAt(10, 32), kRed);
    EXPECT_EQ(pixelAt(32, 32), kRed);
}

// A bound stencil node is part of the mask (and visible); one that would draw
// the begin node again is refused.
TEST_F(StencilNodeTest, ABoundStencilNodeJoinsTheMask) {
    ElfNode* extra = picture("ring.png", 20, 20);
    extra->setPosition(Point(12, 32)); // no parent: drawn in the scene at window 2..22
    RefPtr<ElfNode> keepExtra(extra);
    begin->bindStencilNode(extra);
    EXPECT_EQ(begin->getStencilNode(), extra);
    {
        testing_support::LogCapture log;
        begin->bindStencilNode(scene);
        begin->bindStencilNode(begin);
        EXPECT_EQ(log.count("cannot draw itself or an ancestor"), 2);
    }
    EXPECT_EQ(begin->getStencilNode(), extra);
    step();
    EXPECT_EQ(pixelAt(24, 32), kRed);
    EXPECT_EQ(pixelAt(4, 32), kRed);
    // Only the begin node's own subtree draws with the alpha test.
    EXPECT_EQ(pixelAt(12, 32), kRed);
    EXPECT_EQ(pixelAt(0, 32), kBlack);
}

TEST_F(StencilNodeTest, ProgramsAreSwappedThroughTheUserObjectAndBack) {
    ShaderProgram* alphaTest = ShaderCache::getInstance()->programForKey(kShader_PositionTextureColorAlphaTest);
    ElfNode* ring = static_cast<ElfNode*>(begin->getChildren()->objectAtIndex(0));
    ShaderProgram* own = ring->getShaderProgram();
    ElfNode* tagged = ElfNode::create();
    String* foreign = String::create("a script's");
    tagged->setUserObject(foreign);
    ring->addChild(tagged);
    // The begin node's own slot holds something that is not a program.
    String* mine = String::create("mine");
    begin->setUserObject(mine);
    step();
    EXPECT_EQ(ring->getShaderProgram(), alphaTest);
    EXPECT_EQ(ring->getUserObject(), own);
    EXPECT_EQ(begin->getUserObject(), mine);
    EXPECT_EQ(tagged->getUserObject(), foreign);
    EXPECT_NE(tagged->getShaderProgram(), alphaTest);

    begin->setStencilEnable(false);
    EXPECT_EQ(ring->getShaderProgram(), own);
    EXPECT_EQ(ring->getUserObject(), nullptr);
    EXPECT_EQ(begin->getUserObject(), mine);
    EXPECT_EQ(tagged->getUserObject(), foreign);
}

TEST_F(StencilNodeTest, DocumentsMaskOutsideUnlessTold) {
    XMLFactory::setConvertScaleFactor(1.0f);
    std::string xml = R"(<ElfNode Visible="true">
        <StencilBeginNode FullName="out" Visible="true"/>
        <StencilBeginNode FullName="in" StencilInside="true" Visible="true"/>
        <StencilEndNode FullName="end" Visible="true"/>
    </ElfNode>)";
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "stencil.xml"));
    ASSERT_TRUE(doc);
    NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
    ASSERT_NE(set, nullptr);
    RefPtr<Ref> keep(set->getRootObject());
    ASSERT_NE(set->getStencilBeginNode("out"), nullptr);
    EXPECT_FALSE(set->getStencilBeginNode("out")->getStencilInside());
    EXPECT_TRUE(set->getStencilBeginNode("in")->getStencilInside());
    ASSERT_NE(set->getStencilEndNode("end"), nullptr);
    EXPECT_TRUE(set->getStencilEndNode("end")->getStencilEnable());
    EXPECT_EQ(set->getStencilEndNode("in"), nullptr);
}
