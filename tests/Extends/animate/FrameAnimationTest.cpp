/*
 * Drives the frame animation nodes by hand and checks which frame they show, when they stop and
 * whom they tell. The timing tests build a node in code, call update with chosen steps and compare
 * its index, image and visibility with values worked out beforehand, so the size and order of the
 * update calls are part of each expectation. Other tests feed bad input, read image lists from
 * text, build nodes from an XML document and swap shader programs. Helpers at the top supply the
 * nodes and an independent model of looping time.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/animate/AnimateFrameNode.h"
#include "Extends/node/animate/AnimateNode.h"
#include "Extends/node/animate/JointAnimateNode.h"
#include "Extends/node/animate/MultiSimpleAnimateNode.h"
#include "Extends/node/animate/ResidListReader.h"
#include "Extends/node/animate/SimpleAnimateNode.h"
#include "engine/actions/ActionInstant.h"
#include "engine/renderer/ShaderCache.h"

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace elf;
using testing_support::LogCapture;

namespace {

// Keeps the parsed document and the root object as members, so what build creates from them can be
// used until the test ends. Members are destroyed in reverse order, so root lets go before doc is
// deleted.
class FrameAnimation : public elf_testing::ElfTest {
protected:
    // Parses the text, then has the factory turn the root element into a NodeSet. Returns null
    // when parsing or creation fails, so a caller has to check the result before using it. A
    // second call in one test replaces doc and, if it succeeds, root.
    NodeSet* build(const std::string& xml) {
        // The scale is set through a static call and not per document, so it is fixed here before
        // anything is converted.
        XMLFactory::setConvertScaleFactor(1.0f);
        doc.reset(XMLDocumentReader::parse(xml.data(), xml.size(), "animate.xml"));
        if (!doc) return nullptr;
        NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
        if (set) root = set->getRootObject();
        return set;
    }
    std::unique_ptr<TiXmlDocument> doc;
    RefPtr<Ref> root;
};

// Makes one child frame per entry, in list order, so index i of the node shows for times[i]
// seconds. Negative and zero times are passed on unchanged, which the hold tests need.
AnimateNode* framesOf(const std::vector<float>& times) {
    AnimateNode* node = AnimateNode::create();
    for (float t : times) {
        AnimateFrameNode* f = AnimateFrameNode::create();
        f->setFrameTime(t);
        node->addChild(f);
    }
    return node;
}

// The frame a loop of these times shows t seconds after it started.
int frameAt(const std::vector<float>& times, float t) {
    // Walks the frames, adding each time to the end of the shown one. The comparison is strict, so
    // a frame still shows at the exact moment its time is up: with 0.125, 0.25 and 0.375, t =
    // 0.125 gives 0, t = 0.1875 gives 1 and t = 0.8125 has wrapped to 0. The list must not be
    // empty, and its times must add up to more than zero or the loop would not end for a positive
    // t.
    int i = 0;
    float bound = times[0];
    while (t > bound) {
        i = (i + 1) % int(times.size());
        bound += times[size_t(i)];
    }
    return i;
}

// The four differ, so comparing the shown resid with an entry here also proves which index is
// drawn.
const char* kImages[] = {"image/red.png", "image/cell.png", "image/tile.png", "image/half_blue.png"};

// One loop of this node lasts four times the delay. The delay is set before the images are added.
SimpleAnimateNode* fourImages(float delay) {
    SimpleAnimateNode* node = SimpleAnimateNode::create();
    node->setFrameDelay(delay);
    for (const char* r : kImages) node->addResidToArray(r);
    return node;
}

} // namespace

// Each frame shows for its own time, faster at a higher rate; the sequence
// loops, and only the shown frame is visible.
TEST_F(FrameAnimation, AnimateNodeShowsEachFrameForItsTimeAtEveryRate) {
    // These times, the rates and the 1/16 s step are exact binary fractions, so sums that land on
    // a frame boundary carry no rounding error and the strict comparison in frameAt is reliable.
    const std::vector<float> times = {0.125f, 0.25f, 0.375f};
    for (float rate : {1.0f, 2.0f}) {
        SCOPED_TRACE(rate);
        RefPtr<AnimateNode> node(framesOf(times));
        node->setUpdateRate(rate);
        std::vector<int> indexes;
        // A null target with a null selector is accepted, and playback goes on without a listener.
        node->setListenerFunc(nullptr, nullptr);
        node->update(0.5f); // the first update shows frame 0 and counts nothing
        EXPECT_EQ(node->getCurrentIndex(), 0);
        for (int k = 1; k <= 40; ++k) {
            // Forty steps make 2.5 s, over three loops of 0.75 s at rate 1 and over six at rate 2.
            // At rate 2, step 2 stands for 0.25 s of animation and expects frame 1, while at rate
            // 1 it is 0.125 s and still frame 0.
            node->update(1.0f / 16);
            ASSERT_EQ(node->getCurrentIndex(), frameAt(times, rate * k / 16.0f)) << "step " << k;
            // Checks all three frames after every step, so a frame left visible after the switch
            // fails as well as a missing one.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(static_cast<Node*>(node->getFrames()->objectAtIndex(unsigned(i)))->isVisible(),
                          i == node->getCurrentIndex());
        }
    }
}

// A negative frame is never entered; frames adding up to nothing hold
// instead of looping for ever; a stopped node hides, and showing restarts it.
TEST_F(FrameAnimation, AnimateNodeHoldsBeforeNegativeAndEmptyTimes) {
    // The first frame is valid and the second is negative, so 12.5 s of updates must still leave
    // index 0, although the first frame's 0.1 s ran out long before.
    RefPtr<AnimateNode> held(framesOf({0.1f, -1, 0.1f}));
    held->update(0);
    for (int k = 0; k < 50; ++k) held->update(0.25f);
    EXPECT_EQ(held->getCurrentIndex(), 0);

    // With every time zero, no amount of elapsed time can be used up by walking the frames. These
    // updates have to return at all, and the index has to stay at 0.
    RefPtr<AnimateNode> zero(framesOf({0, 0, 0}));
    zero->update(0);
    zero->update(1.0f);
    zero->update(1.0f);
    EXPECT_EQ(zero->getCurrentIndex(), 0);

    // Without frames there is nothing to select, and -1 tells this apart from showing frame 0.
    RefPtr<AnimateNode> none(AnimateNode::create());
    none->update(1.0f);
    EXPECT_EQ(none->getCurrentIndex(), -1);

    RefPtr<AnimateNode> node(framesOf({0.125f, 0.125f}));
    node->update(0);
    // The first update counted nothing, so 0.25 s have passed: more than the first 0.125 s, but
    // exactly at the end of the second frame, which therefore still shows.
    node->update(0.25f);
    EXPECT_EQ(node->getCurrentIndex(), 1);
    node->stop();
    EXPECT_FALSE(node->isVisible());
    EXPECT_TRUE(node->getPaused());
    // A stopped node is paused, so a whole second passes without moving the index.
    node->update(1);
    EXPECT_EQ(node->getCurrentIndex(), 1);
    node->setVisible(true);
    EXPECT_FALSE(node->getPaused());
    // This is the first update after the restart, so its second is not counted and frame 0 shows.
    // Had the old timing gone on, the index would not be reliably 0.
    node->update(1);
    EXPECT_EQ(node->getCurrentIndex(), 0);
}

// The index listener hears every frame entered; a listener that removes
// the node from its parent leaves the update sound.
TEST_F(FrameAnimation, AnimateNodeListenerMayRemoveTheNode) {
    RefPtr<ElfNode> parent(ElfNode::create());
    AnimateNode* node = framesOf({0.125f, 0.125f, 0.125f});
    parent->addChild(node);
    // Records each index it hears, and takes the node out of its parent from inside the callback
    // once index 2 arrives. The victim pointer is raw, so it does not keep the node alive.
    struct Catcher : Ref {
        std::vector<int> seen;
        Node* victim = nullptr;
        void onIndex(int i) {
            seen.push_back(i);
            if (i == 2 && victim) victim->removeFromParent();
        }
    };
    RefPtr<Catcher> catcher(autoreleased(new Catcher));
    catcher->victim = node;
    // The cast turns a pointer to a Catcher method into the selector type the node takes, which
    // works only because Catcher derives from Ref and the target passed beside it really is a
    // Catcher.
    node->setListenerFunc(catcher.get(), static_cast<SEL_IndexListener>(&Catcher::onIndex));
    node->update(0);
    // One step of 0.3 s crosses the ends at 0.125 and 0.25 but not 0.375. The listener must hear 1
    // and 2 separately, not just the final index, and the removal happens while this update is
    // still running.
    node->update(0.3f);
    EXPECT_EQ(catcher->seen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// Four images at 1/8 s for two loops last 1 s: the update that passes it
// takes the last frame step, stops on the stay frame (hidden without one)
// and fires the listener once.
TEST_F(FrameAnimation, SimpleAnimateNodeStopsAfterItsLoopsOnTheStayFrame) {
    // A stay index of -1 means none, and 7 lies outside the four images and is treated the same:
    // the node hides and its index has wrapped from 3 to 0. Index 2 is in range, so the node stays
    // visible on that image.
    struct Case {
        int stay;
        bool visible;
        int index;
    } cases[] = {{-1, false, 0}, {2, true, 2}, {7, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stay);
        RefPtr<SimpleAnimateNode> node(fourImages(0.125f));
        node->setLoops(2);
        // Four images times 0.125 s times two loops.
        EXPECT_FLOAT_EQ(node->getDuration(), 1.0f);
        node->setStayFrameIndex(c.stay);
        int calls = 0;
        node->setListenerFunc(CallFunc::create([&calls] { ++calls; }));
        std::vector<int> indexes;
        // The 16 updates up to 1 s are followed by eight more, which show that a finished node
        // neither moves on nor calls its listener again. Unlike AnimateNode, this class enters the
        // next frame exactly on the boundary: the second update reaches 0.125 s and already
        // expects index 1.
        for (int k = 0; k < 24; ++k) {
            node->update(1.0f / 16);
            indexes.push_back(node->getCurrentIndex());
        }
        // Frame k/2 mod 4 until the stop at step 16.
        for (int k = 0; k < 15; ++k) EXPECT_EQ(indexes[size_t(k)], ((k + 1) / 2) % 4) << k;
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(node->getPaused());
        EXPECT_EQ(node->isVisible(), c.visible);
        EXPECT_EQ(node->getCurrentIndex(), c.index);
        if (c.visible) {
            EXPECT_STREQ(node->getResid(), kImages[c.index]);
        }
    }
}

TEST_F(FrameAnimation, SimpleAnimateNodeStepsSkipJumpAndNeverLeaveTheList) {
    RefPtr<SimpleAnimateNode> node(fourImages(0.125f));
    EXPECT_STREQ(node->getResid(), kImages[0]) << "the first image shows at once";
    EXPECT_EQ(node->getPreloaded()->count(), 4u);
    // Six frames from 0 wrap to 6 mod 4 = 2. The extra 0.01 s keeps the sum off the frame boundary
    // and stays behind as progress for the next steps.
    node->update(0.125f * 6 + 0.01f); // a long step skips frames
    EXPECT_EQ(node->getCurrentIndex(), 2);
    EXPECT_STREQ(node->getResid(), kImages[2]);
    // The leftover 0.01 plus 0.25 holds two whole frames, so index 2 goes to 4 and wraps to 0. The
    // jump takes effect in the update that follows, even though that adds no time.
    node->setProgress(node->getProgress() + 0.25f); // a jump forward by two frames
    node->update(0);
    EXPECT_EQ(node->getCurrentIndex(), 0);
    // Progress is now about 0.01 - 0.5 = -0.49, which is 3.92 frames back. Only whole frames
    // count, so the index goes from 0 to -3 and wraps to 1. Rounding down to four frames would
    // give 0.
    node->setProgress(node->getProgress() - 0.5f); // backward
    node->update(0);
    EXPECT_GE(node->getCurrentIndex(), 0);
    EXPECT_LT(node->getCurrentIndex(), 4);
    EXPECT_EQ(node->getCurrentIndex(), 1) << "three whole frames back from 0";

    // A delay of zero or less cannot divide time into frames, so the index holds however much time
    // passes.
    node->setFrameDelay(0);
    node->update(1);
    EXPECT_EQ(node->getCurrentIndex(), 1);
    node->setFrameDelay(-1);
    node->update(1);
    EXPECT_EQ(node->getCurrentIndex(), 1);

    // Showing a hidden node restarts it; an outside index draws nothing.
    node->setFrameDelay(0.125f);
    // Starts from the last image, so that index 0 after hiding and showing can only come from the
    // restart.
    node->setCurrentIndex(3);
    node->setVisible(false);
    node->setVisible(true);
    EXPECT_EQ(node->getCurrentIndex(), 0);
    node->setCurrentIndex(9);
    EXPECT_FALSE(node->isImageShown());
    EXPECT_EQ(node->getResidByIndex(9), nullptr);
    EXPECT_EQ(node->getResidByIndex(-1), nullptr);

    RefPtr<SimpleAnimateNode> empty(SimpleAnimateNode::create());
    // A duration also runs out on a node with no images: 1 s is past 0.1 s, so the node hides.
    empty->setDuration(0.1f);
    empty->update(1);
    EXPECT_FALSE(empty->isVisible());

    RefPtr<SimpleAnimateNode> lazy(SimpleAnimateNode::create());
    // Auto free has to be on before the images are added, since adding is when the earlier node
    // filled its preloaded list. Turning it off and calling reload then loads all four.
    lazy->setAutoFree(true);
    for (const char* r : kImages) lazy->addResidToArray(r);
    EXPECT_EQ(lazy->getPreloaded()->count(), 0u);
    lazy->setAutoFree(false);
    lazy->reload();
    EXPECT_EQ(lazy->getPreloaded()->count(), 4u);
}

TEST_F(FrameAnimation, BadTextsAndShaderFilesOnlyLog) {
    LogCapture log;
    RefPtr<SimpleAnimateNode> node(fourImages(0.1f));
    node->addResidToArray(nullptr);
    // One character over the limit of 799. The refused text is logged and leaves the list at its
    // four entries, as does the null before it.
    node->addResidToArray(std::string(800, 'a').c_str());
    EXPECT_EQ(node->getResidArraySize(), 4);
    EXPECT_TRUE(log.contains("longer than 799"));
    // A failed load must leave the node with the program it had, so the pointer is compared after
    // each attempt, first with a lone fragment file and then with a pair.
    ShaderProgram* before = node->getShaderProgram();
    node->setShaderVertFrag(nullptr, "shader/missing.fsh");
    EXPECT_EQ(node->getShaderProgram(), before);
    EXPECT_TRUE(log.contains("shader/missing.fsh"));
    node->setShaderVertFrag("missing.vsh", "missing.fsh");
    EXPECT_EQ(node->getShaderProgram(), before);

    RefPtr<MultiSimpleAnimateNode> multi(MultiSimpleAnimateNode::create());
    EXPECT_FALSE(multi->setState(nullptr));
    RefPtr<JointAnimateNode> joint(JointAnimateNode::create());
    joint->addResidToArray(nullptr, 0);
    EXPECT_EQ(joint->getFrameCountByStep(0), 0);
}

TEST_F(FrameAnimation, ResidListsReadOnlyClosedBracesAndRefuseLongOnes) {
    // Text outside braces is dropped, and so is a last entry whose brace never closes. An entry of
    // 800 characters is skipped without ending the read, so the {ok} after it still counts, while
    // 799 is the longest accepted.
    struct Case {
        std::string text;
        std::vector<std::string> resids;
    } cases[] = {
        {"{a}", {"a"}},
        {"{}", {}},
        {"x{a}y{b", {"a"}},
        {"{a.png}{b.png}", {"a.png", "b.png"}},
        {"ab", {}},
        {"", {}},
        {"{" + std::string(800, 'x') + "}{ok}", {"ok"}},
        {"{" + std::string(799, 'x') + "}", {std::string(799, 'x')}},
    };
    // The failure message is cut to 20 characters because some of the texts run to about 800.
    for (const Case& c : cases) EXPECT_EQ(ResidListReader::read(c.text.c_str()), c.resids) << c.text.substr(0, 20);
    EXPECT_TRUE(ResidListReader::read(nullptr).empty());
    ResConverterManager::clear();
}

// A state shows its child and its "#" twin, pauses the rest; the same state
// again touches nothing; children of other classes are left alone.
TEST_F(FrameAnimation, MultiSimpleAnimateNodeSwitchesNamedChildren) {
    RefPtr<MultiSimpleAnimateNode> multi(MultiSimpleAnimateNode::create());
    SimpleAnimateNode* run = fourImages(0.1f);
    run->setName("run");
    SimpleAnimateNode* hashRun = fourImages(0.1f);
    hashRun->setName("#run");
    SimpleAnimateNode* idle = fourImages(0.1f);
    idle->setName("idle");
    ElfNode* other = ElfNode::create();
    other->setName("other");
    // The list names its element type because the nodes are of two classes, and a plain braced
    // list would not deduce a common one.
    for (ElfNode* n : std::vector<ElfNode*>{run, hashRun, idle, other}) multi->addChild(n);
    // Hidden and left on the last image, so the switch has to both show it and start it over.
    run->setVisible(false);
    run->setCurrentIndex(3);

    EXPECT_TRUE(multi->setState("run"));
    EXPECT_STREQ(multi->getState(), "run");
    EXPECT_TRUE(run->isVisible());
    EXPECT_EQ(run->getCurrentIndex(), 0) << "a hidden state restarts";
    EXPECT_TRUE(hashRun->isVisible());
    EXPECT_FALSE(run->getPaused());
    EXPECT_FALSE(idle->isVisible());
    EXPECT_TRUE(idle->getPaused());
    EXPECT_TRUE(other->isVisible());

    // Shown by hand as a marker: if setting the current state again ran the switch, idle would be
    // hidden once more.
    idle->setVisible(true);
    EXPECT_TRUE(multi->setState("run"));
    EXPECT_TRUE(idle->isVisible()) << "the current state again changes nothing";
    // No child has this name, so the call returns false, yet it still leaves the old state and
    // hides both of its nodes.
    EXPECT_FALSE(multi->setState("jump"));
    EXPECT_FALSE(run->isVisible());
    EXPECT_FALSE(hashRun->isVisible());
}

// Steps of 2, 3 and 1 frames played 1, 2 and 1 times: 9 frames, then the
// node hides and fires once.
TEST_F(FrameAnimation, JointAnimateNodePlaysItsStepsThenStops) {
    RefPtr<JointAnimateNode> joint(JointAnimateNode::create());
    joint->setFrameDelay(0.125f);
    const char* steps[3][3] = {{"image/red.png", "image/cell.png"},
                               {"image/tile.png", "image/half_blue.png", "image/red.png"},
                               {"image/cell.png"}};
    const int sizes[3] = {2, 3, 1};
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < sizes[s]; ++i) joint->addResidToArray(steps[s][i], s);
    // The loop count comes first and the step index second: step 1 plays twice. The other steps
    // are left at one pass.
    joint->setStepLoops(2, 1);
    int calls = 0;
    joint->setListenerFunc(CallFunc::create([&calls] { ++calls; }));
    struct Expect {
        const char* resid;
        // The step and the passes of it already finished, both counted from 0. The three images of
        // step 1 therefore appear first with 0 passes and again with 1.
        int step, passes;
    } plan[] = {{steps[0][0], 0, 0}, {steps[0][1], 0, 0}, {steps[1][0], 1, 0}, {steps[1][1], 1, 0},
                {steps[1][2], 1, 0}, {steps[1][0], 1, 1}, {steps[1][1], 1, 1}, {steps[1][2], 1, 1},
                {steps[2][0], 2, 0}};
    // Half a frame, so that each later step of a whole frame lands in the middle of one and
    // rounding at a boundary cannot change the result. The ninth step reaches 1.1875 s, past the
    // end at 9 * 0.125 = 1.125 s.
    joint->update(0.0625f);
    for (int f = 0; f < 9; ++f) {
        SCOPED_TRACE(f);
        EXPECT_STREQ(joint->getResid(), plan[f].resid);
        EXPECT_EQ(joint->getRunningStep(), plan[f].step);
        EXPECT_EQ(joint->getRunningStepLoops(), plan[f].passes);
        EXPECT_EQ(joint->getRunningLoops(), 0);
        EXPECT_TRUE(joint->isVisible());
        joint->update(0.125f);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(joint->isVisible());
    // After the end the running step is 3, one past the last valid index, so it must not be used
    // to look up a step.
    EXPECT_EQ(joint->getRunningStep(), 3);
    EXPECT_EQ(joint->getRunningStepLoops(), 3);
    EXPECT_EQ(joint->getRunningLoops(), 1);
    joint->update(1);
    EXPECT_EQ(calls, 1);

    // A finished node can be played again: start shows it, and the next half frame is back on the
    // first image.
    joint->start();
    EXPECT_TRUE(joint->isVisible());
    joint->update(0.0625f);
    EXPECT_STREQ(joint->getResid(), steps[0][0]);
    joint->setProgressTime(-5);
    joint->calcResidByProgress(-5);
    EXPECT_STREQ(joint->getResid(), steps[0][0]) << "before the start is the first frame";
}

TEST_F(FrameAnimation, JointAnimateNodeIgnoresBadStepsAndEmptyLists) {
    LogCapture log;
    RefPtr<JointAnimateNode> joint(JointAnimateNode::create());
    // Valid steps are 0 to 2. Both sides of the range are tried, and each refused call only logs,
    // with the getters returning 0.
    joint->addResidToArray("image/red.png", 3);
    joint->addResidToArray("image/red.png", -1);
    joint->clearResidArray(5);
    joint->setStepLoops(4, 3);
    EXPECT_EQ(joint->getStepLoops(3), 0);
    EXPECT_EQ(joint->getFrameCountByStep(-1), 0);
    for (const char* m : {"addResidToArray index out of range !", "clearResidArray index out of range !",
                          "setStepLoops index out of range !", "getStepLoops index out of range !",
                          "getFrameCountByStep index out of range !"})
        EXPECT_TRUE(log.contains(m)) << m;
    // Nothing to play: no image, never stops, getters 0.
    int calls = 0;
    joint->setListenerFunc(CallFunc::create([&calls] { ++calls; }));
    for (int i = 0; i < 10; ++i) joint->update(1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(joint->isVisible());
    EXPECT_EQ(joint->getRunningStep(), 0);
    EXPECT_EQ(joint->getRunningLoops(), 0);
    // A zero delay gives no frame length to step by, yet the first image still has to appear.
    joint->setFrameDelay(0);
    joint->addResidToArray("image/red.png", 0);
    joint->update(1);
    EXPECT_STREQ(joint->getResid(), "image/red.png");
    // The listener is dropped before the stop, so the stop has no callback to reach and the count
    // stays at 0.
    joint->resetListener();
    joint->stop();
    EXPECT_EQ(calls, 0);
}

TEST_F(FrameAnimation, ElementsBuildTheirNodes) {
    // FullName is the key for the lookups below. The frozen node leaves out UpdateRate, and
    // ResidArray2 is empty, to cover both a missing and a blank attribute.
    NodeSet* set = build(R"(<manifest>
      <AnimateNode FullName="a" UpdateRate="2" Visible="true">
        <AnimateFrameNode FrameTime="0.25" Resid="image/red.png" Visible="true"/>
        <AnimateFrameNode FrameTime="0.5" Resid="image/cell.png" Visible="true"/>
      </AnimateNode>
      <AnimateNode FullName="frozen" Visible="true"/>
      <SimpleAnimateNode FullName="s" FrameDelay="0.25" CurrentIndex="1" ProgressTime="0.125" Visible="true"
          ResidArray="{image/red.png}{image/cell.png}{image/tile.png}"/>
      <MultiAnimateNode FullName="m" AnimateState="run" Visible="true">
        <SimpleAnimateNode Name="run" FrameDelay="0.1" Visible="true" ResidArray="{image/red.png}"/>
        <SimpleAnimateNode Name="idle" FrameDelay="0.1" Visible="true" ResidArray="{image/red.png}"/>
      </MultiAnimateNode>
      <JointAnimateNode FullName="j" FrameDelay="0.2" Visible="true" ResidArray0="{image/red.png}"
          ResidArray1="{image/cell.png}{image/tile.png}" ResidArray2="" Loop0="1" Loop1="3" Loop2="1"/>
    </manifest>)");
    ASSERT_NE(set, nullptr);
    AnimateNode* a = set->getAnimateNode("a");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->getUpdateRate(), 2);
    ASSERT_EQ(a->getFrames()->count(), 2u);
    EXPECT_FLOAT_EQ(static_cast<AnimateFrameNode*>(a->getFrames()->objectAtIndex(1))->getFrameTime(), 0.5f);
    EXPECT_FLOAT_EQ(set->getAnimateNode("frozen")->getUpdateRate(), 0) << "no UpdateRate freezes it";
    // The typed getters return null for a node of another class, so a known name alone does not
    // ensure a result.
    EXPECT_EQ(set->getAnimateNode("s"), nullptr);

    SimpleAnimateNode* s = set->getSimpleAnimateNode("s");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getResidArraySize(), 3);
    EXPECT_EQ(s->getCurrentIndex(), 1);
    EXPECT_FLOAT_EQ(s->getRemainProgress(), 0.125f);
    EXPECT_FLOAT_EQ(s->getFrameDelay(), 0.25f);
    EXPECT_TRUE(s->isImageShown()) << "the document's animation shows a frame before its first step";

    MultiSimpleAnimateNode* m = set->getMultiAnimateNode("m");
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->getState(), "run");
    // The type is the element name from the document, which differs from the C++ class
    // MultiSimpleAnimateNode.
    EXPECT_EQ(set->getType("m"), std::string("MultiAnimateNode"));
    // The state is already "run" after loading, but idle stays visible too: unlike a setState call
    // that changes the state, loading does not switch the children.
    for (auto& c : *m->getChildren()) EXPECT_TRUE(static_cast<Node*>(c.get())->isVisible()) << "load hides nothing";
    EXPECT_EQ(set->getMultiAnimateNode("s"), nullptr);

    JointAnimateNode* j = set->getJointAnimateNode("j");
    ASSERT_NE(j, nullptr);
    EXPECT_FLOAT_EQ(j->getFrameDelay(), 0.2f);
    EXPECT_EQ(j->getFrameCountByStep(0), 1);
    EXPECT_EQ(j->getFrameCountByStep(1), 2);
    EXPECT_EQ(j->getFrameCountByStep(2), 0);
    EXPECT_EQ(j->getStepLoops(1), 3);
}

// A fragment shader alone is compiled once and shared through the cache
// under its file name; a vertex and fragment pair makes a program of its own.
TEST_F(FrameAnimation, ShaderFilesBuildCachedAndOwnPrograms) {
    FileUtils* files = FileUtils::getInstance();
    const std::string dir = std::string(ELF_TEST_OUTPUT_DIR) + "/animate-shaders";
    // The directory has to exist before the two shader files are written into it.
    FileUtils::createDirectory(dir);
    // The same path strings serve as file names and, for the lone fragment shader, as the cache
    // key looked up later.
    const std::string frag = dir + "/tint.fsh", vert = dir + "/plain.vsh";
    ASSERT_TRUE(files->writeStringToFile(frag, R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() { gl_FragColor = texture2D(CC_Texture0, v_texCoord).bgra * v_fragmentColor; }
)"));
    ASSERT_TRUE(files->writeStringToFile(vert, R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() { gl_Position = CC_MVPMatrix * a_position; v_fragmentColor = a_color; v_texCoord = a_texCoord; }
)"));
    RefPtr<SimpleAnimateNode> one(fourImages(0.1f));
    RefPtr<SimpleAnimateNode> two(fourImages(0.1f));
    // Kept from before any change, to show that the custom programs really replace the one the
    // node started with.
    ShaderProgram* standard = one->getShaderProgram();
    one->setShaderVertFrag(nullptr, frag.c_str());
    two->setShaderVertFrag(nullptr, frag.c_str());
    ASSERT_NE(one->getShaderProgram(), standard);
    EXPECT_EQ(one->getShaderProgram(), two->getShaderProgram());
    EXPECT_EQ(ShaderCache::getInstance()->programForKey(frag), one->getShaderProgram());
    // At a delay of 0.1 s this moves on two images, so the program has to survive a change of
    // image.
    one->update(0.25f); // frame changes keep the program
    EXPECT_EQ(one->getShaderProgram(), two->getShaderProgram());
    two->setShaderVertFrag(vert.c_str(), frag.c_str());
    EXPECT_NE(two->getShaderProgram(), one->getShaderProgram());
    EXPECT_NE(two->getShaderProgram(), standard);
    // Two nulls put the node back on the cached standard program for position, texture and color.
    two->setShaderVertFrag(nullptr, nullptr);
    EXPECT_EQ(two->getShaderProgram(), ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
}
