/*
 * Checks a node that walks along a line of points and reports the points it passes to an index
 * listener. The points and the loop flag are laid out as a path, and each update moves the node by
 * speed times time along it. A recorder collects the reported indexes, so the tests compare whole
 * sequences as well as positions. A looped path closes back to its start, an open one is walked to
 * the end and back. The remaining tests cover direction children, XML attributes and the Lua
 * binding.
 */
#include "ElfTestSupport.h"
#include "ScriptEval.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/animate/PuppyNode.h"
#include "Extends/node/animate/SimpleAnimateNode.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"

#include <tinyxml.h>
#include <cmath>
#include <memory>
#include <vector>

using namespace engine;
using namespace elf;

namespace {

struct Recorder : Ref {
    std::vector<int> got;
    void on(int i) { got.push_back(i); }
};

class PuppyNodeTest : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        useFrame(64, 64);
        // The factor is shared by the whole process and one test changes it, so it is put back
        // after each test.
        savedScale = XMLFactory::getConvertScaleFactor();
    }
    void TearDown() override {
        XMLFactory::setConvertScaleFactor(savedScale);
        ElfTest::TearDown();
    }
    // The path is laid out last, from the flag and points set before it. The recorder is attached
    // after that, so it sees what the updates report. Walkers in one test share it.
    PuppyNode* walker(std::vector<Point> points, bool loop, float speed) {
        PuppyNode* n = PuppyNode::create();
        n->setIsLoopPath(loop);
        n->setSpeed(speed);
        n->setLinePoints(points);
        n->setAlongPath();
        n->getListener()->setListenerFunc(&rec, static_cast<SEL_IndexListener>(&Recorder::on));
        return n;
    }
    static void run(PuppyNode* n, float seconds) {
        // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the product
        // falls just below a whole number.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) n->update(1.0f / 60);
    }
    Recorder rec;
    float savedScale = 1.0f;
};

} // namespace

// A lap reports the start once at the first step (never -1), each corner as
// it is passed, and 0 again when the lap closes.
TEST_F(PuppyNodeTest, LoopPathReportsEveryPointAndTheLap) {
    PuppyNode* n = walker({Point(0, 0), Point(100, 0), Point(100, 100)}, true, 100);
    EXPECT_NEAR(n->getDistance(), 200 + 100 * std::sqrt(2.0f), 0.01);
    // Three corners plus the start repeated as the closing point.
    EXPECT_EQ(n->getPathPoints().size(), 4u);
    // 150 points along: the first side of 100 and half of the second.
    run(n, 1.5f);
    EXPECT_EQ(rec.got, (std::vector<int>{0, 1}));
    EXPECT_NEAR(n->getPosition().x, 100, 0.01);
    EXPECT_NEAR(n->getPosition().y, 50, 1.0);
    run(n, 2.0f); // past 341.4 points: the lap is done
    EXPECT_EQ(rec.got, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_LT(n->getPosition().x, 100);
}

// One big step that passes the last real point and the start in one frame
// reports both.
TEST_F(PuppyNodeTest, ALoopStepOverTheEndReportsTheLastPointToo) {
    PuppyNode* n = walker({Point(0, 0), Point(100, 0), Point(100, 100)}, true, 100);
    // The second side ends at 200 and the closing one at 341.4, so 250 lies on the closing side
    // with point 2 already reported. Clearing the recorder leaves just what the next step adds.
    n->update(2.5f); // 250 points: approaching the closing point
    rec.got.clear();
    n->update(1.0f); // 350: past the closing point into the first side
    EXPECT_EQ(rec.got, (std::vector<int>{0}));
    PuppyNode* m = walker({Point(0, 0), Point(100, 0), Point(100, 100)}, true, 100);
    m->update(1.5f);   // on the second side, approaching point 2
    rec.got.clear();
    // From 150 to 370 in one step, across point 2 at 200 and the start at 341.4. They must be
    // reported in walking order.
    m->update(2.2f);   // past point 2 and the start
    EXPECT_EQ(rec.got, (std::vector<int>{2, 0}));
}

// Outward points as k, the far end once, the way back as -k, the start as 0.
TEST_F(PuppyNodeTest, BackAndForthReportsNegatedOnTheWayBack) {
    PuppyNode* n = walker({Point(0, 0), Point(100, 0), Point(200, 0)}, false, 100);
    // 250 points: 200 to the far end and 50 back, which is x 150.
    run(n, 2.5f);
    EXPECT_EQ(rec.got, (std::vector<int>{0, 1, 2}));
    EXPECT_NEAR(n->getPosition().x, 150, 1.0);
    // 450 in all: point 1 is passed again at 300, the start at 400, and 50 of the next outward
    // trip are done.
    run(n, 2.0f);
    EXPECT_EQ(rec.got, (std::vector<int>{0, 1, 2, -1, 0}));
    EXPECT_NEAR(n->getPosition().x, 50, 1.0);
}

TEST_F(PuppyNodeTest, NoPathMeansStandingStill) {
    struct Case {
        std::vector<Point> points;
        bool loop;
    } cases[] = {{{}, false}, {{Point(5, 5)}, true}, {{Point(5, 5), Point(5, 5)}, false}, {{Point(1, 1), Point(1, 1)}, true}};
    for (auto& c : cases) {
        PuppyNode* n = walker(c.points, c.loop, 100);
        n->setPosition(Point(3, 4));
        run(n, 1.0f);
        EXPECT_EQ(n->getDistance(), 0);
        EXPECT_TRUE(n->getStations().empty());
        EXPECT_EQ(n->getPosition().x, 3);
        EXPECT_EQ(n->getPosition().y, 4);
    }
    EXPECT_TRUE(rec.got.empty());
    PuppyNode* n = walker({Point(0, 0), Point(10, 0)}, false, 100);
    // This path has a length, so the silence here comes from the pause alone.
    n->setPaused(true);
    run(n, 1.0f);
    EXPECT_TRUE(rec.got.empty());
    EXPECT_EQ(PuppyNode::create()->getSpeed(), 15);
}

// The first list name a child answers to wins; names that fail hide nothing.
TEST_F(PuppyNodeTest, TurnsToTheMatchingDirectionChild) {
    // The first side rises by just 10 over 100 and still counts as "right"; the second goes
    // straight up.
    PuppyNode* n = walker({Point(0, 0), Point(100, 10), Point(100, 200)}, false, 100);
    n->setIsInMoving(true);
    const char* names[] = {"right", "left", "up"};
    SimpleAnimateNode* kids[3];
    for (int i = 0; i < 3; ++i) {
        kids[i] = SimpleAnimateNode::create();
        kids[i]->setName(names[i]);
        n->addChild(kids[i]);
    }
    run(n, 0.5f);
    EXPECT_STREQ(n->getState(), "right");
    EXPECT_TRUE(kids[0]->isVisible());
    EXPECT_FALSE(kids[1]->isVisible());
    // 2 seconds make 200 points, well past the corner at about 100.5. The old child has to be
    // hidden as the new one is shown.
    run(n, 1.5f);
    EXPECT_STREQ(n->getState(), "up");
    EXPECT_TRUE(kids[2]->isVisible());
    EXPECT_FALSE(kids[0]->isVisible());
}

TEST_F(PuppyNodeTest, ElementScalesSpeedAndPoints) {
    // Speed and points are lengths and get halved: 40 becomes 20, and the square's sides become
    // 50, 200 in all. RateOnWay is a fraction and stays 0.25.
    XMLFactory::setConvertScaleFactor(0.5f);
    const std::string xml = R"(<manifest><PuppyNode FullName="dog" Visible="true" Scale="1,1" AnchorPosition="0.5,0.5"
        IsLoopPath="true" Speed="40" RateOnWay="0.25" IsInMoving="true" LinePoints="{0,0},{100,0},{100,100},{0,100}"
        AnimateState="left"/></manifest>)";
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "dog.xml"));
    NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
    ASSERT_NE(set, nullptr);
    RefPtr<NodeSet> hold(set);
    PuppyNode* dog = set->getPuppyNode("dog");
    ASSERT_NE(dog, nullptr);
    EXPECT_FLOAT_EQ(dog->getSpeed(), 20);
    EXPECT_FLOAT_EQ(dog->getDistance(), 200);
    EXPECT_TRUE(dog->getIsLoopPath());
    EXPECT_TRUE(dog->getIsInMoving());
    EXPECT_FLOAT_EQ(dog->getRateOnWay(), 0.25f);
    EXPECT_STREQ(dog->getState(), "") << "AnimateState is not read";
}

TEST_F(PuppyNodeTest, ScriptsReachTheWalker) {
    // Starts from a fresh engine, and the call at the end removes it again so that later tests do
    // not inherit it.
    ScriptEngineManager::getInstance()->removeScriptEngine();
    Lua_extends::init_lua_extends();
    LuaEngine* lua = ScriptEngineManager::getInstance()->getScriptEngine();
    ASSERT_NE(lua, nullptr);
    // Laying out a path without points gives distance 0 and leaves the node where the script put
    // it, at x 3.
    EXPECT_EQ(testing_support::evalScript(lua, R"(
        local p = PuppyNode:create()
        p:setListener(function(i) end)
        p:setIsLoopPath(true)
        p:setRateOnWay(0.5)
        p:setPaused(true)
        p:setAlongPath()
        p:setPosition(ccp(3, 4))
        result = p:getSpeed() .. " " .. p:getDistance() .. " " .. tostring(p:getIsLoopPath()) .. " " ..
                 p:getRateOnWay() .. " " .. tostring(p:getPaused()) .. " " .. p:getPositionX())"),
              "15 0 true 0.5 true 3");
    ScriptEngineManager::getInstance()->removeScriptEngine();
}
