/*
 * Checks paragraphs built from styled text pieces and a scrolling ticker, both from C++ and from
 * Lua scripts. The fixture sets up a script engine, publishes its scene to Lua as a global and can
 * build a three-piece paragraph whose middle piece records taps in a script string. The touch
 * tests run a frame first, send touches at world positions and then read that string back through
 * Lua. The ticker tests drive the scrolling by hand with update calls, or sample pixels to see
 * where drawing is cut.
 */
#include "../../touch/TouchTestSupport.h"
#include "LogCapture.h"
#include "ScriptEval.h"
#include "Extends/EventDecode/BasicButtonEventDecoder.h"
#include "Extends/node/ClipNode.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include <tinyxml.h>
#include <memory>
#include "Extends/node/text/NoticeLabelNode.h"
#include "Extends/node/text/StyleRange.h"
#include "Extends/node/text/TalkNode.h"
#include "Extends/node/render/ElfRenderTexture.h"
#include "Extends/node/text/TextNode.h"
#include "Extends/utils/ClipHelper.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"
#include <lua.hpp>

using namespace engine;
using namespace elf;
using testing_support::rgba;

namespace {

class TalkNodeTest : public elf_testing::TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        // The old engine goes first, so that the pointer fetched below belongs to the engine set
        // up here and script globals such as taps or talk do not carry over from an earlier test.
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = ScriptEngineManager::getInstance()->getScriptEngine();
        // Scripts reach the fixture's scene through this global; the script in paragraph() calls
        // scene:addChild and would fail without it.
        lua->pushObject(scene, "ElfScene");
        lua_setglobal(lua->getLuaState(), "scene");
    }
    void TearDown() override {
        // ClipHelper's state is static and outlives a test. It is cleared before the base teardown
        // so that a clip left behind by a failed test cannot cut what a later one draws.
        ClipHelper::resetScissor();
        TouchTest::TearDown();
    }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    // Three pieces, the middle one bold, 20 points and tappable: taps are
    // written into `taps` as "x,y;".
    TalkNode* paragraph() {
        // setRange(1, 2) covers piece 1 alone, because the end is exclusive. The handler rounds
        // with floor(x + 0.5), the same formula the tests apply to the expected position. talk
        // stays a script global, so the script side can still reach the paragraph after this call.
        EXPECT_EQ(eval(R"(
            taps = ""
            talk = TalkNode:create()
            talk:setDesignedWidth(400)
            talk:addText("plain words ")
            talk:addText("tap this word")
            talk:addText(" and more")
            local r = StyleRange:create()
            r:setRange(1, 2)
            r:setStyle(1)
            r:setFontSize(20)
            r:setColor(0.5, 1, 0, 1)
            r:registerScriptHandler(function(x, y) taps = taps .. math.floor(x + 0.5) .. "," .. math.floor(y + 0.5) .. ";" end)
            talk:addStyleRange(r)
            talk:pack()
            scene:addChild(talk)
            result = "ok")"),
                  "ok");
        // The paragraph was added last, so it is taken from the end of the scene's list. The
        // dynamic_cast gives null if the last child is of another type, and a scene without a
        // child list gives null too.
        Array* children = scene->getChildren();
        return children ? dynamic_cast<TalkNode*>(static_cast<Node*>(children->lastObject())) : nullptr;
    }
    // The world centre of child i.
    static Point centreOf(Node* parent, int i) {
        auto* c = static_cast<Node*>(parent->getChildren()->objectAtIndex(i));
        // Half the content size is the middle in the child's own space. The world position holds
        // only for the current layout, so callers compute it after step() and before anything
        // moves or removes the children.
        return c->convertToWorldSpace(Point(c->getContentSize().width / 2, c->getContentSize().height / 2));
    }
    // Plays a whole gesture: 0 begins, 1 moves, and 2 ends or 3 cancels. The move goes to the
    // midpoint, so a tap from x 100 to x 110 passes through 105 before it finishes at 110.
    void tap(Point from, Point to, bool cancel = false) {
        touch(0, from.x, from.y);
        touch(1, (from.x + to.x) / 2, (from.y + to.y) / 2);
        touch(cancel ? 3 : 2, to.x, to.y);
    }
    std::string taps() { return eval("result = taps"); }
    // Empties result as well, since scripts hand their answer back through it and an old answer
    // must not pass for a new one.
    void clearTaps() { eval("taps = '' result = ''"); }
    // Borrowed from ScriptEngineManager and fetched again for each test, because SetUp replaces
    // the engine.
    LuaEngine* lua = nullptr;
};

} // namespace

TEST_F(TalkNodeTest, RangesStyleTheirPiecesAndLaterOnesWin) {
    RefPtr<TalkNode> t(TalkNode::create());
    for (const char* s : {"a", "b", "c", "d"}) t->addText(s);
    RefPtr<StyleRange> wide(StyleRange::create()), narrow(StyleRange::create()), back(StyleRange::create());
    wide->setRange(0, 3);
    wide->setFontSize(30);
    narrow->setRange(1, 2);
    narrow->setStyle(2);
    // The capture starts before the bad range is made, because setRange and addStyleRange log
    // different messages and both are checked.
    testing_support::LogCapture log;
    back->setRange(3, 1);
    EXPECT_TRUE(log.contains("StyleRange's begin must be smaller than StyleRange'send!"));
    t->addStyleRange(wide.get());
    t->addStyleRange(narrow.get());
    t->addStyleRange(back.get());
    // A null range is accepted without effect: the styles expected below are the same as if it had
    // not been passed.
    t->addStyleRange(nullptr);
    EXPECT_TRUE(log.contains("StyleRange's begin must < StyleRange's end!"));
    EXPECT_EQ(back->beginIndex, 3) << "stored all the same";
    // The last range added that covers a piece wins. Piece 1 lies in both 0..3 and 1..2 and takes
    // the later, narrow one; pieces 0 and 2 lie in the wide one alone. Piece 3 is past the wide
    // range's exclusive end, and the reversed range 3..1 covers nothing, so it falls back to the
    // default.
    StyleRange* expected[] = {wide.get(), narrow.get(), wide.get(), StyleRange::getDefault()};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t->getStyleOfPiece(i), expected[i]) << "piece " << i;

    // A negative begin and a huge end cover only the pieces there are.
    RefPtr<StyleRange> all(StyleRange::create());
    // The end is the largest int, so code that walks or adds to the range bounds without clamping
    // them to the piece count would run away or overflow here.
    all->setRange(-5, 2147483647);
    t->addStyleRange(all.get());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t->getStyleOfPiece(i), all.get());
    t->addText("e");
    EXPECT_EQ(t->getStyleOfPiece(4), all.get()) << "a piece added later takes the ranges given";

    // getDefault returns a shared object, which is why the table above can compare it by pointer.
    // Its values are what a piece without a range is drawn with.
    StyleRange* d = StyleRange::getDefault();
    EXPECT_EQ(d->beginIndex, 0);
    EXPECT_EQ(d->endIndex, 100);
    EXPECT_FLOAT_EQ(d->fontSize, 15);
    EXPECT_EQ(d->style, 0);
    EXPECT_FLOAT_EQ(d->alpha, 1);
}

TEST_F(TalkNodeTest, PackMakesOneStyledLabelPerPiece) {
    TalkNode* t = paragraph();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->getChildrenCount(), 3u);
    // Labels are added in piece order, so the child index equals the piece index. Piece 0 has no
    // range and shows the default size of 15, while piece 1 shows the 20 set by its range.
    auto* plain = static_cast<TextNode*>(t->getChildren()->objectAtIndex(0));
    auto* bold = static_cast<TextNode*>(t->getChildren()->objectAtIndex(1));
    EXPECT_FLOAT_EQ(plain->getFontSize(), 15);
    EXPECT_FLOAT_EQ(bold->getFontSize(), 20);
    EXPECT_EQ(bold->getBlendFunc().src, 1u);
    EXPECT_EQ(bold->getBlendFunc().dst, 771u);
    // Colour parts are given as 0 to 1 and stored as bytes with the fraction cut off: 0.5 * 255 =
    // 127.5 becomes 127, not 128.
    EXPECT_EQ(bold->getColor().r, 127) << "0.5 of the colour";
    EXPECT_EQ(bold->getColor().g, 255);
    EXPECT_EQ(plain->getColor().r, 255);
    EXPECT_GT(t->getContentSize().height, 0);
    // Packing again keeps the earlier labels.
    t->pack();
    // pack() adds labels without clearing the old ones, so three pieces packed twice give 3 + 3 =
    // 6 children. A caller who wants a fresh layout has to remove the children first.
    EXPECT_EQ(t->getChildrenCount(), 6u);
}

TEST_F(TalkNodeTest, TapsRunTheHandlerOfTheirPieceOnly) {
    TalkNode* t = paragraph();
    // A frame has to pass before positions are read, so that the centres match what the touch code
    // sees.
    step();
    const Point mid = centreOf(t, 1), other = centreOf(t, 0);
    // The threshold is read from the decoder instead of written as a number, so the cases below
    // stay on its two sides if it changes.
    const float th = BasicButtonEventDecoder::getButtonThreshold();
    EXPECT_EQ(t->getChildByTouch(mid), 1);
    // A handler runs when the gesture starts and finishes on its piece and travels no further than
    // the threshold. Moving from mid - th/2 to mid + th/2 is exactly th and still counts, while
    // one unit more does not. A cancel within the threshold counts like a normal end.
    struct Case {
        const char* what;
        Point from, to;
        bool cancel;
        bool runs;
    } cases[] = {
        {"still tap", mid, mid, false, true},
        {"moved by the threshold", Point(mid.x - th / 2, mid.y), Point(mid.x + th / 2, mid.y), false, true},
        {"moved past the threshold", Point(mid.x - th / 2, mid.y), Point(mid.x + th / 2 + 1, mid.y), false, false},
        {"cancel within the threshold", mid, Point(mid.x + 2, mid.y), true, true},
        {"ends on another piece", mid, other, false, false},
        {"starts on a piece without handler", other, other, false, false},
    };
    for (const Case& c : cases) {
        clearTaps();
        tap(c.from, c.to, c.cancel);
        // The handler receives the point where the gesture finished, not where it began, so the
        // expected text is built from c.to. A case that must not run expects the empty string left
        // by clearTaps().
        const std::string expected =
            c.runs ? std::to_string(int(std::floor(c.to.x + 0.5f))) + "," + std::to_string(int(std::floor(c.to.y + 0.5f))) + ";" : "";
        EXPECT_EQ(taps(), expected) << c.what;
    }
    // Edges: strictly inside the node, else -1; inside but between pieces -2.
    const Point origin = t->convertToWorldSpace(Point(0, 0));
    // A point exactly on the left edge is outside, hence -1. One unit inside the right edge lies
    // within the node, but at this height no piece reaches that far, hence -2.
    EXPECT_EQ(t->getChildByTouch(Point(origin.x, mid.y)), -1);
    EXPECT_EQ(t->getChildByTouch(Point(origin.x + t->getContentSize().width - 1, mid.y)), -2);
    t->setTouchEnable(false);
    clearTaps();
    tap(mid, mid);
    EXPECT_EQ(taps(), "");
}

TEST_F(TalkNodeTest, SavedBoxesKeepAnsweringTaps) {
    TalkNode* t = paragraph();
    step();
    const Point mid = centreOf(t, 1);
    const Size size = t->getContentSize();
    // The labels are replaced by remembered boxes, which getChildByTouch then searches with the
    // same piece indices. The centre and the size are taken beforehand, because afterwards there
    // are no children left to measure.
    t->saveChildrenAsBox();
    step(2); // a visit after the children went must not re-lay the node to nothing
    EXPECT_EQ(t->getChildrenCount(), 0u);
    EXPECT_EQ(t->getContentSize(), size);
    EXPECT_TRUE(t->hasSavedBoxes());
    EXPECT_EQ(t->getChildByTouch(mid), 1);
    clearTaps();
    tap(mid, mid);
    EXPECT_NE(taps(), "");
}

TEST_F(TalkNodeTest, AHandlerThatRemovesItsParagraph) {
    TalkNode* t = paragraph();
    step();
    const Point mid = centreOf(t, 1);
    // Drops the script's global name for the paragraph, so that this variable no longer keeps it
    // alive once the handler takes it out of the scene.
    eval("talk = nil local r = StyleRange:create() result = ''");
    ASSERT_EQ(eval(R"(
        local node = scene:getChildren():objectAtIndex(0)
        result = tolua.type(node))"),
              "TalkNode");
    // The only handler removes the paragraph (and so its ranges) while it runs.
    eval(R"(
        local node = tolua.cast(scene:getChildren():objectAtIndex(0), "TalkNode")
        local r = StyleRange:create()
        r:setRange(0, 3)
        r:registerScriptHandler(function() taps = "gone" node:removeFromParentAndCleanup(true) end)
        node:addStyleRange(r)
        result = "")");
    tap(mid, mid);
    EXPECT_EQ(taps(), "gone");
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Runs one more frame after the removal, so that anything still pointing at the removed
    // paragraph would show up here. The pointer t is not used after the tap, as the node may
    // already be gone.
    step();
}

TEST_F(TalkNodeTest, TickerEntersScrollsKeepsItsGapAndLeaves) {
    RefPtr<NoticeLabelNode> ticker(NoticeLabelNode::create());
    ticker->setContentSize(Size(200, 20));
    EXPECT_FLOAT_EQ(ticker->getNoticeLabelVelocity(), 30);
    EXPECT_EQ(ticker->getMaxChildCapacity(), 100);
    // Makes a bare node of a given width; the ticker takes a child's width into account when it
    // places it.
    auto item = [](float w) {
        ElfNode* n = ElfNode::create();
        n->setContentSize(Size(w, 10));
        return n;
    };
    ElfNode* first = item(100);
    ElfNode* second = item(50);
    ticker->addChild(first);
    ticker->addChild(second, 0);
    // Positions are measured between centres: half the ticker plus half the child is 200 / 2 + 100
    // / 2 = 150.
    EXPECT_FLOAT_EQ(first->getPosition().x, 150) << "just beyond the right edge";
    ticker->update(1);
    EXPECT_FLOAT_EQ(first->getPosition().x, 120);
    // From the centre of the first child: its half width 50, the second's half width 25, then the
    // gap of 200, which gives 395.
    EXPECT_FLOAT_EQ(second->getPosition().x, 120 + 50 + 25 + 200) << "one ticker width of gap";
    ticker->update(9);
    // 120 - 9 * 30 = -150. The child's right edge is then at -150 + 50 = -100, exactly the
    // ticker's left edge, so it is not yet removed.
    EXPECT_FLOAT_EQ(first->getPosition().x, -150);
    EXPECT_EQ(ticker->getChildrenCount(), 2u) << "-150 is still touching the edge";
    // Another 3 units bring the first child to -153, fully outside, and the ticker drops it. The
    // pointer first must not be read from here on.
    ticker->update(0.1f);
    EXPECT_EQ(ticker->getChildrenCount(), 1u);
    EXPECT_EQ(ticker->getChildren()->objectAtIndex(0), second);
    // The leaving child still serves as the anchor in this pass: -153 + 50 + 25 + 200 = 122. The
    // next full second then moves the second child to 122 - 30 = 92.
    EXPECT_NEAR(second->getPosition().x, -153 + 50 + 25 + 200, 1e-3) << "placed behind the leaving one in that pass";
    ticker->update(1);
    EXPECT_NEAR(second->getPosition().x, 92, 1e-3) << "then it leads from where it was";

    // Capacity in every add-child form; a full ticker refuses silently.
    RefPtr<NoticeLabelNode> small(NoticeLabelNode::create());
    small->setMaxChildCapacity(2);
    // The first two adds fill the capacity of 2, and the third overload and the plain one are then
    // refused. The null child changes nothing either.
    small->addChild(item(10));
    small->addChild(item(10), 1);
    small->addChild(item(10), 1, 7);
    small->addChild(item(10));
    small->addChild(nullptr);
    EXPECT_EQ(small->getChildrenCount(), 2u);
}

TEST_F(TalkNodeTest, TickerClipsToItselfAndLeavesAnEnclosingClipInForce) {
    useFrame(64, 64);
    ElfScene* s = ElfScene::create();
    // Dividing the wanted size by the picture's own size gives the scale, so the bar comes out w
    // by h whatever the size of the picture.
    auto solid = [](float w, float h) {
        ElfNode* n = ElfNode::create();
        n->setResid("red.png");
        n->setScaleX(w / n->getWidth());
        n->setScaleY(h / n->getHeight());
        return n;
    };
    ClipNode* clip = ClipNode::create();
    clip->setContentSize(Size(40, 40)); // window 12..52
    NoticeLabelNode* ticker = NoticeLabelNode::create();
    ticker->setContentSize(Size(10, 10)); // window 27..37
    ticker->setScale(2);                  // 22..42 with the scale
    // With no speed the content stays put between frames, so the sampled pixels do not depend on
    // timing.
    ticker->setNoticeLabelVelocity(0);
    ElfNode* wide = solid(60, 4);
    ticker->addChild(wide);
    // Has to follow addChild, which places a new child beyond the right edge; a position set
    // earlier would be overwritten.
    wide->setPosition(Point(0, 0));
    clip->addChild(ticker);
    ElfNode* after = solid(64, 2); // drawn after the ticker, inside the clip
    after->setPosition(Point(0, 15));
    clip->addChild(after);
    s->addChild(clip);
    Director::getInstance()->runWithScene(s);
    step();
    EXPECT_EQ(pixelAt(32, 32), rgba(255, 0, 0));
    // Column 24 lies inside the scaled window 22..42 but outside the unscaled 27..37, so it is red
    // only if the clip follows the ticker's scale.
    EXPECT_EQ(pixelAt(24, 32), rgba(255, 0, 0));
    EXPECT_EQ(pixelAt(19, 32), rgba(0, 0, 0)) << "cut at the ticker's scaled edge";
    EXPECT_EQ(pixelAt(45, 32), rgba(0, 0, 0));
    // y 15 above the centre is window row 32 - 15 - ... : sample the sibling row
    EXPECT_EQ(pixelAt(32, 17), rgba(255, 0, 0));
    EXPECT_EQ(pixelAt(5, 17), rgba(0, 0, 0)) << "the enclosing clip still cuts what follows";
    // No clip is left on the stack after the frame and the scissor test is off, so the ticker's
    // clip and the enclosing one were both undone.
    EXPECT_EQ(ClipHelper::getTop(), -1);
    EXPECT_FALSE(gl::isScissorEnabled());
}

TEST_F(TalkNodeTest, TickerElementReadsWithoutDefaults) {
    // The factor applies to the speed, 15 * 2 = 30, but not to the capacity, which stays 3. It is
    // static, so it is set back to 1 before the first assertion that could end the test early.
    XMLFactory::setConvertScaleFactor(2);
    std::string xml = R"(<manifest>
        <NoticeLabelNode FullName="a" NoticeLabelVelocity="15" MaxChildCapacity="3" Size="100,20"/>
        <NoticeLabelNode FullName="b"/>
    </manifest>)";
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "ticker.xml"));
    ASSERT_TRUE(doc);
    NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
    XMLFactory::setConvertScaleFactor(1);
    ASSERT_NE(set, nullptr);
    // Holds a reference to the root object while the raw pointers found by name are in use.
    RefPtr<Ref> keep(set->getRootObject());
    NoticeLabelNode* a = set->getNoticeLabelNode("a");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->getNoticeLabelVelocity(), 30);
    EXPECT_EQ(a->getMaxChildCapacity(), 3);
    NoticeLabelNode* b = set->getNoticeLabelNode("b");
    ASSERT_NE(b, nullptr);
    // Missing attributes read as 0 and replace the 30 and 100 that create() gives. With a capacity
    // of 0 the ticker refuses its first child.
    EXPECT_FLOAT_EQ(b->getNoticeLabelVelocity(), 0);
    EXPECT_EQ(b->getMaxChildCapacity(), 0);
    b->addChild(ElfNode::create());
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(TalkNodeTest, ScriptSurface) {
    // Values not set by the script show the defaults: size 15, style 0 and touch enabled. If a
    // hook is missing, the assert stops the script before result is assigned, so the comparison
    // fails.
    EXPECT_EQ(eval(R"(
        local r = StyleRange:create()
        r:setRange(2, 5)
        r:setColor(0.1, 0.2, 0.3, 0.4)
        local n = NoticeLabelNode:create()
        n:setNoticeLabelVelocity(12)
        n:setMaxChildCapacity(4)
        local t = TalkNode:create()
        t:setPriorityLevel(-3)
        for _, hook in ipairs({"onEnter", "onExit", "update", "visit"}) do assert(type(n[hook]) == "function", hook) end
        result = r.beginIndex .. " " .. r.endIndex .. " " .. r.fontSize .. " " .. r.style .. " " .. n:getNoticeLabelVelocity() ..
                 " " .. n:getMaxChildCapacity() .. " " .. t:getPriorityLevel() .. " " .. tostring(t:getTouchEnable()))"),
              "2 5 15 0 12 4 -3 true");
}

TEST_F(TalkNodeTest, CompressedParagraphShowsItsPictureAndKeepsItsTaps) {
    TalkNode* t = paragraph();
    t->setPosition(Point(-40, 30));
    step();
    const Point mid = centreOf(t, 1), other = centreOf(t, 0);
    const Size size = t->getContentSize();
    // Where the tappable word is drawn now.
    const int px = int(mid.x), py = 320 - int(mid.y);
    uint32_t before = pixelAt(px, py);
    int lit = 0;
    // Counts, over 61 columns around the centre, the pixels whose top byte exceeds 60. One pixel
    // alone could fall in a gap between strokes.
    for (int dx = -30; dx <= 30; ++dx) lit += (pixelAt(px + dx, py) >> 24) > 60 ? 1 : 0;
    ASSERT_GT(lit, 0) << "the word draws before compression";
    (void)before;

    // compress() moves the paragraph out of the scene and under the texture, which takes over its
    // position. The RefPtr keeps the texture alive until it is added to the scene.
    RefPtr<ElfRenderTexture> texture(t->compress());
    ASSERT_TRUE(texture);
    EXPECT_EQ(t->getParent(), texture.get()) << "taken from its parent first";
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(t->getChildrenCount(), 0u);
    EXPECT_EQ(texture->getPosition(), Point(-40, 30));
    EXPECT_EQ(texture->getRefreshCount(), 1u);
    scene->addChild(texture.get());
    step(2);
    EXPECT_EQ(t->getContentSize(), size);
    EXPECT_EQ(texture->getRefreshCount(), 1u) << "drawn once, not every frame";
    int litAfter = 0;
    for (int dx = -30; dx <= 30; ++dx) litAfter += (pixelAt(px + dx, py) >> 24) > 60 ? 1 : 0;
    // Half the earlier count is enough, so the picture need not match the live text pixel for
    // pixel.
    EXPECT_GT(litAfter, lit / 2) << "the picture stands where the paragraph stood";
    clearTaps();
    // The paragraph has no label children any more but is back in the scene below the texture, so
    // the tap has to be answered without them.
    tap(mid, mid);
    EXPECT_NE(taps(), "") << "a tap where the handled piece was still runs its handler";
    clearTaps();
    tap(other, other);
    EXPECT_EQ(taps(), "");
}
