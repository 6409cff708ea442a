/*
 * Checks timeline animation driven by key nodes in the scene tree. A motion node scans a storage
 * node whose children are tracks named after a target and a property, such as "ball_Position", and
 * whose grandchildren are the keys. Each update advances the progress in whole milliseconds, and
 * the targets are posed from the keys around it. A separate counter maps counted time to progress
 * through loop mode and curve. Tracks are filled before the storage is set, because setting it
 * runs the scan. Later tests cover runs with a limit, listeners, rescans and XML documents.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/action/InterHelper.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/animate/ElfMotionKeyNode.h"
#include "Extends/node/animate/ElfMotionNode.h"
#include "Extends/node/animate/MotionCounter.h"
#include "engine/actions/ActionInstant.h"

#include <tinyxml.h>

#include <memory>
#include <string>

using namespace engine;
using namespace elf;
using testing_support::LogCapture;

namespace {

class Motion : public elf_testing::ElfTest {
protected:
    // Fixes the scale factor at 1 so that positions are read as written, since the factor is
    // shared by the whole process. Returns null when parsing fails. The document and root are kept
    // in members, so they live as long as the test.
    NodeSet* build(const std::string& xml) {
        XMLFactory::setConvertScaleFactor(1.0f);
        doc.reset(XMLDocumentReader::parse(xml.data(), xml.size(), "motion.xml"));
        if (!doc) return nullptr;
        NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
        if (set) root = set->getRootObject();
        return set;
    }
    std::unique_ptr<TiXmlDocument> doc;
    RefPtr<Ref> root;
};

// Times are in milliseconds. y stays 0, so the tests can judge a position by x alone.
ElfMotionKeyNode* keyAt(int time, float x, LoopMode mode = STAY) {
    ElfMotionKeyNode* k = ElfMotionKeyNode::create();
    k->setTime(time);
    k->setPosition(Point(x, 0));
    k->setLoopMode(mode);
    return k;
}

// A motion node animating a child "ball" through a storage with the tracks given.
struct Rig {
    // Ball and storage are both children of the motion node: it looks for its targets among its
    // descendants. Nothing is animated until a test adds tracks and calls setKeyStorage.
    Rig() : motion(ElfMotionNode::create()), storage(ElfNode::create()), ball(ElfNode::create()) {
        ball->setName("ball");
        motion->addChild(ball.get());
        motion->addChild(storage.get());
    }
    // The name ties the track to its target and property. The storage holds the track, so the
    // returned pointer is good only while the storage lives.
    ElfNode* track(const char* name) {
        ElfNode* t = ElfNode::create();
        t->setName(name);
        storage->addChild(t);
        return t;
    }
    RefPtr<ElfMotionNode> motion;
    RefPtr<ElfNode> storage;
    RefPtr<ElfNode> ball;
};

} // namespace

TEST_F(Motion, CounterMapsCountedTimeThroughItsLoopMode) {
    // The mode is an int so that 7, which is no loop mode, can be passed and shown to give 0.
    struct Case {
        int mode, start, end, counter, progress;
    } cases[] = {
        {LOOP, 0, 1000, 1500, 499},   {RELOOP, 0, 1000, 1500, 500}, {RELOOP, 0, 1000, 2001, 0},
        {RELOOP, 0, 1000, 1000, 1000}, {STAY, 0, 1000, 1500, 1000},  {ENDLESS, 0, 1000, 1500, 1500},
        {7, 0, 1000, 1500, 0},         {LOOP, 200, 200, 900, 200},   {RELOOP, 300, 300, 900, 300},
        {STAY, 100, 1100, 250, 350},   {LOOP, 0, -1, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.start << ".." << c.end << " at " << c.counter);
        RefPtr<MotionCounter> counter(MotionCounter::create());
        counter->setLoopMode(LoopMode(c.mode));
        counter->setLoopStart(c.start);
        counter->setLoopEnd(c.end);
        counter->count(c.counter);
        EXPECT_EQ(counter->getProgress(), c.progress);
    }
    RefPtr<MotionCounter> counter(MotionCounter::create());
    EXPECT_EQ(counter->getLoopEnd(), 5000);
    EXPECT_EQ(counter->getLoopMode(), ENDLESS);
    EXPECT_EQ(counter->getInterType(), &InterHelper::Linear);
    // Null leaves Linear in place, so that count has a curve to call.
    counter->setInterType(nullptr);
    EXPECT_EQ(counter->getInterType(), &InterHelper::Linear);
    // 2500 is half of the default end of 5000; the curve turns 0.5 into 0.25, and 0.25 * 5000 =
    // 1250.
    counter->setInterType(&InterHelper::Acce);
    counter->count(2500);
    EXPECT_EQ(counter->getProgress(), 1250);
    counter->setProgress(1250); // the same progress: nothing is recomputed
    EXPECT_EQ(counter->getCounter(), 2500);
    // A new progress is copied to the counter as it is and not traced back through the curve, so
    // both read 4000.
    counter->setProgress(4000);
    EXPECT_EQ(counter->getCounter(), 4000);
    counter->reset();
    EXPECT_EQ(counter->getProgress(), 0);
}

// Keys at 0 and 1000 ms (x 0 to 100): past the last key its loop mode
// decides; before the first key its values hold exactly.
TEST_F(Motion, TracksSampleByTheLastKeysLoopMode) {
    struct Case {
        LoopMode mode;
        int progress;
        float x;
    } cases[] = {{LOOP, 1500, 50},    {RELOOP, 1500, 50}, {RELOOP, 2000, 0}, {STAY, 1500, 100},
                 {ENDLESS, 1500, 150}, {LOOP, 250, 25},   {STAY, 1000, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " at " << c.progress);
        Rig s;
        ElfNode* t = s.track("ball_Position");
        t->addChild(keyAt(0, 0));
        t->addChild(keyAt(1000, 100, c.mode));
        s.motion->setKeyStorage(s.storage.get());
        // Poses one node at a given progress directly, so the timing of update plays no part here.
        s.motion->updateNode(s.ball.get(), c.progress);
        EXPECT_FLOAT_EQ(s.ball->getPosition().x, c.x);
    }
    Rig s;
    ElfNode* t = s.track("ball_Position");
    t->addChild(keyAt(500, 30));
    t->addChild(keyAt(1000, 100));
    s.motion->setKeyStorage(s.storage.get());
    // Extending the segment backwards would give 30 - 0.8 * 70 = -26.
    s.motion->updateNode(s.ball.get(), 100);
    EXPECT_FLOAT_EQ(s.ball->getPosition().x, 30);

    // Keys sharing one time hold the first value under LOOP and RELOOP.
    for (LoopMode mode : {LOOP, RELOOP}) {
        Rig z;
        ElfNode* zt = z.track("ball_Position");
        zt->addChild(keyAt(400, 10));
        zt->addChild(keyAt(400, 60, mode));
        z.motion->setKeyStorage(z.storage.get());
        z.motion->updateNode(z.ball.get(), 900);
        EXPECT_FLOAT_EQ(z.ball->getPosition().x, 10) << mode;
    }
}

// Each property through its own track: rotation and scales interpolated,
// colour truncated and held inside 0..255 by an overshooting curve,
// visibility switched at the later key; a single key is ignored.
TEST_F(Motion, EveryPropertyHasItsTrack) {
    Rig s;
    ElfNode* rotate = s.track("ball_Rotate");
    ElfNode* scale = s.track("ball_Scale");
    ElfNode* colour = s.track("ball_Color");
    ElfNode* visible = s.track("ball_Visible");
    ElfNode* lonely = s.track("ball_Position");
    // Puts keys at 0 and 1000 ms into a track and returns them as earlier and later, so that each
    // property can then be given its two values.
    auto pair = [](ElfNode* track) {
        ElfMotionKeyNode* a = keyAt(0, 0);
        ElfMotionKeyNode* b = keyAt(1000, 0);
        track->addChild(a);
        track->addChild(b);
        return std::make_pair(a, b);
    };
    auto r = pair(rotate);
    r.first->setRotation(0);
    r.second->setRotation(90);
    auto sc = pair(scale);
    sc.first->setScaleX(1);
    sc.second->setScaleX(3);
    sc.first->setScaleY(2);
    sc.second->setScaleY(2);
    auto c = pair(colour);
    // Red, blue and alpha cross the full byte range. Green moves by one step, which makes
    // truncation visible: 100.5 becomes 100, not 101.
    c.first->setColori(0, 100, 255, 255);
    c.second->setColori(255, 101, 0, 0);
    auto v = pair(visible);
    v.first->setVisible(false);
    v.second->setVisible(true);
    lonely->addChild(keyAt(0, 77));
    s.ball->setPosition(Point(5, 5));
    s.motion->setKeyStorage(s.storage.get());
    // Five tracks name the same ball, and it counts as one animated node. The scan also leaves a
    // pointer in the ball's user data.
    EXPECT_EQ(s.motion->getAnimatedNodeCount(), 1);
    EXPECT_NE(s.ball->getUserData(), nullptr);

    s.motion->updateNode(s.ball.get(), 500);
    EXPECT_FLOAT_EQ(s.ball->getRotation(), 45);
    EXPECT_FLOAT_EQ(s.ball->getScaleX(), 2);
    EXPECT_FLOAT_EQ(s.ball->getScaleY(), 2);
    EXPECT_EQ(s.ball->getColor().r, 127);
    EXPECT_EQ(s.ball->getColor().g, 100);
    EXPECT_EQ(s.ball->getColor().b, 127);
    EXPECT_EQ(s.ball->getOpacity(), 127);
    EXPECT_FALSE(s.ball->isVisible());
    EXPECT_FLOAT_EQ(s.ball->getPosition().x, 5) << "a one-key track leaves the property alone";
    s.motion->updateNode(s.ball.get(), 1000);
    EXPECT_TRUE(s.ball->isVisible());

    // Anticipate dips below 0 early on: colours hold at 0 instead of wrapping.
    c.first->setInterType(&InterHelper::Anticipate);
    s.motion->updateNode(s.ball.get(), 200);
    EXPECT_EQ(s.ball->getColor().r, 0);
    EXPECT_EQ(s.ball->getColor().b, 255);
    EXPECT_EQ(s.ball->getOpacity(), 255);
}

// runAnimate(0, 1000) at 60 fps: the first frame only clears the skip flag,
// then 16 ms steps; the one that would pass 1000 is cut, pauses the node
// and fires the listener once.
TEST_F(Motion, ARunStopsExactlyAtItsLimit) {
    Rig s;
    ElfNode* t = s.track("ball_Position");
    t->addChild(keyAt(0, 0));
    t->addChild(keyAt(2000, 200));
    s.motion->setKeyStorage(s.storage.get());
    int calls = 0;
    s.motion->setListenerFunc(CallFunc::create([&calls] { ++calls; }));
    s.motion->setPauseMotion(true);
    // Also lifts the pause set just before, so a run starts from a paused node without another
    // call.
    s.motion->runAnimate(0, 1000);
    EXPECT_FALSE(s.motion->getPauseMotion());
    int frames = 0;
    // The end of the run shows as a pause. The frame cap stops the loop should the pause never
    // come.
    while (!s.motion->getPauseMotion() && frames < 200) {
        s.motion->update(1.0f / 60);
        ++frames;
        if (frames == 1) {
            EXPECT_EQ(s.motion->getProgress(), 0) << "the frame after resuming does not advance";
        }
        if (frames == 2) {
            // 1000 / 60 = 16.67 ms is truncated to 16 on each frame.
            EXPECT_EQ(s.motion->getProgress(), 16);
        }
    }
    EXPECT_EQ(frames, 1 + 63); // 62 · 16 = 992, then 8
    EXPECT_EQ(s.motion->getProgress(), 1000);
    // The track is twice as long as the run, so stopping at 1000 of 2000 ms leaves the ball at
    // half of 200.
    EXPECT_FLOAT_EQ(s.ball->getPosition().x, 100);
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < 5; ++i) s.motion->update(1.0f / 60);
    EXPECT_EQ(calls, 1);

    // A run that continues from here; speed 2 doubles the step.
    s.motion->setMotionSpeed(2);
    // The argument is a length and not an end time: the run goes from 1000 to 1064. Here too the
    // first update does not advance.
    s.motion->continueAnimate(64);
    s.motion->update(1.0f / 60);
    EXPECT_EQ(s.motion->getProgress(), 1000);
    s.motion->update(1.0f / 60);
    // Speed applies before truncation: 2 * 16.67 = 33.33 gives 33, not 2 * 16. The next step would
    // reach 1066 and is cut at 1064.
    EXPECT_EQ(s.motion->getProgress(), 1033);
    s.motion->update(1.0f / 60);
    EXPECT_EQ(s.motion->getProgress(), 1064);
    EXPECT_TRUE(s.motion->getPauseMotion());
    EXPECT_EQ(calls, 2);

    // Showing a hidden motion node restarts it at 0.
    s.motion->setVisible(false);
    s.motion->setVisible(true);
    EXPECT_EQ(s.motion->getProgress(), 0);
    EXPECT_FLOAT_EQ(s.ball->getPosition().x, 0);
    EXPECT_FALSE(s.motion->getPauseMotion());
}

TEST_F(Motion, AListenerMayRemoveTheMotionNode) {
    RefPtr<ElfNode> parent(ElfNode::create());
    Rig s;
    parent->addChild(s.motion.get());
    ElfMotionNode* raw = s.motion.get();
    // Drops the test's own reference, so that nothing in the rig keeps the node alive once its
    // parent lets go.
    s.motion = nullptr;
    raw->setListenerFunc(CallFunc::create([raw] { raw->removeFromParent(); }));
    // One step long: the first update does not advance, and the second moves 16 ms, reaches the
    // limit and calls the listener. The node is thus removed while its own update is still
    // running.
    raw->runAnimate(0, 16);
    raw->update(1.0f / 60);
    raw->update(1.0f / 60);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// Nested nodes are found by name; keys of the wrong class are skipped with
// a log; a rescan leaves alone user data someone else parked since.
TEST_F(Motion, ScansFindNestedNodesAndKeepForeignUserData) {
    LogCapture log;
    Rig s;
    ElfNode* inner = ElfNode::create();
    inner->setName("inner");
    s.ball->addChild(inner);
    ElfNode* t = s.track("inner_Position");
    t->addChild(keyAt(0, 0));
    t->addChild(ElfNode::create());
    t->addChild(keyAt(100, 10));
    // One key is too few to move the ball but enough for it to be counted, hence 2 animated nodes
    // below.
    s.track("ball_Rotate")->addChild(keyAt(0, 0));
    s.motion->setKeyStorage(s.storage.get());
    EXPECT_EQ(s.motion->getAnimatedNodeCount(), 2);
    EXPECT_TRUE(log.contains("is no key"));
    // The plain node between the two keys is left out, so they form one segment and 50 of 100 ms
    // gives 5.
    s.motion->updateNode(inner, 50);
    EXPECT_FLOAT_EQ(inner->getPosition().x, 5);

    int foreign = 0;
    // Takes the place of the pointer that the scan stored there.
    inner->setUserData(&foreign);
    s.motion->scanNodes();
    EXPECT_EQ(inner->getUserData(), &foreign) << "what another owner parked stays";
    s.motion->updateNode(inner, 100);
    EXPECT_FLOAT_EQ(inner->getPosition().x, 10) << "the tracks are the motion node's own";
    // Clears the pointer to the local before the storage is detached. Without a storage no node
    // counts as animated, and the ball's user data, which still was the motion node's own, is
    // cleared.
    inner->setUserData(nullptr);
    s.motion->setKeyStorage(nullptr);
    EXPECT_EQ(s.motion->getAnimatedNodeCount(), 0);
    EXPECT_EQ(s.ball->getUserData(), nullptr);
}

TEST_F(Motion, DocumentMotionNodesFindTheirStorage) {
    LogCapture log;
    // Three ways to a storage: "m" names it in KeyStorage, "frozen" relies on the name
    // #KeyStorage, and "bare" has neither. The keys of "m" are listed in reverse order.
    NodeSet* set = build(R"(<manifest>
      <ElfMotionNode FullName="m" MotionSpeed="1" LoopMode="LOOP" LoopStart="0" LoopEnd="1000" Progress="250"
          KeyStorage="keys" Visible="true">
        <ElfNode Name="ball" Visible="true"/>
        <ElfNode Name="keys" Visible="true">
          <ElfNode Name="ball_Position" Visible="true">
            <ElfMotionKeyNode FullName="late" Time="1000" Position="100,0" Visible="true" LoopMode="RELOOP"/>
            <ElfMotionKeyNode Time="0" Position="0,0" Visible="true" InterType="Linear"/>
          </ElfNode>
        </ElfNode>
      </ElfMotionNode>
      <ElfMotionNode FullName="frozen" LoopEnd="1000" Visible="true">
        <ElfNode Name="ball" Visible="true"/>
        <ElfNode Name="#KeyStorage" Visible="true">
          <ElfNode Name="ball_Position" Visible="true">
            <ElfMotionKeyNode Time="0" Position="0,0" Visible="true"/>
            <ElfMotionKeyNode Time="1000" Position="100,0" Visible="true"/>
          </ElfNode>
        </ElfNode>
      </ElfMotionNode>
      <ElfMotionNode FullName="bare" MotionSpeed="1" Visible="true"><ElfNode Name="ball" Visible="true"/></ElfMotionNode>
    </manifest>)");
    ASSERT_NE(set, nullptr);
    ElfMotionNode* m = set->getElfMotionNode("m");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getLoopMode(), LOOP);
    EXPECT_EQ(m->getLoopEnd(), 1000);
    EXPECT_EQ(m->getProgress(), 250);
    ASSERT_NE(m->getKeyStorage(), nullptr);
    // The storage is hidden although the document says Visible="true", since its nodes are data
    // and not meant to be drawn.
    EXPECT_FALSE(m->getKeyStorage()->isVisible());
    ElfNode* ball = m->findNodeByName("ball");
    EXPECT_FLOAT_EQ(ball->getPosition().x, 25) << "the document's progress poses at once";
    ElfMotionKeyNode* late = set->getElfMotionKeyNode("late");
    ASSERT_NE(late, nullptr);
    // The time doubles as the z order, which puts this key last among its siblings although it was
    // written first.
    EXPECT_EQ(late->getZOrder(), 1000);
    EXPECT_EQ(late->getLoopMode(), RELOOP);
    EXPECT_EQ(static_cast<Node*>(late->getParent()->getChildren()->lastObject()), late) << "keys sort by time";
    for (int i = 0; i < 3; ++i) m->update(1.0f / 60);
    // Three updates give two steps of 16 ms, because the first does not advance here either.
    EXPECT_EQ(m->getProgress(), 250 + 32);

    ElfMotionNode* frozen = set->getElfMotionNode("frozen");
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->getAnimatedNodeCount(), 1) << "found under #KeyStorage";
    EXPECT_FLOAT_EQ(frozen->getMotionSpeed(), 0);
    for (int i = 0; i < 10; ++i) frozen->update(1.0f / 60);
    EXPECT_EQ(frozen->getProgress(), 0) << "no MotionSpeed never advances";

    ElfMotionNode* bare = set->getElfMotionNode("bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getKeyStorage(), nullptr);
    EXPECT_EQ(bare->getAnimatedNodeCount(), 0);
    EXPECT_TRUE(log.contains("no key storage"));
    // Updating without a storage has to be harmless; the test only needs these calls to return.
    for (int i = 0; i < 3; ++i) bare->update(1.0f / 60);
    // The name exists but belongs to a key node, so asking for a motion node under it gives null.
    EXPECT_EQ(set->getElfMotionNode("late"), nullptr);
}
