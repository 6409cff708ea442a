/*
 * Checks nodes that draw without a plain sprite's defaults: a filled rectangle, a Bezier line and
 * a picture with its own shader. Most tests set up a node, step frames and read pixels, while the
 * curve's points, progress and timing are checked by calling update() directly, without a scene.
 * Automatic progress reads its time through a replaceable function, so a test moves the clock by
 * hand and gets exact values. The time source and the scale factor are shared state that TearDown
 * resets.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/BezierNode.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/RectangleNode.h"
#include "Extends/node/ShaderNode.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/scene/Director.h"

#include <tinyxml.h>

#include <cmath>
#include <memory>

using namespace engine;
using namespace elf;
using testing_support::rgba;

namespace {

// The clock seen by the curves, in the same unit as the automatic progress time; it moves when a
// test adds to it.
int64_t gNow = 0;
int64_t fakeNow() { return gNow; }

class ShapeNodeTest : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        useFrame(64, 64);
        scene = ElfScene::create();
        Director::getInstance()->runWithScene(scene);
        // Starts again at the same non-zero value for each test, so that no time carries over from
        // the one before.
        gNow = 5000;
        BezierNode::setTimeSource(fakeNow);
    }
    void TearDown() override {
        // Detaches the fake clock, or curves in later tests would read a time that stands still.
        BezierNode::setTimeSource(nullptr);
        XMLFactory::setConvertScaleFactor(1.0f);
        ElfTest::TearDown();
    }
    // Gives null for text that does not parse or a document that builds nothing. The fixture keeps
    // the document and the root until the next call or the end of the test.
    NodeSet* build(const std::string& xml) {
        doc.reset(XMLDocumentReader::parse(xml.data(), xml.size(), "shapes.xml"));
        if (!doc) return nullptr;
        NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
        if (set) keep = set->getRootObject();
        return set;
    }
    ElfScene* scene = nullptr;
    std::unique_ptr<TiXmlDocument> doc;
    RefPtr<Ref> keep;
};

// Takes one channel of a packed pixel: shift 24 is red, 16 is green.
uint8_t ch(uint32_t px, int shift) { return uint8_t(px >> shift); }

} // namespace

// The fill is the node's vertex colour: its own colour and opacity, cascaded
// from its parent, read again at every frame.
TEST_F(ShapeNodeTest, RectangleFillsWithItsCascadedVertexColour) {
    ElfNode* parent = ElfNode::create();
    parent->setContentSize(Size(64, 64));
    scene->addChild(parent);
    RectangleNode* r = RectangleNode::create();
    // Centred on the frame, the fill covers 22 to 42 both ways: (32, 18) lies above it and (25,
    // 25) inside. With a corner as the anchor it would start at 32 and miss (25, 25).
    r->setContentSize(Size(20, 20));
    r->setColor(Color3B(255, 0, 0));
    parent->addChild(r);
    step(2);
    EXPECT_EQ(pixelAt(32, 32), rgba(255, 0, 0));
    EXPECT_EQ(pixelAt(32, 18), rgba(0, 0, 0)) << "outside its rectangle";
    EXPECT_EQ(pixelAt(25, 25), rgba(255, 0, 0)) << "the anchor is the centre";

    // The parent alone changes, so the darker red shows that the child's vertex colour is worked
    // out again at the next frame.
    parent->setColor(Color3B(128, 255, 255));
    step();
    EXPECT_NEAR(ch(pixelAt(32, 32), 24), 128, 1);
    r->setOpacity(0);
    step();
    EXPECT_EQ(ch(pixelAt(32, 32), 24), 0) << "transparent fill over a cleared frame";

    ShaderProgram* program = r->getShaderProgram();
    ASSERT_NE(program, nullptr);
    r->setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColorAlphaTest));
    EXPECT_EQ(r->getShaderProgram(), program) << "it keeps its first program";
}

TEST_F(ShapeNodeTest, BezierPointsProgressAndPrecision) {
    BezierNode* b = BezierNode::create();
    // The points do not exist until update() computes them; a precision of 50 segments gives 51
    // points.
    b->update();
    ASSERT_EQ(b->getPoints().size(), 51u);
    EXPECT_EQ(b->getVertexCount(), 51);
    EXPECT_EQ(b->getPoints().front(), Point(-100, 0));
    EXPECT_EQ(b->getPoints().back(), Point(100, 0));
    // Points 12 and 38 are equally far from the middle one, 25, one on each half of the S.
    EXPECT_GT(b->getPoints()[12].y, 0) << "S-shaped: up first";
    EXPECT_LT(b->getPoints()[38].y, 0) << "then down";
    // Evenly spaced control values make the curve linear, so the middle of 0 to 3 is 1.5.
    EXPECT_DOUBLE_EQ(BezierNode::bezierat(0, 1, 2, 3, 0.5), 1.5);

    // Half of 51 points is 25.5, cut to 25. A line needs two vertices, so 0 and 0.01 still give 2,
    // and progress outside 0 to 1 counts as the nearer end.
    struct Case {
        float progress;
        int count;
    } cases[] = {{0, 2}, {0.5f, 25}, {1, 51}, {0.01f, 2}, {-3, 2}, {7, 51}};
    for (const Case& c : cases) {
        b->setProgress(c.progress);
        b->update();
        EXPECT_EQ(b->getVertexCount(), c.count) << c.progress;
    }
    // A precision of 1 or less is ignored and the earlier 50 stays.
    for (int n : {1, 0, -1, 50}) {
        b->setPrecision(n);
        EXPECT_EQ(b->getPrecision(), 50);
    }
    b->setPrecision(4);
    b->setProgress(1);
    b->update();
    EXPECT_EQ(b->getPoints().size(), 5u);
    EXPECT_EQ(b->getVertexCount(), 5);

    testing_support::LogCapture log;
    // The last argument is the control point's index, valid from 0 to 3; both bad ones are logged
    // and change nothing.
    b->setControlPoints(1, 2, 4);
    b->setControlPoints(1, 2, -1);
    EXPECT_EQ(log.count("BezierNode: control point"), 2);
    b->setControlPoints(10, 20, 0);
    b->update();
    EXPECT_EQ(b->getPoints().front(), Point(10, 20)) << "recomputed at the next update";
}

TEST_F(ShapeNodeTest, BezierAutoProgressGrowsLoopsAndSurvivesAZeroTime) {
    BezierNode* b = BezierNode::create();
    b->setAutoProgress(true);
    b->setAutoProgressTime(2000);
    b->setProgress(0);
    b->update(); // only records the time
    EXPECT_FLOAT_EQ(b->getProgress(), 0);
    // 1000 of 2000 is half the curve, and the next 1000 completes it.
    gNow += 1000;
    b->update();
    EXPECT_FLOAT_EQ(b->getProgress(), 0.5f);
    gNow += 1000;
    b->update();
    EXPECT_FLOAT_EQ(b->getProgress(), 1.0f);
    // The restart is at exactly 0; the 16 that passed are not carried into the new run, which
    // would give 0.008.
    gNow += 16;
    b->update();
    EXPECT_FLOAT_EQ(b->getProgress(), 0) << "starts again after reaching 1";
    EXPECT_EQ(b->getVertexCount(), 2);

    // The document default is 0: the whole curve, never a division by zero.
    for (float t : {0.0f, -5.0f}) {
        b->setAutoProgressTime(t);
        // Puts the progress away from 1 first, so the full curve below must come from update().
        b->setProgress(0.2f);
        for (int i = 0; i < 3; ++i) {
            gNow += 100;
            b->update();
            EXPECT_FLOAT_EQ(b->getProgress(), 1.0f) << t;
            EXPECT_EQ(b->getVertexCount(), 51);
        }
    }
}

// The curve is drawn in the node's colour about its centre, as one draw.
TEST_F(ShapeNodeTest, BezierDrawsItsLineAboutTheCentreInOneDraw) {
    BezierNode* b = BezierNode::create();
    b->setContentSize(Size(40, 40));
    b->setColor(Color3B(0, 255, 0));
    b->setLineWidth(3);
    // A straight horizontal line through the centre, 40 points wide.
    b->setControlPoints(-20, 0, 0);
    b->setControlPoints(-10, 0, 1);
    b->setControlPoints(10, 0, 2);
    b->setControlPoints(20, 0, 3);
    b->setProgress(0.5f);
    scene->addChild(b);
    step(2);
    EXPECT_EQ(ch(pixelAt(20, 32), 16), 255) << "the left half is drawn";
    EXPECT_EQ(ch(pixelAt(44, 32), 16), 0) << "the right half is not yet";
    // Eight pixels off the line, well beyond its width of 3.
    EXPECT_EQ(ch(pixelAt(20, 24), 16), 0);
    // Taken before a second curve is added: the count must rise by one for it, not by one for each
    // of its segments.
    const unsigned before = Renderer::getInstance()->lastFrame().drawCalls;
    scene->addChild(BezierNode::create());
    step();
    EXPECT_EQ(Renderer::getInstance()->lastFrame().drawCalls, before + 1);
}

TEST_F(ShapeNodeTest, BezierElementScalesControlPointsAndZeroesWhatDoesNotParse) {
    XMLFactory::setConvertScaleFactor(2.0f);
    NodeSet* set = build(R"(<manifest>
        <BezierNode FullName="a" Precision="10" LineWidth="2" ControlPoints="{1,2},{3,4},{5,6},{7,8}"
                    Progress="0.5" AutoProgress="true" AutoProgressTime="300"/>
        <BezierNode FullName="b" ControlPoints="{1,2},{oops}"/>
        <RectangleNode FullName="r" Size="10,10"/>
    </manifest>)");
    ASSERT_NE(set, nullptr);
    // There is no curve lookup used here, so the node is found by its general type and cast.
    auto* a = dynamic_cast<BezierNode*>(set->getElfNode("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPrecision(), 10);
    EXPECT_FLOAT_EQ(a->getLineWidth(), 2);
    EXPECT_FLOAT_EQ(a->getProgress(), 0.5f);
    EXPECT_TRUE(a->getAutoProgress());
    EXPECT_FLOAT_EQ(a->getAutoProgressTime(), 300);
    // Scaling by 2 turns {7,8} into (14, 16), while the precision and the line width above keep
    // their document values.
    EXPECT_EQ(a->getControlPoint(3), Point(14, 16));
    auto* b = dynamic_cast<BezierNode*>(set->getElfNode("b"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPrecision(), 50) << "a missing precision changes nothing";
    EXPECT_EQ(b->getControlPoint(0), Point(2, 4));
    // A point that does not parse becomes (0, 0) without spoiling the one before it.
    EXPECT_EQ(b->getControlPoint(1), Point(0, 0));
    EXPECT_FLOAT_EQ(b->getProgress(), 0);
    ASSERT_NE(set->getRectangleNode("r"), nullptr);
    EXPECT_EQ(set->getRectangleNode("a"), nullptr);
}

// params0 + params1 colour the picture's opaque pixels; a shader without the
// parameters still draws; bad indexes and unreadable files change nothing.
TEST_F(ShapeNodeTest, ShaderNodeSendsItsParametersAndKeepsItsProgram) {
    ShaderNode* s = ShaderNode::create();
    s->setResid("cell.png");
    EXPECT_EQ(s->getShaderProgram(), ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    // Null for the vertex shader leaves the built-in one in place, so just the fragment file is
    // read.
    s->setShaderVertFrag(nullptr, "shader/params.fsh");
    ShaderProgram* own = s->getShaderProgram();
    ASSERT_NE(own, ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    EXPECT_NE(s->getUniformLocation(0), -1);
    EXPECT_NE(s->getUniformLocation(1), -1);
    // Red in the first parameter plus blue in the second adds up to the magenta expected at the
    // centre.
    s->setVect(0, 1, 0, 0, 1);
    s->setVect(1, 0, 0, 1, 1);
    {
        testing_support::LogCapture log;
        s->setVect(7, 0, 1, 0, 1);
        s->setVect(-1, 0, 1, 0, 1);
        EXPECT_EQ(log.count("Index Out Of Array Bounds."), 2);
        // Either file being unreadable must leave the working program in place, hence one call
        // with a bad fragment path and one with a bad vertex path.
        s->setShaderVertFrag(nullptr, "shader/missing.fsh");
        s->setShaderVertFrag("shader/missing.vsh", "shader/params.fsh");
        EXPECT_EQ(log.count("ShaderNode: cannot read"), 2);
    }
    EXPECT_EQ(s->getShaderProgram(), own);
    s->setResid("tile.png");
    EXPECT_EQ(s->getShaderProgram(), own) << "an image change keeps the program";
    scene->addChild(s);

    ShaderNode* plain = ShaderNode::create();
    plain->setResid("cell.png");
    plain->setShaderVertFrag(nullptr, "shader/noparams.fsh");
    EXPECT_EQ(plain->getUniformLocation(0), -1);
    EXPECT_EQ(plain->getUniformLocation(1), -1);
    plain->setVect(0, 1, 1, 1, 1); // stored, never sent
    // Window position (52, 12), clear of the first picture in the middle.
    plain->setPosition(Point(20, 20));
    scene->addChild(plain);
    // It spans the whole frame, so anything it drew would show at (5, 5), where the other two do
    // not reach.
    ShaderNode* bare = ShaderNode::create(); // no picture: draws nothing
    bare->setContentSize(Size(64, 64));
    scene->addChild(bare);
    step(2);
    EXPECT_EQ(pixelAt(32, 32), rgba(255, 0, 255));
    EXPECT_EQ(pixelAt(52, 12), rgba(0, 255, 0));
    EXPECT_EQ(pixelAt(5, 5), rgba(0, 0, 0));
}
