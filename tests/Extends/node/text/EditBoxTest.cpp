/*
 * Tests the edit box from its labels to the ways text gets into it: setText, the edit dialog, the
 * input method, documents and scripts. In the dialog path an answer is queued first, a trigger
 * opens the dialog, and the next frame delivers the answer to the box, its delegate and its script
 * listener. The dialog is a single shared object, so the fixture resets it before and after each
 * test. Boxes come from the autorelease pool, and a test that runs frames has to hold its box in a
 * RefPtr.
 */
#include "LabelTestSupport.h"
#include "LogCapture.h"
#include "ScriptEval.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/text/ElfEditBox.h"
#include "Extends/node/text/LabelNode.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/java/DesktopJava.h"
#include "engine/java/EditTextDialog.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"
#include <lua.hpp>

using namespace engine;
using namespace elf;
using engine::java::EditTextDialog;

namespace {

// Writes down every delegate call.
struct Recorder : engine::extension::BCEditBoxDelegate {
    // One list for the four kinds of call, so that a test can compare their order as well as their
    // content.
    std::vector<std::string> calls;
    void editBoxEditingDidBegin(ElfEditBox*) override { calls.push_back("begin"); }
    void editBoxEditingDidEnd(ElfEditBox*) override { calls.push_back("end"); }
    void editBoxTextChanged(ElfEditBox*, const std::string& text) override { calls.push_back("changed " + text); }
    void editBoxReturn(ElfEditBox*) override { calls.push_back("return"); }
};

class EditBoxTest : public elf_testing::LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        // The desktop Java classes are set up before the dialog is first touched.
        java::ensureDesktopJavaClasses();
        EditTextDialog::getInstance()->reset();
        scene = ElfScene::create();
        Director::getInstance()->runWithScene(scene);
        // Run one frame so that the scene is in place before a test adds a box to it.
        step();
    }
    void TearDown() override {
        // A dialog left open, or an answer still queued, would otherwise reach into the next test.
        EditTextDialog::getInstance()->reset();
        LabelTest::TearDown();
    }
    static ElfEditBox* box(float w = 200, float h = 40) {
        ElfNode* n = ElfNode::create();
        n->setResid("red.png");
        // Only the first of the three nodes has a picture; the second is blank and the third is
        // left out, which the box accepts.
        ElfEditBox* b = ElfEditBox::create(n, ElfNode::create(), nullptr);
        b->setContentSize(Size(w, h));
        return b;
    }
    void startScripts() {
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = ScriptEngineManager::getInstance()->getScriptEngine();
        // pushObject leaves the scene on the Lua stack under its type name, and lua_setglobal
        // takes it off again and makes it the global "scene".
        lua->pushObject(scene, "ElfScene");
        lua_setglobal(lua->getLuaState(), "scene");
    }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    ElfScene* scene = nullptr;
    LuaEngine* lua = nullptr;
};

} // namespace

TEST_F(EditBoxTest, LabelsFitTheBoxInsideItsMargins) {
    // The margins come off first, then fixed amounts. In the second case the height is 40 - 4 - 6
    // = 30, so the font size is 32.7 - 12 = 20.7 and the label height 32.7 - 8 = 24.7. The width
    // is 200 - 10 - 20 - 10 = 160. The expected x is minus half the label's width: -95 and -80.
    struct Case {
        float w, h;
        int l, r, t, b;
        float fontSize, dimW, dimH, x;
    } cases[] = {
        {200, 40, 0, 0, 0, 0, 40 * 1.09f - 12, 190, 40 * 1.09f - 8, -95},
        {200, 40, 10, 20, 4, 6, 30 * 1.09f - 12, 160, 30 * 1.09f - 8, -80},
    };
    for (const Case& c : cases) {
        RefPtr<ElfEditBox> b(box(c.w, c.h));
        b->setMargin(c.l, c.r, c.t, c.b);
        // box() has sized the box already; sizing it again after setMargin lays the labels out
        // with the new margins.
        b->setContentSize(Size(c.w, c.h));
        // Fetch the label after the last sizing, since sizing replaces the labels and an earlier
        // pointer would no longer be the one in use.
        LabelNode* label = b->getInputTextNode();
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(label->getFontSize(), c.fontSize, 1e-3);
        EXPECT_NEAR(label->getDimensions().width, c.dimW, 1e-3);
        EXPECT_NEAR(label->getDimensions().height, c.dimH, 1e-3);
        EXPECT_EQ(label->getAnchorPoint(), Point(0, 0.5f));
        EXPECT_NEAR(label->getPosition().x, c.x, 1e-3) << "5 points inside the left edge";
        EXPECT_EQ(label->getParent(), b.get());
        EXPECT_FALSE(b->getImplementation()->getPlaceholderLabel()->isVisible());
    }
    // Sizing again replaces the labels rather than piling them up.
    RefPtr<ElfEditBox> b(box());
    const unsigned int children = b->getChildrenCount();
    b->setContentSize(Size(100, 30));
    EXPECT_EQ(b->getChildrenCount(), children);
}

TEST_F(EditBoxTest, PasswordsShowOneStarPerCharacterAndLongTextsAnEllipsis) {
    RefPtr<ElfEditBox> b(box());
    // Flag 0 is the password flag. The stars count characters and not bytes: the two Chinese
    // characters take six bytes in UTF-8 and show two stars.
    b->setInputFlag(0);
    struct Case { const char* text; const char* shown; } cases[] = {
        {"abc", "***"}, {"\u4e2d\u6587", "**"}, {"", ""}};
    for (const Case& c : cases) {
        b->setText(c.text);
        EXPECT_STREQ(b->getInputTextNode()->getString(), c.shown) << c.text;
        EXPECT_STREQ(b->getText(), c.text) << "the text itself is kept";
    }
    EXPECT_TRUE(b->getImplementation()->getPlaceholderLabel()->isVisible()) << "an empty text shows the placeholder";
    // Flag 4 shows plain text again. The sentence has 57 characters, so fewer than 50 bytes
    // including the dots means that it was really cut.
    b->setInputFlag(4);
    b->setText("a text far too long to fit in a box of two hundred points");
    const std::string shown = b->getInputTextNode()->getString();
    EXPECT_LT(shown.size(), 50u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // A null pointer is ignored and doesn't clear the text, which is why the long sentence is
    // still there.
    b->setText(nullptr);
    b->setPlaceHolder(nullptr);
    EXPECT_EQ(std::string(b->getText()).substr(0, 6), "a text");
}

TEST_F(EditBoxTest, ATapOpensTheDialogAndItsAnswerFillsTheBox) {
    startScripts();
    RefPtr<ElfEditBox> b(box());
    scene->addChild(b.get());
    Recorder recorder;
    b->setDelegate(&recorder);
    b->setPlaceHolder("Name");
    b->setInputMode(1);
    b->setReturnType(3);
    lua->pushObject(b.get(), "ElfEditBox");
    lua_setglobal(lua->getLuaState(), "box");
    // The listener notes the box's text at the moment of each report, so the result shows whether
    // the text was already in place by then.
    eval(R"(heard = {} box:setKeyBoardListener(function(i) heard[#heard + 1] = i .. "=" .. box:getText() end) result = "")");
    EXPECT_EQ(b->getMaxLength(), -1) << "unlimited until set";
    EditTextDialog* dialog = EditTextDialog::getInstance();
    // The answer is queued before the tap. The dialog still opens and stays open until a frame
    // runs, which leaves time to look at the request.
    dialog->pushAnswer("Ada");
    b->trigger(b.get());
    EXPECT_EQ(ElfEditBox::getEditingBox(), b.get());
    ASSERT_TRUE(dialog->isShowing());
    auto req = dialog->lastRequest();
    // The placeholder serves as the dialog's title and the box's present text as its message,
    // which is empty on this first tap.
    EXPECT_EQ(req.title, "Name");
    EXPECT_EQ(req.message, "");
    EXPECT_EQ(req.inputMode, 1);
    EXPECT_EQ(req.inputFlag, 4);
    EXPECT_EQ(req.returnType, 3);
    EXPECT_EQ(req.maxLength, -1);
    step();
    EXPECT_STREQ(b->getText(), "Ada");
    EXPECT_STREQ(b->getInputTextNode()->getString(), "Ada");
    std::vector<std::string> order = {"begin", "changed Ada", "end", "return"};
    EXPECT_EQ(recorder.calls, order);
    EXPECT_EQ(eval("result = table.concat(heard, ' ')"), "1= -2=Ada") << "-2 comes with the text in place";

    // The next dialog opens with the text and the length limit.
    b->setMaxLength(2);
    dialog->pushAnswer("Grace");
    b->trigger(b.get());
    EXPECT_EQ(dialog->lastRequest().message, "Ada");
    EXPECT_EQ(dialog->lastRequest().maxLength, 2);
    step();
    // With the limit of 2, "Grace" arrives as its first two characters.
    EXPECT_STREQ(b->getText(), "Gr");
    // The box keeps a bare pointer to the delegate, and the recorder is destroyed before the box
    // because it was declared later, so it has to be taken off first.
    b->setDelegate(nullptr);
}

TEST_F(EditBoxTest, ABoxFreedWhileItsDialogIsOpenHearsNothing) {
    {
        // The inner scope gives up the test's own reference while the dialog is still open; the
        // pool then holds the box until the frame ends.
        RefPtr<ElfEditBox> b(box());
        b->trigger(b.get());
        ASSERT_TRUE(EditTextDialog::getInstance()->isShowing());
    }
    step(); // the box went with the frame's pool
    EXPECT_EQ(ElfEditBox::getEditingBox(), nullptr);
    EditTextDialog::getInstance()->pushAnswer("late");
    step(2); // the answer reaches nobody
    SUCCEED();
}

TEST_F(EditBoxTest, KeyboardNotificationsReachTheListener) {
    startScripts();
    RefPtr<ElfEditBox> b(box());
    b->setPosition(Point(0, -100)); // screen y 60 in the 480 x 320 frame... as the scene places it
    scene->addChild(b.get());
    lua->pushObject(b.get(), "ElfEditBox");
    lua_setglobal(lua->getLuaState(), "box");
    eval(R"(heard = {} box:setKeyBoardListener(function(i) heard[#heard + 1] = i end) result = "")");
    testing_support::LogCapture log;
    // The box is 40 high and centred on its position, so its bottom edge is 20 below. For a screen
    // y of 60 that is 40, and the two keyboards below are 5 and 80 high.
    const float bottom = NodeHelper::getPositionInScreen(b.get()).y - 20;
    IMEKeyboardNotificationInfo info;
    info.duration = 0.25f;
    // The keyboard's top ends 35 under the box. The box wants 25 clear, so 10 are to spare and
    // nothing moves.
    info.end = Rect(0, 0, 480, bottom - 25 - 10); // well below the box
    IMEDispatcher::sharedDispatcher()->dispatchKeyboardWillShow(info);
    EXPECT_TRUE(log.contains("needn't to adjust view layout."));
    EXPECT_FLOAT_EQ(b->getAdjustHeight(), 0);
    info.end = Rect(0, 0, 480, bottom + 40); // over the box
    IMEDispatcher::sharedDispatcher()->dispatchKeyboardWillShow(info);
    EXPECT_NEAR(b->getAdjustHeight(), 40 + 25, 1) << "moved up by the overlap and the clearance";
    EXPECT_TRUE(log.contains("m_fAdjustHeight = "));
    IMEDispatcher::sharedDispatcher()->dispatchKeyboardDidShow(info);
    IMEDispatcher::sharedDispatcher()->dispatchKeyboardWillHide(info);
    IMEDispatcher::sharedDispatcher()->dispatchKeyboardDidHide(info);
    // Five notifications were sent but four numbers are expected, so the two will-show calls must
    // not both reach the script.
    EXPECT_EQ(eval("result = table.concat(heard, ' ')"), "1 2 -1 -2");
}

TEST_F(EditBoxTest, TypedTextAndBackspaceThroughTheInputMethod) {
    RefPtr<ElfEditBox> b(box());
    Recorder recorder;
    b->setDelegate(&recorder);
    b->insertText("ab", 2);
    // The length is given in bytes, and this one character takes three. The delete that follows
    // must remove all three, or a broken piece of UTF-8 would be left behind.
    b->insertText("\u4e2d", 3);
    EXPECT_STREQ(b->getContentText(), "ab\u4e2d");
    b->deleteBackward();
    EXPECT_STREQ(b->getContentText(), "ab");
    // The newline ends the input: what stands before it becomes the box's text and is reported
    // once. The pieces typed earlier caused no report.
    b->insertText("c\nd", 3);
    EXPECT_STREQ(b->getText(), "abc") << "up to the newline";
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"changed abc"});
    // There are more deletes than characters, so the last ones meet empty content and must leave
    // it as it is.
    for (int i = 0; i < 5; ++i) b->deleteBackward();
    EXPECT_STREQ(b->getContentText(), "");
    b->setDelegate(nullptr);
}

TEST_F(EditBoxTest, ElementBuildsTheBox) {
    XMLFactory::setConvertScaleFactor(0.5f);
    auto* b = build<ElfEditBox>(R"(<manifest><InputTextNode FullName="n" NormalResid="red.png" PressedResid="red.png"
        InvalidResid="nothing" Size="400,80" Text="Your name" MarginLeft="11" MarginRight="20" MarginTop="0" MarginBottom="0"
        MaxLength="0" EditBoxInputMode="EditBoxInputModeBogus" EditBoxInputFlag="EditBoxInputFlagPassword"
        KeyboardReturnType="KeyboardReturnTypeDone" Visible="true"/></manifest>)");
    // Put the factor back before the first ASSERT, which would leave the test at once and skip a
    // reset placed further down.
    XMLFactory::setConvertScaleFactor(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size(200, 40));
    // The element's Text attribute fills the placeholder and not the box's own text, so the
    // placeholder is what shows at the end.
    EXPECT_STREQ(b->getPlaceHolder(), "Your name");
    EXPECT_EQ(b->getMaxLength(), -1) << "MaxLength 0 leaves the unlimited default";
    auto* impl = b->getImplementation();
    EXPECT_EQ(impl->getInputMode(), 6) << "an unknown word keeps the default";
    EXPECT_EQ(impl->getInputFlag(), 0);
    EXPECT_EQ(impl->getReturnType(), 1);
    // Margins 5 and 10 after the scale (5.5 truncated): labels 185 wide.
    EXPECT_NEAR(b->getInputTextNode()->getDimensions().width, 200 - 5 - 10 - 10, 1e-3);
    EXPECT_TRUE(impl->getPlaceholderLabel()->isVisible());
    EXPECT_STREQ(impl->getPlaceholderLabel()->getString(), "Your name");
}

TEST_F(EditBoxTest, ScriptSurface) {
    startScripts();
    // The script leaves out the third node of create(). The comparison with == checks that the
    // converted object is the same box to Lua and not merely another wrapper of it.
    EXPECT_EQ(eval(R"(
        local n = ElfNode:create()
        local b = ElfEditBox:create(n, ElfNode:create())
        b:setContentSize(CCSize(100, 30))
        b:setText("hi")
        b:setPlaceHolder("p")
        b:setMaxLength(7)
        b:setMargin(1, 2, 3, 4)
        local same = NodeHelper:toInputTextNode(b) == b
        result = b:getText() .. " " .. b:getPlaceHolder() .. " " .. b:getMaxLength() .. " " .. b:getInputTextNode():getString() .. " " .. tostring(same))"),
              "hi p 7 hi true");
}
