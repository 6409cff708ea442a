/*
 * Builds Elf3DNode and Elf3DLayer elements from markup and reads back their depth, rotation,
 * perspective and camera values. Each test sets the conversion scale before building, because the
 * converters apply it while they read the attributes. The window is fixed at 960 × 640, since the
 * layer tests depend on its shape and centre.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/Elf3DLayer.h"
#include "engine/scene/Director.h"

#include <memory>
#include <tinyxml.h>

using namespace engine;
using namespace elf;
using testing_support::LogCapture;

namespace {

class Elf3DConverterTest : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        useFrame(960, 640);
        XMLFactory::setConvertScaleFactor(1.0f);
    }
    void TearDown() override {
        XMLFactory::setConvertScaleFactor(1.0f);
        ElfTest::TearDown();
    }
    // The fixture keeps the parsed document, and each call deletes the one before it. Markup that
    // does not parse gives null.
    NodeSet* build(const std::string& xml) {
        doc.reset(XMLDocumentReader::parse(xml.data(), xml.size(), "3d.xml"));
        return doc ? XMLFactory::getInstance()->createWithElement(doc->RootElement()) : nullptr;
    }
    // Fills out with the eye in 0 to 2, the centre in 3 to 5 and the up vector in 6 to 8. The node
    // must be able to supply a camera.
    static void eyeCentreUp(Node* n, float out[9]) {
        n->getCamera()->getEyeXYZ(&out[0], &out[1], &out[2]);
        n->getCamera()->getCenterXYZ(&out[3], &out[4], &out[5]);
        n->getCamera()->getUpXYZ(&out[6], &out[7], &out[8]);
    }
    std::unique_ptr<TiXmlDocument> doc;
};

} // namespace

// An attribute left out is read as false or zero and then applied, so a missing ScaleZ gives 0.
// The typed getter checks the class too: a plain node is not handed out as a layer.
TEST_F(Elf3DConverterTest, ElementDefaultsDifferFromTheClass) {
    NodeSet* set = build(R"(<Elf3DNode FullName="n" Visible="true" Scale="1,1"/>)");
    ASSERT_NE(set, nullptr);
    Elf3DNode* n = set->getElf3DNode("n");
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->getDrawOrdianlByZ());
    EXPECT_FALSE(n->getUseDepthTest());
    EXPECT_EQ(n->getScaleZ(), 0); // drawn flat
    EXPECT_FALSE(n->hasCamera());
    EXPECT_EQ(set->getElf3DLayer("n"), nullptr);
    EXPECT_EQ(set->getRootElf3DNode(), n);
}

// At scale 2 the Z of 3 becomes 6 and all nine camera numbers double, the up vector included.
// Rotations and ScaleZ are no lengths and stay as written.
TEST_F(Elf3DConverterTest, NodeAttributesAndCameraAtScale) {
    XMLFactory::setConvertScaleFactor(2.0f);
    NodeSet* set = build(R"(<Elf3DNode FullName="n" DrawOrdinalByZ="true" UseDepthTest="true" RotateX="15"
        RotateY="-30" ScaleZ="0.5" Z="3" UseCamera="true" Camera="{1,2,3},{4,5,6},{0,1,0}"/>)");
    Elf3DNode* n = set->getElf3DNode("n");
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->getDrawOrdianlByZ());
    EXPECT_TRUE(n->getUseDepthTest());
    EXPECT_FLOAT_EQ(n->getRotateX(), 15);
    EXPECT_FLOAT_EQ(n->getRotateY(), -30);
    EXPECT_FLOAT_EQ(n->getScaleZ(), 0.5f);
    EXPECT_FLOAT_EQ(n->getVertexZ(), 6);
    float v[9];
    eyeCentreUp(n, v);
    const float expected[9] = {2, 4, 6, 8, 10, 12, 0, 2, 0};
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(v[i], expected[i]) << i;
}

// Camera alone creates no camera. With UseCamera the node has one, but an unreadable value leaves
// its settings alone and is logged. A half-readable Perspective keeps what could be read: 60 is
// taken and zFar falls back to twice the director's eye distance.
TEST_F(Elf3DConverterTest, CameraNeedsUseCameraAndAReadableValue) {
    LogCapture log;
    NodeSet* set = build(R"(<ElfNode>
        <Elf3DNode FullName="off" Camera="{1,2,3},{4,5,6},{0,1,0}"/>
        <Elf3DNode FullName="bad" UseCamera="true" Camera="{1,2},{4,5,6}"/>
        <Elf3DLayer FullName="layer" Perspective="60,x"/>
    </ElfNode>)");
    ASSERT_NE(set, nullptr);
    EXPECT_FALSE(set->getElf3DNode("off")->hasCamera());
    float v[9];
    eyeCentreUp(set->getElf3DNode("bad"), v);
    EXPECT_EQ(v[3], 0); // the engine camera's own values are kept
    EXPECT_EQ(v[7], 1);
    EXPECT_TRUE(log.contains("Camera \"{1,2},{4,5,6}\" is not"));
    EXPECT_TRUE(log.contains("Perspective \"60,x\" is not"));
    Perspective p = set->getElf3DLayer("layer")->getPerspective();
    EXPECT_FLOAT_EQ(p.fovy, 60);
    EXPECT_FLOAT_EQ(p.zFar, Director::getInstance()->getZEye() * 2);
}

TEST_F(Elf3DConverterTest, LayerPerspectiveAndCameraMovedToTheWindowCentre) {
    XMLFactory::setConvertScaleFactor(0.5f);
    LogCapture log;
    NodeSet* set = build(R"(<Elf3DLayer FullName="l" Perspective="45,2,10,3000" UseCamera="true"
        Camera="{568,320,1000},{568,320,0},{0,1,0}"/>)");
    Elf3DLayer* l = set->getElf3DLayer("l");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(set->getElf3DNode("l"), l);
    // The planes are scaled, 10 to 5 and 3000 to 1500, but the angle is not. The aspect is the
    // window's 960 / 640 = 1.5, not the 2 in the markup.
    Perspective p = l->getPerspective();
    EXPECT_FLOAT_EQ(p.fovy, 45);
    EXPECT_FLOAT_EQ(p.aspect, 1.5f);
    EXPECT_FLOAT_EQ(p.zNear, 5);
    EXPECT_FLOAT_EQ(p.zFar, 1500);
    // The design centre (568, 320) × 0.5 moves to the centre of the 960 × 640 window.
    float v[9];
    eyeCentreUp(l, v);
    // Each sum is the scaled value plus the shift from design centre to window centre: 284 + (480
    // - 284) = 480 across and 160 + (320 - 160) = 320 up. Depth is scaled without a shift, so 1000
    // becomes 500.
    EXPECT_FLOAT_EQ(v[0], 284 + 480 - 284);
    EXPECT_FLOAT_EQ(v[1], 160 + 320 - 160);
    EXPECT_FLOAT_EQ(v[2], 500);
    EXPECT_FLOAT_EQ(v[3], 480);
    EXPECT_FLOAT_EQ(v[4], 320);
    EXPECT_FLOAT_EQ(v[5], 0);
    EXPECT_TRUE(log.contains("Elf3DLayer win-size  960.000000, 640.000000"));
}
