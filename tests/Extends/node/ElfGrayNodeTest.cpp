/*
 * Checks that a grey node draws its picture through a shader program of its own and that layout
 * files can build one. Program tests compare pointers with the shared colour program from the
 * shader cache. Drawing tests place the same image in colour and in grey, then compare the pixels
 * at equal offsets from each centre. The layout test looks the node up through the set that the
 * XML factory returns.
 */
#include "ElfTestSupport.h"
#include "Golden.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfGrayNode.h"
#include "Extends/node/ElfScene.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/scene/Director.h"

#include <tinyxml.h>

#include <cstdlib>
#include <memory>

using namespace engine;
using namespace elf;
using testing_support::rgba;

namespace {

class ElfGrayNodeTest : public elf_testing::ElfTest {};

// Pixels are packed with red at shift 24, green at 16 and blue at 8; the cast drops the bits above
// the wanted byte.
uint8_t channel(uint32_t px, int shift) { return uint8_t(px >> shift); }

// The luma the grey program gives for a colour pixel.
int luma(uint32_t px) {
    // Adding 0.5 before the cut to int rounds to the nearest value: pure red gives 76.245 + 0.5,
    // so 76.
    return int(0.299 * channel(px, 24) + 0.587 * channel(px, 16) + 0.114 * channel(px, 8) + 0.5);
}

} // namespace

// The grey program is the node's own: built once, kept across texture changes
// and explicit program requests, given up only by switching grey off.
TEST_F(ElfGrayNodeTest, KeepsItsOwnProgram) {
    ShaderProgram* plain = ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor);
    ElfGrayNode* node = ElfGrayNode::create();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->getGrayEnabled());
    ShaderProgram* grey = node->getShaderProgram();
    ASSERT_NE(grey, nullptr);
    EXPECT_NE(grey, plain);

    // Switching grey on when it is already on must keep the same program, not build another one.
    node->setGrayEnabled(true);
    EXPECT_EQ(node->getShaderProgram(), grey);
    node->setShaderProgram(plain);
    EXPECT_EQ(node->getShaderProgram(), grey);
    node->setResid("red.png");
    node->setResid("loose.png");
    EXPECT_EQ(node->getShaderProgram(), grey);

    node->setGrayEnabled(false);
    EXPECT_FALSE(node->getGrayEnabled());
    EXPECT_EQ(node->getShaderProgram(), plain);
    node->setGrayEnabled(true);
    // The program is not compared with the first grey one, since switching grey off gives that one
    // up and a new one may take its place.
    EXPECT_NE(node->getShaderProgram(), nullptr);
    EXPECT_NE(node->getShaderProgram(), plain);
}

// Side by side: the colour image, its grey copy (tinted and fully transparent,
// which must not show), and a grey node switched back to colour.
TEST_F(ElfGrayNodeTest, DrawsTheImagesLumaWhateverItsTintAndOpacity) {
    useFrame(96, 32);
    ElfScene* scene = ElfScene::create();
    ElfNode* colour = ElfNode::create();
    colour->setResid("image/cell.png");
    colour->setPosition(Point(-30, 0));
    ElfGrayNode* grey = ElfGrayNode::create();
    grey->setResid("image/cell.png");
    // On an ordinary node the blue tint would colour the picture and opacity 0 would hide it. Here
    // both must leave the pixels alone.
    grey->setColor(Color3B(0, 0, 255));
    grey->setOpacity(0);
    ElfGrayNode* back = ElfGrayNode::create();
    back->setResid("image/cell.png");
    back->setGrayEnabled(false);
    back->setPosition(Point(30, 0));
    ElfGrayNode* empty = ElfGrayNode::create(); // no texture: draws nothing
    // The node covers the whole frame and is added last, so anything it drew would spoil the
    // pixels of the other three.
    empty->setContentSize(Size(96, 32));
    // The casts give the list a single element type, without which the loop could not deduce one.
    for (ElfNode* n : {colour, static_cast<ElfNode*>(grey), static_cast<ElfNode*>(back),
                       static_cast<ElfNode*>(empty)})
        scene->addChild(n);
    Director::getInstance()->runWithScene(scene);
    step(2);

    int greyPixels = 0;
    for (int y = 10; y < 22; ++y)
        for (int x = -6; x < 6; ++x) {
            // The nodes stand at -30, 0 and 30 from the middle of the 96-wide frame, so their
            // centres are at 18, 48 and 78, and one offset reads the same texel in all three.
            uint32_t c = pixelAt(18 + x, y), g = pixelAt(48 + x, y), b = pixelAt(78 + x, y);
            EXPECT_EQ(b, c) << x << "," << y;
            int l = luma(c);
            // The shader's arithmetic may round differently from luma(), so a difference of 2 is
            // allowed. The three channels of the grey copy must still be equal to each other.
            EXPECT_NEAR(channel(g, 24), l, 2) << x << "," << y;
            EXPECT_EQ(channel(g, 24), channel(g, 16));
            EXPECT_EQ(channel(g, 16), channel(g, 8));
            // Counts pixels that are truly coloured in the original. With none, the grey copy
            // would look the same as the colour image and the loop would prove nothing.
            if (channel(c, 24) != channel(c, 16) || channel(c, 16) != channel(c, 8)) ++greyPixels;
        }
    EXPECT_GT(greyPixels, 0) << "the fixture should hold colours that are not grey already";
    int w = 0, h = 0;
    auto px = readFrame(&w, &h);
    EXPECT_TRUE(testing_support::matchesGolden("elf_gray_node", px, w, h));
}

TEST_F(ElfGrayNodeTest, DrawsTheTextureItHoldsWhileItsImageIsHidden) {
    useFrame(32, 32);
    ElfScene* scene = ElfScene::create();
    ElfGrayNode* grey = ElfGrayNode::create();
    grey->setResid("image/cell.png");
    grey->setResid("image/no-such-image.png"); // not found: the cell's texture stays
    ASSERT_FALSE(grey->isImageShown());
    ASSERT_NE(grey->getTexture(), nullptr);
    // Hiding the node first gives the pixel's background value, against which the visible frame is
    // compared.
    grey->setVisible(false);
    scene->addChild(grey);
    Director::getInstance()->runWithScene(scene);
    step(2);
    uint32_t background = pixelAt(16, 16);
    grey->setVisible(true);
    step(1);
    uint32_t px = pixelAt(16, 16);
    EXPECT_NE(px, background);
    EXPECT_EQ(channel(px, 24), channel(px, 16));
    EXPECT_EQ(channel(px, 16), channel(px, 8));
}

TEST_F(ElfGrayNodeTest, LayoutElementBuildsAGreyNodeTheNodeSetFinds) {
    // The factor is static and shared by all conversions. At 1 the picture's own 20 x 10 comes
    // through as the content size expected below.
    XMLFactory::setConvertScaleFactor(1.0f);
    std::string xml = R"(<manifest>
        <ElfGrayNode FullName="g" Resid="red.png" Visible="true" Scale="1,1" AnchorPosition="0.5,0.5"/>
        <ElfNode FullName="n" Visible="true"/>
    </manifest>)";
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "grey.xml"));
    ASSERT_TRUE(doc);
    NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
    ASSERT_NE(set, nullptr);
    // Retaining the root keeps the nodes under it alive while they are looked up.
    RefPtr<Ref> keep(set->getRootObject());
    ElfGrayNode* g = set->getElfGrayNode("g");
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(set->getType("g"), "ElfGrayNode");
    EXPECT_TRUE(g->getGrayEnabled());
    EXPECT_EQ(g->getContentSize(), Size(20, 10));
    // The general lookup finds the grey node too, but the grey lookup gives null for a plain node
    // and for a root that is a manifest.
    EXPECT_EQ(set->getElfNode("g"), g);
    EXPECT_EQ(set->getElfGrayNode("n"), nullptr);
    EXPECT_EQ(set->getRootElfGrayNode(), nullptr);

    // The 29 is the length of the literal in bytes and has to change with it. With no manifest
    // around it, the grey node is itself the root.
    std::unique_ptr<TiXmlDocument> alone(
        XMLDocumentReader::parse(R"(<ElfGrayNode Visible="true"/>)", 29, "alone.xml"));
    ASSERT_TRUE(alone);
    NodeSet* single = XMLFactory::getInstance()->createWithElement(alone->RootElement());
    ASSERT_NE(single, nullptr);
    EXPECT_NE(single->getRootElfGrayNode(), nullptr);
}
