/*
 * Builds engine actions from small XML texts and checks what they do to a node over time. Each
 * text is put together as a string, parsed, and converted by the XML factory into a node set whose
 * root action is run on a fresh node in small ticks; the tests then look at position, opacity,
 * colour or rotation, or at the captured log. The coordinate scale factor is global state in the
 * factory, so a test that wants scale 2 sets it before building. The last test gives similar
 * markup to the layout checker, without running anything.
 */
#include "../action/ActionTestSupport.h"
#include "LogCapture.h"
#include "Extends/action/Action3DBy.h"
#include "Extends/action/CCActionData.h"
#include "Extends/action/ElfAction.h"
#include "Extends/action/ElfInterAction.h"
#include "Extends/action/InterHelper.h"
#include "Extends/converter/ActionConverter.h"
#include "Extends/converter/LayoutChecker.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/Elf3DNode.h"
#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionMotion.h"

#include <functional>
#include <memory>
#include <tinyxml.h>

using namespace engine;
using namespace elf;
using testing_support::LogCapture;

namespace {

// The scale factor is reset both before and after a test, so neither a value left by another suite
// nor one set here leaks across. The parsed document is a member and lives until the next build()
// or the end of the test.
class ActionDocumentTest : public elf_testing::ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        XMLFactory::setConvertScaleFactor(1.0f);
    }
    void TearDown() override {
        XMLFactory::setConvertScaleFactor(1.0f);
        ActionTest::TearDown();
    }
    // Returns null when the text does not parse. Each call replaces doc and so frees the document
    // of the call before. The text comes from memory; the file name is just passed along with it.
    NodeSet* build(const std::string& xml) {
        doc.reset(XMLDocumentReader::parse(xml.data(), xml.size(), "actions.xml"));
        return doc ? XMLFactory::getInstance()->createWithElement(doc->RootElement()) : nullptr;
    }
    // The document's root action, run to `seconds` on a fresh node.
    template <class N = ElfNode>
    N* runRoot(const std::string& xml, float seconds, ElfAction** rootOut = nullptr) {
        // Returns null if the set or its root action is missing, with *rootOut then written as
        // null, so callers assert on the node before they use the root.
        NodeSet* set = build(xml);
        ElfAction* root = set ? set->getRootElfAction() : nullptr;
        if (rootOut) *rootOut = root;
        if (!root) return nullptr;
        N* n = N::create();
        scene->addChild(n);
        n->runElfAction(root);
        // Whole ticks of 0.125 s, which binary floats add up exactly. The small margin keeps the
        // count right at the end: 0.5 s gives 4 ticks, 0 gives none, and a time between steps is
        // rounded up, 0.3 s to 3 ticks.
        for (float t = 0; t < seconds - 1e-6f; t += 0.125f) tick(0.125f);
        return n;
    }
    std::unique_ptr<TiXmlDocument> doc;
};

// Writes one element, self-closed when there are no children. Nesting is done by passing the
// results of other calls, joined together, as children. Attributes are pasted in unescaped, and
// the spelling mActoinClass is the one the converter reads, so it must stay.
std::string action(const std::string& attributes, const std::string& children = "") {
    return "<CCActionData " + attributes + (children.empty() ? "/>" : ">" + children + "</CCActionData>");
}

} // namespace

TEST_F(ActionDocumentTest, SequenceOfAMoveAndAFadeAtScaleTwo) {
    XMLFactory::setConvertScaleFactor(2.0f);
    ElfAction* root = nullptr;
    const std::string xml = action(R"(mActoinClass="Sequence")", action(R"(mActoinClass="MoveBy" duration="1" x="10" y="0")") +
                                                                      action(R"(mActoinClass="FadeOut" duration="0.5")"));
    ElfNode* n = runRoot(xml, 1, &root);
    ASSERT_NE(n, nullptr);
    auto* seq = dynamic_cast<Sequence*>(root->getDelegate());
    ASSERT_NE(seq, nullptr);
    // At scale 2 the move by 10 becomes 20, while durations stay as written: 1 s + 0.5 s = 1.5 s.
    EXPECT_FLOAT_EQ(seq->getDuration(), 1.5f);
    EXPECT_FLOAT_EQ(n->getPosition().x, 20);
    // After 1 s the move has just ended and the fade has had no time, so the node is still opaque.
    // Half of the 0.5 s fade then gives 255 * 0.5 = 127.5, hence the tolerance of 1.
    EXPECT_EQ(n->getOpacity(), 255);
    tick(0.25f);
    EXPECT_NEAR(n->getOpacity(), 127, 1);
    tick(0.25f);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// One row per kind, built at scale 2 and run to its end (or a while).
TEST_F(ActionDocumentTest, EveryKindAtScaleTwo) {
    XMLFactory::setConvertScaleFactor(2.0f);
    // Shared child of the wrapping kinds: 5 units at scale 2, so a finished wrapper leaves the
    // node at x = 10.
    const std::string move = action(R"(mActoinClass="MoveBy" duration="1" x="5" y="0")");
    using Check = std::function<void(ElfNode*, Action*)>;
    struct Row {
        const char* name;
        std::string xml;
        float seconds;
        Check check;
    };
    // Returns a check for a position; x and y are captured by value because they are gone once
    // at() returns.
    auto at = [](float x, float y) {
        return [x, y](ElfNode* n, Action*) {
            EXPECT_FLOAT_EQ(n->getPosition().x, x);
            EXPECT_FLOAT_EQ(n->getPosition().y, y);
        };
    };
    // typed is a null pointer passed only for its type, from which T is taken, and it is never
    // dereferenced. The row wraps move in the named ease, checks the class built for it, and
    // expects the full 10 units after 1 s, within 1e-4.
    auto easeRow = [&](const char* kind, auto typed) {
        using T = std::remove_pointer_t<decltype(typed)>;
        return Row{kind, action(std::string("mActoinClass=\"") + kind + "\"", move), 1, [](ElfNode* n, Action* a) {
                       EXPECT_NE(dynamic_cast<T*>(a), nullptr);
                       EXPECT_NEAR(n->getPosition().x, 10, 1e-4);
                   }};
    };
    // Values are narrowed, not clamped: alpha 1.5 gives 382.5, cut to 382, of which the low 8 bits
    // leave 126; red 296 becomes 296 - 256 = 40; and the 65556 of TintBy becomes 20, added to a
    // starting 100 for 120. Repeat uses its first child only: three moves of 1 at scale 2 end at x
    // = 6, and the second child's y of 100 is not applied.
    const Row rows[] = {
        {"Blink", action(R"(mActoinClass="Blink" duration="1" times="4")"), 0.625f,
         [](ElfNode* n, Action* a) {
             // The four blinks last 0.25 s each, so 0.625 s is exactly the middle of the third,
             // where the node counts as hidden.
             EXPECT_NE(dynamic_cast<Blink*>(a), nullptr);
             EXPECT_FALSE(n->isVisible()); // mid-blink
         }},
        {"DelayTime", action(R"(mActoinClass="DelayTime" duration="0.5")"), 0.5f,
         [](ElfNode* n, Action*) { EXPECT_EQ(n->numberOfRunningActions(), 0u); }},
        {"FadeIn", action(R"(mActoinClass="FadeIn" duration="0.5")"), 0.5f,
         [](ElfNode* n, Action*) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", action(R"(mActoinClass="FadeOut" duration="0.5")"), 0.5f,
         [](ElfNode* n, Action*) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeTo", action(R"(mActoinClass="FadeTo" duration="0.5" alpha="0.5")"), 0.5f,
         [](ElfNode* n, Action*) { EXPECT_EQ(n->getOpacity(), 127); }},
        {"FadeTo low bits", action(R"(mActoinClass="FadeTo" duration="0" alpha="1.5")"), 0.125f,
         [](ElfNode* n, Action*) { EXPECT_EQ(n->getOpacity(), 382 & 0xFF); }},
        {"JumpBy", action(R"(mActoinClass="JumpBy" duration="1" x="10" y="0" height="20" jumps="2")"), 1, at(20, 0)},
        {"JumpTo", action(R"(mActoinClass="JumpTo" duration="1" x="10" y="5" height="20" jumps="1")"), 1, at(20, 10)},
        {"MoveBy", action(R"(mActoinClass="MoveBy" duration="0.5" x="3" y="4")"), 0.5f, at(6, 8)},
        {"MoveTo", action(R"(mActoinClass="MoveTo" duration="0.5" x="-3" y="1")"), 0.5f, at(-6, 2)},
        {"Repeat", action(R"(mActoinClass="Repeat" times="3")",
                          action(R"(mActoinClass="MoveBy" duration="0.25" x="1" y="0")") +
                              action(R"(mActoinClass="MoveBy" duration="0.25" x="0" y="100")")),
         1, at(6, 0)},
        {"ReverseTime", action(R"(mActoinClass="ReverseTime")", move), 0.5f,
         [](ElfNode*, Action* a) { EXPECT_NE(dynamic_cast<ReverseTime*>(a), nullptr); }},
        {"RotateBy", action(R"(mActoinClass="RotateBy" duration="0.5" angle="30")"), 0.5f,
         [](ElfNode* n, Action*) { EXPECT_FLOAT_EQ(n->getRotation(), 30); }},
        {"RotateTo", action(R"(mActoinClass="RotateTo" duration="0.5" angle="45")"), 0.5f,
         [](ElfNode* n, Action*) { EXPECT_FLOAT_EQ(n->getRotation(), 45); }},
        {"ScaleBy", action(R"(mActoinClass="ScaleBy" duration="0.5" x="2" y="3")"), 0.5f,
         [](ElfNode* n, Action*) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 2);
             EXPECT_FLOAT_EQ(n->getScaleY(), 3);
         }},
        {"ScaleTo", action(R"(mActoinClass="ScaleTo" duration="0.5" x="0.5" y="0.25")"), 0.5f,
         [](ElfNode* n, Action*) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 0.5f);
             EXPECT_FLOAT_EQ(n->getScaleY(), 0.25f);
         }},
        {"Spawn", action(R"(mActoinClass="Spawn")", move + action(R"(mActoinClass="RotateBy" duration="0.5" angle="90")")),
         1,
         [](ElfNode* n, Action*) {
             // Both children start together: the rotation ends at 0.5 s and holds while the move
             // runs on to 1 s.
             EXPECT_FLOAT_EQ(n->getPosition().x, 10);
             EXPECT_FLOAT_EQ(n->getRotation(), 90);
         }},
        {"TintBy", action(R"(mActoinClass="TintBy" duration="0.5" red="65556" green="-30" blue="0")"), 0.5f,
         [](ElfNode* n, Action*) { EXPECT_EQ(n->getColor(), Color3B(120, 70, 100)); }},
        {"TintTo", action(R"(mActoinClass="TintTo" duration="0.5" red="296" green="7" blue="300")"), 0.5f,
         [](ElfNode* n, Action*) { EXPECT_EQ(n->getColor(), Color3B(40, 7, 44)); }},
        {"RepeatForever", action(R"(mActoinClass="RepeatForever")", action(R"(mActoinClass="RotateBy" duration="1" angle="90")")),
         1.5f,
         [](ElfNode* n, Action*) {
             // 90 degrees a second for 1.5 s: the second round adds 45 to the 90 of the first, and
             // the action is still listed as running.
             EXPECT_FLOAT_EQ(n->getRotation(), 135);
             EXPECT_EQ(n->numberOfRunningActions(), 1u);
         }},
        {"Speed", action(R"(mActoinClass="Speed" speed="2")", move), 0.5f, at(10, 0)},
        easeRow("EaseBackIn", static_cast<EaseBackIn*>(nullptr)),
        easeRow("EaseBackInOut", static_cast<EaseBackInOut*>(nullptr)),
        easeRow("EaseBackOut", static_cast<EaseBackOut*>(nullptr)),
        easeRow("EaseBounce", static_cast<EaseBounce*>(nullptr)),
        easeRow("EaseBounceIn", static_cast<EaseBounceIn*>(nullptr)),
        easeRow("EaseBounceInOut", static_cast<EaseBounceInOut*>(nullptr)),
        easeRow("EaseBounceOut", static_cast<EaseBounceOut*>(nullptr)),
        {"EaseElasticIn", action(R"(mActoinClass="EaseElasticIn" period="0.4")", move), 1,
         [](ElfNode*, Action* a) { EXPECT_FLOAT_EQ(static_cast<EaseElastic*>(a)->getPeriod(), 0.4f); }},
        {"EaseElasticInOut", action(R"(mActoinClass="EaseElasticInOut" period="0.6")", move), 1,
         [](ElfNode*, Action* a) { EXPECT_FLOAT_EQ(static_cast<EaseElastic*>(a)->getPeriod(), 0.6f); }},
        {"EaseElasticOut without a period", action(R"(mActoinClass="EaseElasticOut")", move), 0.5f,
         [](ElfNode* n, Action* a) {
             EXPECT_FLOAT_EQ(static_cast<EaseElastic*>(a)->getPeriod(), 0.3f); // not 0: no division by zero
             EXPECT_TRUE(std::isfinite(n->getPosition().x));
         }},
        easeRow("EaseExponentialIn", static_cast<EaseExponentialIn*>(nullptr)),
        easeRow("EaseExponentialInOut", static_cast<EaseExponentialInOut*>(nullptr)),
        easeRow("EaseExponentialOut", static_cast<EaseExponentialOut*>(nullptr)),
        {"EaseIn", action(R"(mActoinClass="EaseIn" rate="3")", move), 1,
         [](ElfNode*, Action* a) { EXPECT_FLOAT_EQ(static_cast<EaseRateAction*>(a)->getRate(), 3); }},
        {"EaseInOut", action(R"(mActoinClass="EaseInOut" rate="2")", move), 1, at(10, 0)},
        {"EaseOut", action(R"(mActoinClass="EaseOut" rate="4")", move), 1, at(10, 0)},
        easeRow("EaseSineIn", static_cast<EaseSineIn*>(nullptr)),
        easeRow("EaseSineInOut", static_cast<EaseSineInOut*>(nullptr)),
        easeRow("EaseSineOut", static_cast<EaseSineOut*>(nullptr)),
        {"Hide", action(R"(mActoinClass="Hide")"), 0.125f, [](ElfNode* n, Action*) { EXPECT_FALSE(n->isVisible()); }},
        {"Place", action(R"(mActoinClass="Place" x="7" y="8")"), 0.125f, at(14, 16)},
        {"Show", action(R"(mActoinClass="Show")"), 0.125f, [](ElfNode* n, Action*) { EXPECT_TRUE(n->isVisible()); }},
        {"ToggleVisibility", action(R"(mActoinClass="ToggleVisibility")"), 0.125f,
         [](ElfNode* n, Action*) { EXPECT_FALSE(n->isVisible()); }},
        {"ElfInterAction", action(R"(mActoinClass="ElfInterAction" interpolator="Overshoot")", move), 0.5f,
         [](ElfNode* n, Action* a) {
             // The cast is unchecked and relies on the kind named in the row. The interpolator is
             // compared by address, so the action must hold the shared InterHelper object.
             EXPECT_EQ(static_cast<ElfInterAction*>(a)->getInterpolator(), &InterHelper::Overshoot);
             EXPECT_FLOAT_EQ(n->getPosition().x, 10 * InterHelper::Overshoot.getInterpolation(0.5f));
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ElfAction* root = nullptr;
        // Not runRoot(), because the node has to be prepared before the action starts on it.
        NodeSet* set = build(r.xml);
        root = set ? set->getRootElfAction() : nullptr;
        ASSERT_NE(root, nullptr);
        ElfNode* n = ElfNode::create();
        scene->addChild(n);
        // A new node is already opaque and visible, so without these start values FadeIn and Show
        // would pass even if they did nothing.
        if (std::string(r.name) == "FadeIn") n->setOpacity(0);
        if (std::string(r.name) == "Show") n->setVisible(false);
        n->setColor(Color3B(100, 100, 100));
        n->runElfAction(root);
        for (float t = 0; t < r.seconds - 1e-6f; t += 0.125f) tick(0.125f);
        r.check(n, root->getDelegate());
        // The nodes stay in the scene, so an endless action would otherwise go on being ticked
        // during the rows that follow.
        n->stopAllActions();
    }
}

TEST_F(ActionDocumentTest, ThreeDimensionalKindsScaleOnlyThePosition) {
    XMLFactory::setConvertScaleFactor(2.0f);
    Elf3DNode* n = runRoot<Elf3DNode>(
        action(R"(mActoinClass="Action3DBy" duration="1" position="1, 2, 3" rotate="10,20,30" scale="1,1,1")"), 1);
    ASSERT_NE(n, nullptr);
    // Only the position is doubled: 1,2,3 becomes 2,4 and a z of 6, while the angles stay 10, 20
    // and 30, the third read as the ordinary rotation. Scale is added to the node's own: 1 + 1 =
    // 2.
    EXPECT_EQ(n->getPosition(), Point(2, 4));
    EXPECT_FLOAT_EQ(n->getVertexZ(), 6);
    EXPECT_FLOAT_EQ(n->getRotateX(), 10);
    EXPECT_FLOAT_EQ(n->getRotateY(), 20);
    EXPECT_FLOAT_EQ(n->getRotation(), 30);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2);
    EXPECT_FLOAT_EQ(n->getScaleZ(), 2);
    Elf3DNode* m = runRoot<Elf3DNode>(
        action(R"(mActoinClass="Action3DTo" duration="0.5" position="5,5,5" rotate="0,90,0" scale="1,1,1")"), 0.5f);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getPosition(), Point(10, 10));
    EXPECT_FLOAT_EQ(m->getVertexZ(), 10);
    EXPECT_FLOAT_EQ(m->getRotateY(), 90);
}

TEST_F(ActionDocumentTest, CompositesWithoutChildActionsBuildNothing) {
    // Four ways to end up with nothing to wrap: no child, a child of unknown kind, a child that is
    // no action, and a child without a duration to ease. The last has its own message because a
    // child action was found.
    struct Case {
        const char* what;
        std::string xml;
        const char* logged;
    } cases[] = {
        {"repeat without children", action(R"(mActoinClass="Repeat" times="2")"), "Repeat must have more than 0 child-actions!"},
        {"sequence of an unknown kind", action(R"(mActoinClass="Sequence")", action(R"(mActoinClass="Wobble")")),
         "Sequence must have more than 0 child-actions!"},
        {"ease over a node element", action(R"(mActoinClass="EaseSineIn")", "<ElfNode/>"),
         "EaseSineIn must have more than 0 child-actions!"},
        {"ease over an instant", action(R"(mActoinClass="EaseSineIn")", action(R"(mActoinClass="Show")")),
         "EaseSineIn: its first child action is not a timed action"},
    };
    for (const Case& c : cases) {
        // A capture per case, so a message from an earlier row cannot satisfy a later one.
        LogCapture log;
        NodeSet* set = build(c.xml);
        ASSERT_NE(set, nullptr) << c.what;
        EXPECT_EQ(set->getRootObject(), nullptr) << c.what; // no wrapper around nothing
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
    }
    LogCapture quiet;
    NodeSet* set = build(action(R"(mActoinClass="moveBy" duration="1")"));
    EXPECT_EQ(set->getRootObject(), nullptr);
    // front() runs only when the check fails, that is when there is a line to show; googletest
    // does not evaluate the streamed message on success.
    EXPECT_TRUE(quiet.lines.empty()) << quiet.lines.front(); // an unknown kind is silent
}

TEST_F(ActionDocumentTest, NamedRootActionsAreFiledOnlyForExactlyTrue) {
    // Four actions under one node, each but the first breaking one condition: IsRoot in the wrong
    // case, an empty name, and no IsRoot at all.
    NodeSet* set = build("<ElfNode>" + action(R"(mActoinClass="MoveBy" duration="1" x="1" IsRoot="true" name="slide")") +
                         action(R"(mActoinClass="MoveBy" duration="1" IsRoot="True" name="capital")") +
                         action(R"(mActoinClass="MoveBy" duration="1" IsRoot="true" name="")") +
                         action(R"(mActoinClass="MoveBy" duration="1" name="plain")") + "</ElfNode>");
    ASSERT_NE(set, nullptr);
    ElfAction* slide = set->getElfAction("slide");
    ASSERT_NE(slide, nullptr);
    EXPECT_NE(dynamic_cast<MoveBy*>(slide->getDelegate()), nullptr);
    EXPECT_EQ(set->getObject("capital"), nullptr);
    EXPECT_EQ(set->getObject(""), nullptr);
    EXPECT_EQ(set->getObject("plain"), nullptr);
    // One key in all shows that the rejected actions were not filed under some other name either.
    EXPECT_EQ(set->getKeys()->count(), 1u);
    // The filed action runs and reports like any other.
    int calls = 0;
    slide->setListenerFunc(CallFunc::create([&] { ++calls; }));
    ElfNode* n = node(1, 1);
    n->runElfAction(slide);
    // Two ticks of 0.5 s finish the 1 s move, and the listener set before the run must be called
    // once.
    tick(0.5f, 2);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(n->getPosition().x, 1);
}

TEST_F(ActionDocumentTest, InterpolatedMovesFollowTheirCurve) {
    for (const char* attr : {R"(interpolator="Bounce")", "", R"(interpolator="bounce")"}) {
        ElfAction* root = nullptr;
        std::string xml = action(std::string(R"(mActoinClass="ElfInterAction" )") + attr,
                                 action(R"(mActoinClass="MoveTo" duration="1" x="100" y="0")"));
        ElfNode* n = runRoot(xml, 0.5f, &root);
        ASSERT_NE(n, nullptr) << attr;
        // Picks the expected curve. find() is case-sensitive, so "bounce" counts as unknown and,
        // like a missing attribute, falls back to Linear. The cast gives both branches of the
        // conditional one pointer type.
        const Interpolator* curve = *attr && std::string(attr).find("Bounce") != std::string::npos
                                        ? static_cast<const Interpolator*>(&InterHelper::Bounce)
                                        : &InterHelper::Linear;
        EXPECT_NEAR(n->getPosition().x, 100 * curve->getInterpolation(0.5f), 1e-3) << attr;
    }
}

TEST_F(ActionDocumentTest, BadNumbersAndCountsReadAsZero) {
    // Opened once for all rows, since the messages are checked after the loop.
    LogCapture log;
    // The values abc, zz, nan and inf all read as 0. A duration of 0 makes the move complete in
    // its first tick, so x = 4 after 0.125 s. Negative counts become 0 but do not cancel the rest:
    // JumpBy with jumps -2 still travels its 3 units.
    struct Case {
        std::string xml;
        float seconds;
        std::function<void(ElfNode*)> check;
    } cases[] = {
        // Not a number, NaN: no duration, so the move is at once.
        {action(R"(mActoinClass="MoveBy" duration="abc" x="4" y="zz")"), 0.125f,
         [](ElfNode* n) { EXPECT_EQ(n->getPosition(), Point(4, 0)); }},
        {action(R"(mActoinClass="MoveBy" duration="nan" x="4" y="inf")"), 0.125f,
         [](ElfNode* n) { EXPECT_EQ(n->getPosition(), Point(4, 0)); }},
        {action(R"(mActoinClass="Repeat" times="-1")", action(R"(mActoinClass="MoveBy" duration="0.25" x="1")")), 0.5f,
         [](ElfNode* n) {
             EXPECT_EQ(n->getPosition(), Point(0, 0));
             EXPECT_EQ(n->numberOfRunningActions(), 0u);
         }},
        {action(R"(mActoinClass="JumpBy" duration="0.25" x="3" height="10" jumps="-2")"), 0.25f,
         [](ElfNode* n) { EXPECT_EQ(n->getPosition(), Point(3, 0)); }},
        {action(R"(mActoinClass="Blink" duration="0.25" times="-5")"), 0.25f,
         [](ElfNode* n) { EXPECT_TRUE(n->isVisible()); }},
        {action(R"(mActoinClass="Action3DBy" duration="0.25" position="1;2;3")"), 0.25f,
         [](ElfNode* n) { EXPECT_EQ(n->getPosition(), Point(0, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        ElfNode* n = runRoot(c.xml, c.seconds);
        ASSERT_NE(n, nullptr);
        c.check(n);
    }
    EXPECT_TRUE(log.contains("Repeat: times -1 is negative; 0 is used"));
    EXPECT_TRUE(log.contains("JumpBy: jumps -2 is negative; 0 is used"));
    EXPECT_TRUE(log.contains("Blink: times -5 is negative; 0 is used"));
    EXPECT_TRUE(log.contains("position \"1;2;3\" is not x,y,z"));
}

TEST_F(ActionDocumentTest, DeeplyNestedDocumentsAreCutWithoutCrashing) {
    std::string xml;
    for (int i = 0; i < 300; ++i) xml += R"(<CCActionData mActoinClass="Sequence">)";
    xml += action(R"(mActoinClass="DelayTime" duration="1")");
    for (int i = 0; i < 300; ++i) xml += "</CCActionData>";
    LogCapture log;
    doc.reset(XMLDocumentReader::parse(xml.data(), xml.size(), "deep.xml"));
    // Either outcome of the parse is accepted, a document or none; the test asks only that
    // something was logged and that the calls return.
    if (doc) XMLFactory::getInstance()->createWithElement(doc->RootElement());
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(ActionDocumentTest, TheCheckerKnowsKindsAndCurves) {
    LayoutChecker checker;
    checker.checkText("a.xml", "<CCActionData mActoinClass=\"Sequence\">\n"
                               "  <CCActionData mActoinClass=\"MoveBy\" duration=\"1\" x=\"2\"/>\n"
                               "  <CCActionData mActoinClass=\"Wiggle\"/>\n"
                               "  <CCActionData mActoinClass=\"ElfInterAction\" interpolator=\"Bouncy\">\n"
                               "    <CCActionData mActoinClass=\"Action3DBy\" position=\"1,2,3\" IsRoot=\"True\"/>\n"
                               "  </CCActionData>\n"
                               "</CCActionData>\n");
    const std::string report = checker.report();
    EXPECT_NE(report.find("a.xml:3: error: unknown word \"Wiggle\" for mActoinClass"), std::string::npos) << report;
    EXPECT_NE(report.find("a.xml:4: error: unknown word \"Bouncy\" for interpolator"), std::string::npos) << report;
    EXPECT_NE(report.find("IsRoot"), std::string::npos) << report;
    // Wiggle, Bouncy and the miscased IsRoot value; the known kinds around them add no errors.
    EXPECT_EQ(checker.errorCount(), 3) << report;
    EXPECT_TRUE(ActionConverter::isKind("EaseBounceInOut"));
    EXPECT_FALSE(ActionConverter::isKind("easeBounceInOut"));
}
