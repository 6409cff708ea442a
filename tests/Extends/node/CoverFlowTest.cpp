/*
 * Tests a carousel of cards by driving its clock by hand. Calls to update(dt) move the slides, and
 * a Lua listener records each start and finish as text that the tests read back. Card positions
 * and opacities are worked out in update, so a test sets the index, updates, and then looks at the
 * cards. Drawing and real touches go through step() and the view instead, with a fake time source
 * for the gesture decoder.
 */
#include "ScriptEval.h"
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/CoverFlowNode.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/RectangleNode.h"
#include "engine/script/LuaEngine.h"
#include "engine/scene/Director.h"
#include "engine/view/GLView.h"
#include "lua/Lua_extends.h"
#include <lua.hpp>
#include <tinyxml.h>

#include <memory>

using namespace engine;
using namespace elf;
using testing_support::rgba;

namespace {

// Milliseconds. The decoder takes a plain function as its time source, so the value has to live
// outside the fixture.
int64_t gNow = 0;
int64_t fakeNow() { return gNow; }

// A carousel in the middle of a 480 x 320 frame; slides are reported to a
// script function that writes "s:from>to" and "f:from>to" into `events`.
class CoverFlowTest : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        useFrame(480, 320);
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = ScriptEngineManager::getInstance()->getScriptEngine();
        scene = ElfScene::create();
        Director::getInstance()->runWithScene(scene);
        flow = CoverFlowNode::create();
        flow->setContentSize(Size(480, 320));
        flow->setAnimateTime(0.5f);
        // The five values are the current card, the first slot to its left and right, and the
        // further step per slot on each side. Two slots to the left is thus -120 - 60 = -180.
        flow->setFOSX(0, -120, 120, -60, 60);
        flow->setFOSAlpha(1, 1, 1, 0, 0);
        flow->setFOSScale(1, 1, 1, 0, 0);
        flow->setAlphaMirror(0);
        scene->addChild(flow);
        lua->pushObject(flow, "CoverFlowNode");
        lua_setglobal(lua->getLuaState(), "flow");
        eval(R"(events = {}
            flow:setListener(function(phase, from, to)
                events[#events + 1] = (phase == 0 and "s:" or "f:") .. from .. ">" .. to
            end))");
        gNow = 1000;
        GestureEventDecoder::setTimeSource(fakeNow);
    }
    void TearDown() override {
        // The time source and the scale factor are static settings and would reach later tests if
        // left changed.
        GestureEventDecoder::setTimeSource(nullptr);
        XMLFactory::setConvertScaleFactor(1.0f);
        ElfTest::TearDown();
    }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    // Empties the list as it reads, so each check sees only what happened since the last call.
    std::string events() { return eval("result = table.concat(events, ' ') events = {}"); }
    // The flow owns the cards; the returned pointers are good while the cards stay its children.
    std::vector<Elf3DNode*> cards(int n) {
        std::vector<Elf3DNode*> out;
        for (int i = 0; i < n; ++i) {
            Elf3DNode* c = Elf3DNode::create();
            c->setContentSize(Size(40, 40));
            flow->addChild(c);
            out.push_back(c);
        }
        return out;
    }
    std::vector<float> xs(const std::vector<Elf3DNode*>& cs) {
        std::vector<float> out;
        for (auto* c : cs) out.push_back(c->getPosition().x);
        return out;
    }
    LuaEngine* lua = nullptr;
    ElfScene* scene = nullptr;
    CoverFlowNode* flow = nullptr;
};

} // namespace

TEST_F(CoverFlowTest, LaysCardsOutBySlotAndSkipsOtherChildren) {
    auto cs = cards(2);
    ElfNode* label = ElfNode::create();
    label->setPosition(Point(7, 7));
    flow->addChild(label);
    auto more = cards(3);
    cs.insert(cs.end(), more.begin(), more.end());
    EXPECT_EQ(flow->getCardCount(), 5);
    flow->setCurrentNodeIndex(2);
    flow->update(0.016f);
    EXPECT_EQ(xs(cs), (std::vector<float>{-180, -120, 0, 120, 180}));
    EXPECT_EQ(label->getPosition(), Point(7, 7));
    EXPECT_EQ(events(), "f:2>2") << "the index is reported at the update";
    EXPECT_FALSE(flow->isAnimating());

    // A slide: started at once, finished when its time is up; a new slide commits the running one.
    flow->setPlusClick();
    EXPECT_EQ(events(), "s:2>3");
    // Half of the 0.5 second slide: card 3 is on its way from slot 120 to the middle.
    flow->update(0.25f);
    EXPECT_GT(cs[3]->getPosition().x, 0);
    EXPECT_LT(cs[3]->getPosition().x, 120);
    flow->setSubClick();
    // The running slide is finished first, so the new one starts from index 3 and not from 2.
    EXPECT_EQ(events(), "f:2>3 s:3>2");
    EXPECT_EQ(flow->getCurrentNodeIndex(), 3);
    flow->update(0.5f);
    EXPECT_EQ(events(), "f:3>2");
    EXPECT_EQ(xs(cs), (std::vector<float>{-180, -120, 0, 120, 180}));
}

// A slide past the last card reports its start, moves out for half the time and returns, with no
// finish event and the index unchanged.
TEST_F(CoverFlowTest, RefusedSlidesBounceWithoutAFinish) {
    auto cs = cards(5);
    flow->setCurrentNodeIndex(4);
    flow->update(0);
    // Drops the report of the index just set, so that later checks see the slide alone.
    events();
    flow->setPlusClick();
    EXPECT_EQ(events(), "s:4>5");
    flow->update(0.25f);
    EXPECT_LT(cs[4]->getPosition().x, 0) << "out towards the next slot";
    flow->update(0.25f);
    EXPECT_FLOAT_EQ(cs[4]->getPosition().x, 0) << "and back";
    EXPECT_EQ(events(), "");
    EXPECT_EQ(flow->getCurrentNodeIndex(), 4);
    EXPECT_FALSE(flow->isAnimating());

    // An index past the cards is kept and treated as refused.
    for (auto* c : cs) c->removeFromParent();
    cards(2);
    flow->setCurrentNodeIndex(3);
    flow->update(0);
    EXPECT_EQ(flow->getCurrentNodeIndex(), 3);
    EXPECT_EQ(events(), "");
}

// Without a single card every slide is refused; nothing to land on.
TEST_F(CoverFlowTest, WithNoCardsEverySlideIsRefused) {
    flow->addChild(ElfNode::create());
    flow->setCurrentNodeIndex(0);
    flow->update(1);
    flow->setPlusClick();
    flow->update(1);
    flow->setSubClick();
    // Pressed while the first slide back is still running, so that one is committed. With no card
    // to land on it finishes as 0>0, unlike a bounce that runs out, which reports nothing.
    flow->setSubClick();
    flow->update(1);
    EXPECT_EQ(events(), "s:0>1 s:0>-1 f:0>0 s:0>-1");
    EXPECT_EQ(flow->getCurrentNodeIndex(), 0);
}

// Both limits are strict: 51 points at 81 a second slides, but 50 points or a speed of 80 does
// not, however large the other value is. Orientations 0 and 2 read x, where a positive stroke goes
// to the previous card; 1 and 3 read y, where it goes to the next. Movement along the other axis,
// or an orientation of 7, does nothing.
TEST_F(CoverFlowTest, FlingsBeyondFiftyPointsAndEightyPointsASecond) {
    cards(5);
    flow->setCurrentNodeIndex(2);
    flow->update(0);
    events();
    struct Case {
        int orientation;
        float tx, ty, sx, sy;
        const char* result;
    } cases[] = {
        {0, 51, 0, 81, 0, "s:2>1"},   {0, 50, 0, 500, 0, ""},   {0, 300, 0, 80, 0, ""},
        {0, -51, 0, -81, 0, "s:2>3"}, {2, 60, 0, 100, 0, "s:2>1"}, {1, 0, 60, 0, 100, "s:2>3"},
        {3, 0, -60, 0, -100, "s:2>1"}, {1, 60, 0, 100, 0, ""},   {7, 100, 100, 900, 900, ""},
        {0, 40, 0, 1e9f, 0, ""},
    };
    for (const Case& c : cases) {
        flow->setOrientation(c.orientation);
        flow->onFling(c.tx, c.ty, c.sx, c.sy);
        EXPECT_EQ(events(), c.result) << c.orientation << " " << c.tx << "," << c.ty;
        // Without the stop, the next case would commit this slide and start from another index.
        flow->stopAnimate();
        flow->setCurrentNodeIndex(2);
        flow->update(0);
        events();
    }
    // A real stroke: rightward over 200 ms slides to the previous card.
    flow->setOrientation(0);
    step();
    int ids[1] = {1};
    float x0[1] = {200}, x1[1] = {300}, y[1] = {160};
    view()->handleTouchesBegin(1, ids, x0, y);
    // 100 points in 200 ms is 500 points a second, past both limits.
    gNow += 200;
    view()->handleTouchesMove(1, ids, x1, y);
    view()->handleTouchesEnd(1, ids, x1, y);
    EXPECT_EQ(events(), "s:2>1");
}

TEST_F(CoverFlowTest, OpacityTruncatesClampsNegativesAndWraps) {
    auto cs = cards(3);
    flow->setFOSAlpha(1.5f, -0.2f, 0.5f, 0, 0);
    flow->setCurrentNodeIndex(1);
    flow->update(0);
    EXPECT_EQ(cs[0]->getOpacity(), 0);
    // 1.5 x 255 = 382.5 is cut to 382 and wraps to 126 in a byte. The left card's -0.2 is clamped
    // to 0, and the right card's 0.5 gives 127.5, cut to 127.
    EXPECT_EQ(cs[1]->getOpacity(), 382 % 256);
    EXPECT_EQ(cs[2]->getOpacity(), 127);
}

// A red card above the centre line and its faded mirror below it.
TEST_F(CoverFlowTest, MirrorDrawsAFadedFlippedCopy) {
    RectangleNode* card = nullptr;
    {
        Elf3DNode* c = cards(1)[0];
        card = RectangleNode::create();
        card->setContentSize(Size(40, 40));
        card->setColor(Color3B(255, 0, 0));
        card->setPosition(Point(0, 0));
        c->addChild(card);
    }
    // Lifts the current card 40 above the centre line at 160, so the card and its mirror lie apart
    // with a gap between them.
    flow->setFOSY(40, 0, 0, 0, 0);
    flow->setCurrentNodeIndex(0);
    flow->setAlphaMirror(0.5f);
    step(2);
    // The card spans y 180..220 above the centre; its mirror 100..140 below.
    EXPECT_EQ(pixelAt(240, 320 - 200), rgba(255, 0, 0));
    // pixelAt counts rows from the top, hence 320 - y. The top byte is the alpha.
    const uint32_t mirrored = pixelAt(240, 320 - 120);
    EXPECT_GT(int(mirrored >> 24), 40) << "faded, not gone";
    EXPECT_LT(int(mirrored >> 24), 200) << "faded, not full";
    EXPECT_EQ(pixelAt(240, 320 - 160) >> 24, 0u) << "nothing between the two";
    EXPECT_EQ(flow->getOpacity(), 255) << "restored after the mirror";
    flow->setAlphaMirror(0);
    step();
    EXPECT_EQ(pixelAt(240, 320 - 120) >> 24, 0u);
}

// With a factor of 2, lengths double: MirrorTransY -10 becomes -20 and the left slot -100 becomes
// -200. Times, alphas and the priority stay as written.
TEST_F(CoverFlowTest, ElementScalesPositionsAndLogsShortLists) {
    XMLFactory::setConvertScaleFactor(2.0f);
    // Has to exist before the element is built, as the short list is logged during the build.
    testing_support::LogCapture log;
    std::string xml = R"(<manifest>
        <CoverFlowNode FullName="c" AnimateTime="0.3" CurrentNodeIndex="1" AlphaMirror="0.25" MirrorTransY="-10"
                       FOSX="0,-100,100,-50,50" FOSAlpha="1,0.5" Orientation="Vertical" PriorityLevel="7" ScaleZ="1">
            <Elf3DNode FullName="a"/><Elf3DNode FullName="b"/><ElfNode FullName="t"/>
        </CoverFlowNode>
    </manifest>)";
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "flow.xml"));
    ASSERT_TRUE(doc);
    NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
    ASSERT_NE(set, nullptr);
    RefPtr<Ref> keep(set->getRootObject());
    CoverFlowNode* c = set->getCoverFlowNode("c");
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->getAnimateTime(), 0.3f);
    EXPECT_FLOAT_EQ(c->getAlphaMirror(), 0.25f);
    EXPECT_FLOAT_EQ(c->getMirrorTransY(), -20);
    EXPECT_EQ(c->getOrientation(), 1);
    EXPECT_EQ(c->getPriorityLevel(), 7);
    EXPECT_EQ(c->getCardCount(), 2);
    c->update(0);
    EXPECT_FLOAT_EQ(set->getElf3DNode("a")->getPosition().x, -200);
    EXPECT_EQ(set->getElf3DNode("b")->getOpacity(), 255);
    // The index is 1, so "a" is the left neighbour and takes the second FOSAlpha value: 0.5 x 255,
    // cut to 127. The values given are used although the list is short.
    EXPECT_EQ(set->getElf3DNode("a")->getOpacity(), 127);
    EXPECT_TRUE(log.contains("CoverFlowNode: FOSAlpha has 2 of its five values"));
    EXPECT_EQ(set->getCoverFlowNode("a"), nullptr);
}
