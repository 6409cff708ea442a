/*
 * Sends touches from the view through the dispatcher into real touch nodes and checks which node
 * is asked, in what order, and what it lets through. Recording decoders at the end of that path
 * log or count the reports. Handlers with lower priority numbers are asked first. In static mode
 * the number is the one the node had on entering the scene; in dynamic mode a frame's visit hands
 * the numbers out, so step() must run between building the scene and a touch that relies on their
 * order. The mode is a static flag, so tests that depend on it set it themselves.
 */
#include "TouchTestSupport.h"
#include "Extends/EventDecode/IElfTouchable.h"
#include "Extends/node/ShieldNode.h"
#include "Extends/EventDecode/ObserverEventDecoder.h"
#include "Extends/node/TouchObserverNode.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchHandler.h"

using namespace engine;
using namespace elf;
using namespace elf_testing;

namespace {

TouchDispatcher* dispatcher() { return Director::getInstance()->getTouchDispatcher(); }

// Claims every touch it sees, as an engine targeted handler.
struct Targeted : Ref, TouchDelegate {
    std::vector<std::string>* log = nullptr;
    // Returning true claims the touch, which is why its end is reported to this handler later.
    bool ccTouchBegan(Touch*, Event*) override {
        log->push_back("targeted:began");
        return true;
    }
    void ccTouchEnded(Touch*, Event*) override { log->push_back("targeted:ended"); }
};

class TouchNodeTest : public TouchTest {};

} // namespace

TEST_F(TouchNodeTest, RegisteredExactlyWhileInTheRunningScene) {
    TouchNode::sDynamicPriority = false;
    // Held here: the frame's pool drain leaves the scene as its only other owner.
    engine::RefPtr<TouchNode> n(touchNode(0, 0, 100, 100, RecordingDecoder::make()));
    EXPECT_EQ(n->getPriorityLevel(), 128);
    // Set before the node is added, because the handler takes over the number when the node enters
    // the scene.
    n->setPriorityLevel(7);
    scene->addChild(n);
    ASSERT_NE(n->getTouchHandler(), nullptr);
    EXPECT_EQ(dispatcher()->findElfHandler(n.get()), n->getTouchHandler());
    EXPECT_EQ(n->getTouchHandler()->getPriority(), 7);
    step();
    EXPECT_EQ(n->getTouchHandler()->getPriority(), 7) << "static mode keeps the registered priority";
    // Leaving the scene drops the handler on both sides, in the node and in the dispatcher. The
    // node itself is still valid for the checks below because n holds it.
    n->removeFromParent();
    EXPECT_EQ(n->getTouchHandler(), nullptr);
    EXPECT_EQ(dispatcher()->findElfHandler(n.get()), nullptr);
}

TEST_F(TouchNodeTest, DynamicPrioritiesFollowTheVisitOrder) {
    TouchNode::sDynamicPriority = true;
    TouchNode* parent = touchNode(0, 0, 200, 200, RecordingDecoder::make());
    // The last two arguments are the size of the real parent, since positions count from the
    // parent's centre: 10 - 200 / 2 puts the child at -90 on both axes.
    TouchNode* child = place(TouchNode::create(), 10, 10, 50, 50, 200, 200);
    child->setEventDecoder(RecordingDecoder::make());
    TouchNode* later = touchNode(0, 0, 100, 100, RecordingDecoder::make());
    parent->addChild(child);
    scene->addChild(parent);
    scene->addChild(later);
    // The visit counts down from 0 in drawing order, a parent before its child: parent 0, child
    // -1, later -2.
    step();
    EXPECT_EQ(parent->getPriorityLevel(), 0);
    EXPECT_EQ(child->getPriorityLevel(), -1);
    EXPECT_EQ(later->getPriorityLevel(), -2);
    EXPECT_EQ(later->getTouchHandler()->getPriority(), -2);
    // The next dispatch sorts: the latest drawn is first.
    touch(0, 20, 20);
    touch(2, 20, 20);
    EXPECT_EQ(dispatcher()->getElfHandlers().front()->getDelegate(), static_cast<TouchDelegate*>(later));
    EXPECT_EQ(dispatcher()->getElfHandlers().back()->getDelegate(), static_cast<TouchDelegate*>(parent));
    // A hidden node still takes its number; its subtree is not visited and keeps the old ones.
    parent->setVisible(false);
    // 99 is a marker that a visit would overwrite. It survives, and later moves up to -1 because
    // the skipped child uses up no number.
    child->setPriorityLevel(99);
    step();
    EXPECT_EQ(parent->getPriorityLevel(), 0);
    EXPECT_EQ(child->getPriorityLevel(), 99);
    EXPECT_EQ(later->getPriorityLevel(), -1);
}

// Two overlapping nodes: the later one drawn is asked first, the earlier one
// sees the touch only when the later one refuses it or lets it through.
TEST_F(TouchNodeTest, OverlappingNodesInDynamicMode) {
    struct Case {
        bool topAccepts, topPenetrates, bottomSees;
    } cases[] = {{true, false, false}, {true, true, true}, {false, false, true}};
    TouchNode::sDynamicPriority = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.topAccepts << c.topPenetrates);
        std::vector<std::string> log;
        RecordingDecoder* bottomDecoder = RecordingDecoder::make("bottom", &log);
        RecordingDecoder* topDecoder = RecordingDecoder::make("top", &log);
        topDecoder->acceptDown = c.topAccepts;
        TouchNode* bottom = touchNode(0, 0, 200, 200, bottomDecoder);
        TouchNode* top = touchNode(50, 50, 200, 200, topDecoder);
        top->setPenetrate(c.topPenetrates);
        scene->addChild(bottom);
        scene->addChild(top);
        step();
        // The point lies in both nodes, as bottom spans 0..200 and top 50..250 on both axes.
        touch(0, 100, 100);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0], "top:down");
        EXPECT_EQ(bottomDecoder->downs, c.bottomSees ? 1 : 0);
        touch(2, 100, 100);
        // The decoders point at this round's log, so both nodes must leave the scene before the
        // log is destroyed.
        bottom->removeFromParent();
        top->removeFromParent();
    }
}

// A touch node and a swallowing targeted handler: on a tie the node is asked
// first; a targeted handler ahead of it keeps the down from it, but the end
// still reaches it.
TEST_F(TouchNodeTest, FrameworkAndTargetedHandlersShareTheWalk) {
    struct Case {
        int targetedPriority;
        std::vector<std::string> log;
    } cases[] = {
        {5, {"node:down", "targeted:began", "node:up", "targeted:ended"}},
        {4, {"targeted:began", "targeted:ended", "node:up"}},
    };
    TouchNode::sDynamicPriority = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetedPriority);
        std::vector<std::string> log;
        RecordingDecoder* decoder = RecordingDecoder::make("node", &log);
        // The node refuses both reports, so on a tie the walk goes on and the targeted handler
        // gets its turn after it.
        decoder->acceptDown = decoder->acceptUp = false;
        TouchNode* n = touchNode(0, 0, 480, 320, decoder);
        n->setPriorityLevel(5);
        scene->addChild(n);
        RefPtr<Targeted> targeted(autoreleased(new Targeted()));
        targeted->log = &log;
        dispatcher()->addTargetedDelegate(targeted.get(), c.targetedPriority, true);
        // With the targeted handler at 5 the node is asked first, refuses, and the other claims
        // the touch. At 4 the targeted handler swallows the down, so the node's log starts with
        // the up.
        touch(0, 100, 100);
        touch(2, 110, 100);
        dispatcher()->removeDelegate(targeted.get());
        n->removeFromParent();
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(TouchNodeTest, AHiddenNodeRefusesDownsAndMovesAndAnEndOnlyResets) {
    TouchNode::sDynamicPriority = false;
    RecordingDecoder* decoder = RecordingDecoder::make();
    TouchNode* parent = touchNode(0, 0, 480, 320, RecordingDecoder::make());
    // The parent is here to be hidden later. Its decoder is switched off so that it plays no part
    // in the touches.
    parent->getEventDecoder()->setTouchEnable(false);
    TouchNode* n = place(TouchNode::create(), 0, 0, 200, 200);
    n->setEventDecoder(decoder);
    parent->addChild(n);
    scene->addChild(parent);
    touch(0, 100, 100);
    EXPECT_EQ(decoder->downs, 1);
    // Hiding the parent is enough: the child's own visible flag stays set, yet it refuses from
    // here on.
    parent->setVisible(false);
    touch(1, 120, 100);
    touch(2, 130, 100);
    EXPECT_TRUE(decoder->moves.empty());
    EXPECT_EQ(decoder->ups, 0);
    // The end clears the drag state without an up report, so no old position is left for the next
    // touch to measure from.
    EXPECT_EQ(decoder->getLastX(), -1.0f);
    EXPECT_EQ(decoder->getDownX(), BasicEventDecoder::kNoDown);
    touch(0, 100, 100);
    EXPECT_EQ(decoder->downs, 1);
}

TEST_F(TouchNodeTest, HitTestIsStrictInsideTheContentRectangle) {
    TouchNode* n = touchNode(100, 100, 50, 40, RecordingDecoder::make());
    scene->addChild(n);
    struct Case {
        float x, y;
        bool inside;
    } cases[] = {{125, 120, true}, {100, 120, false}, {150, 120, false}, {125, 100, false},
                 {125, 140, false}, {100.5f, 100.5f, true}, {149.5f, 139.5f, true}};
    // The node spans x 100..150 and y 100..140, and a point exactly on an edge is outside. Half a
    // pixel further in, at (100.5, 100.5), it is a hit.
    for (const Case& c : cases) EXPECT_EQ(n->isTouchInSize(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST_F(TouchNodeTest, PolygonModeTestsVerticesAroundTheCentre) {
    TouchNode* n = touchNode(100, 100, 100, 100, RecordingDecoder::make());
    scene->addChild(n);
    // A diamond around the centre (150, 150).
    n->addTouchBoundPoint(0, 40);
    n->addTouchBoundPoint(40, 0);
    n->addTouchBoundPoint(0, -40);
    n->addTouchBoundPoint(-40, 0);
    EXPECT_TRUE(n->isTouchInSize(105, 105)) << "vertices alone leave rectangle mode on";
    n->setUseTouchBounds(true);
    // Seen from the centre this point is (-45, -45). The diamond holds points whose distances
    // along x and y add up to less than 40, and here they add up to 90.
    EXPECT_FALSE(n->isTouchInSize(105, 105));
    EXPECT_TRUE(n->isTouchInSize(150, 150));
    EXPECT_TRUE(n->isTouchInSize(175, 150));
    // The point is 45 right of the centre: inside the rectangle, which ends at x 200, but past the
    // corner at 40.
    EXPECT_FALSE(n->isTouchInSize(195, 150));
    // Scaling works from the anchor at the lower left corner (100, 100), so the centre moves to
    // (200, 200), the point tested next. Unscaled, that point would be (50, 50) off the centre and
    // outside the diamond.
    n->setScale(2.0f);
    EXPECT_TRUE(n->isTouchInSize(150 + 50, 150 + 50)) << "a world point goes through the node's transform";
}

TEST_F(TouchNodeTest, AShieldTakesDownsAndMovesInItsAreaAndLetsEndsPass) {
    TouchNode::sDynamicPriority = true;
    RecordingDecoder* below = RecordingDecoder::make();
    scene->addChild(touchNode(0, 0, 480, 320, below));
    ShieldNode* shield = place(ShieldNode::create(), 0, 0, 200, 200);
    scene->addChild(shield);
    // The visit gives the shield, drawn last, the lower number, so it is asked before the node
    // below.
    step();
    touch(0, 100, 100);
    touch(1, 110, 100);
    touch(2, 120, 100);
    EXPECT_EQ(below->downs, 0);
    EXPECT_TRUE(below->moves.empty());
    EXPECT_EQ(below->ups, 1) << "the end reaches the node below";
    touch(0, 300, 100);
    touch(2, 300, 100);
    EXPECT_EQ(below->downs, 1);
    // Shielding the outside instead.
    shield->setShieldInOrOut(false);
    // Now the sides are swapped: the down at x 300 is held back and the one at x 100 passes,
    // raising the count from 1 to 2. The second touch has its own id because both are down at
    // once.
    touch(0, 300, 100);
    touch(0, 100, 100, 2);
    EXPECT_EQ(below->downs, 2);
    touch(2, 300, 100);
    touch(2, 100, 100, 2);
}

TEST_F(TouchNodeTest, AnObserverHandsReportsToItsListener) {
    struct Watcher : IElfTouchable {
        std::vector<std::string> seen;
        bool onObservedMove(float, float, float dx, float) override {
            seen.push_back("move " + std::to_string(int(dx)));
            return true;
        }
        bool onObservedDown(float x, float) override {
            seen.push_back("down " + std::to_string(int(x)));
            return true;
        }
        bool onObservedUp(float x, float) override {
            seen.push_back("up " + std::to_string(int(x)));
            return true;
        }
    } watcher;
    TouchObserverNode* n = place(TouchObserverNode::create(), 0, 0, 480, 320);
    ASSERT_NE(n->getEventDecoder(), nullptr);
    // Called directly, before the node is in the scene, to show that the decoder refuses a down
    // while it has no listener.
    EXPECT_FALSE(n->getEventDecoder()->elfTouchBegan2f(10, 10)) << "no listener takes nothing";
    n->setListener(&watcher);
    scene->addChild(n);
    touch(0, 10, 10);
    touch(1, 15, 10);
    touch(2, 30, 10);
    // The move reports the step since the last position, 15 - 10 = 5, while down and up report
    // where the touch is.
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"down 10", "move 5", "up 30"}));
    // The watcher lives on the stack, so the listener is cleared before it goes out of scope; the
    // same holds for the last line of the test.
    n->setListener(nullptr);

    // After the node's decoder is replaced, setListener still reaches the observer.
    auto* observer = static_cast<ObserverEventDecoder*>(n->getEventDecoder());
    n->setEventDecoder(nullptr);
    n->setListener(&watcher);
    EXPECT_EQ(observer->getListener(), &watcher);
    n->setListener(nullptr);
}

TEST_F(TouchNodeTest, ANodeWithoutADecoderTakesNothing) {
    TouchNode* n = touchNode(0, 0, 480, 320, nullptr);
    scene->addChild(n);
    touch(0, 10, 10);
    touch(2, 10, 10);
    EXPECT_FALSE(n->getTouchEnable());
    // There is no decoder to carry the switch, so the getter says false, and turning touch on does
    // not create one.
    n->setTouchEnable(true);
    EXPECT_EQ(n->getEventDecoder(), nullptr);
}

TEST_F(TouchNodeTest, ReplacingTheDecoderHandsItTheNode) {
    TouchNode* n = TouchNode::create();
    RecordingDecoder* first = RecordingDecoder::make();
    RecordingDecoder* second = RecordingDecoder::make();
    n->setEventDecoder(first);
    EXPECT_EQ(first->getDelegateNode(), n);
    n->setEventDecoder(second);
    EXPECT_EQ(n->getEventDecoder(), second);
    EXPECT_EQ(second->getDelegateNode(), n);
    // The switch is kept in the decoder, so the call acts on the one set last.
    n->setTouchEnable(false);
    EXPECT_FALSE(second->getTouchEnable());
}
