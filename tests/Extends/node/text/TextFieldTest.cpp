/*
 * Checks the text input fields by playing the keyboard: text goes through the shared input
 * dispatcher to whichever field is attached, and the tests compare what the field stores with what
 * it displays. The two differ for placeholders and passwords. Opening a field attaches it; Enter,
 * a tap outside, closing it or leaving the scene detaches it.
 */
#include "../../touch/TouchTestSupport.h"
#include "LogCapture.h"
#include "ScriptEval.h"
#include "Extends/node/text/InputTextNode.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"

using namespace engine;
using namespace elf;

namespace {

class TextFieldTest : public elf_testing::TouchTest {
protected:
    InputTextNode* field(int limit, const char* placeholder = "type here") {
        // The scene owns the field after addChild, so the returned pointer is good only until the
        // field is removed.
        InputTextNode* f = InputTextNode::create(placeholder, "", 20, limit);
        f->setPosition(Point(0, 0));
        scene->addChild(f);
        return f;
    }
    static IMEDispatcher* ime() { return IMEDispatcher::sharedDispatcher(); }
    // The text the label shows.
    static std::string shown(InputTextNode* f) { return f->TextNode::getString(); }
};

} // namespace

TEST_F(TextFieldTest, LimitRefusesWholeAndEnterClosesTheKeyboard) {
    InputTextNode* f = field(5);
    EXPECT_EQ(shown(f), "type here");
    f->openIME();
    EXPECT_EQ(ime()->getAttachedDelegate(), f);
    EXPECT_EQ(shown(f), "") << "no placeholder while typing";
    // The limit of 5 counts bytes. abc brings the text to 3, def would make 6 and is dropped
    // entirely instead of being cut to fit, and the newline then makes 4.
    ime()->dispatchInsertText("abc", 3);
    ime()->dispatchInsertText("def", 3);
    EXPECT_STREQ(f->getString(), "abc") << "6 bytes would pass the limit: refused whole";
    ime()->dispatchInsertText("\n", 1);
    EXPECT_STREQ(f->getString(), "abc\n") << "the newline fits the limit and is kept";
    EXPECT_FALSE(f->isEditing());
    EXPECT_EQ(ime()->getAttachedDelegate(), nullptr) << "Enter closes the keyboard";

    InputTextNode* g = field(100);
    g->openIME();
    // Two characters of three UTF-8 bytes each: the count is 2, not 6, and one backspace has to
    // remove a whole character, or broken UTF-8 would be left behind.
    ime()->dispatchInsertText("\u4e2d\u6587", 6);
    EXPECT_EQ(g->getCharCount(), 2);
    ime()->dispatchDeleteBackward();
    EXPECT_STREQ(g->getString(), "\u4e2d");
    ime()->dispatchDeleteBackward();
    ime()->dispatchDeleteBackward(); // nothing left: nothing happens
    EXPECT_STREQ(g->getString(), "");
    EXPECT_EQ(g->getCharCount(), 0);
    // An empty field shows the placeholder only when it is not being edited, so it must be closed
    // before the check.
    g->closeIME();
    EXPECT_EQ(shown(g), "type here") << "the placeholder comes back";

    InputTextNode* none = field(-1);
    none->openIME();
    ime()->dispatchInsertText("a", 1);
    EXPECT_STREQ(none->getString(), "") << "a limit of -1 takes nothing";
}

TEST_F(TextFieldTest, PasswordShowsOneStarPerByte) {
    InputTextNode* f = field(50);
    f->setIsPsw(true);
    f->openIME();
    ime()->dispatchInsertText("ab", 2);
    // This character takes two UTF-8 bytes, so with ab there are 4 stars. The backspace removes
    // both bytes and leaves 2.
    ime()->dispatchInsertText("\u00e9", 2);
    EXPECT_EQ(shown(f), "****");
    ime()->dispatchDeleteBackward();
    EXPECT_EQ(shown(f), "**") << "still masked after a deletion";
    EXPECT_STREQ(f->getString(), "ab");
}

TEST_F(TextFieldTest, TapsInsideOpenAndOutsideCloseWithoutClaiming) {
    InputTextNode* f = field(50);
    f->setString("hi");
    const Point c = f->convertToWorldSpace(Point(f->getContentSize().width / 2, f->getContentSize().height / 2));
    testing_support::LogCapture log;
    touch(0, c.x, c.y);
    touch(2, c.x, c.y);
    EXPECT_TRUE(log.contains("input trigger!"));
    EXPECT_TRUE(f->isEditing());
    EXPECT_EQ(ime()->getAttachedDelegate(), f);
    // The point lies outside the field, so the same begin and end pair closes it instead of
    // opening it.
    touch(0, 5, 5);
    touch(2, 5, 5);
    EXPECT_FALSE(f->isEditing());
    EXPECT_EQ(ime()->getAttachedDelegate(), nullptr);
    // Leaving the scene lets the keyboard go.
    f->openIME();
    f->removeFromParentAndCleanup(true);
    // Only the dispatcher is asked here, since the field may be destroyed by its removal. A
    // delegate left attached could then receive text after its death.
    EXPECT_EQ(ime()->getAttachedDelegate(), nullptr);
}

TEST_F(TextFieldTest, PlainFieldStopsAtTheNewline) {
    RefPtr<ElfTextFieldTTF> f(ElfTextFieldTTF::textFieldWithPlaceHolder("p", "", 20));
    EXPECT_STREQ(f->TextNode::getString(), "p");
    // This type drops the newline and what follows it, whereas InputTextNode above stores the
    // newline.
    f->insertText("ab\ncd", 5);
    EXPECT_STREQ(f->getString(), "ab");
    EXPECT_EQ(f->getCharCount(), 2);
    // A null text empties the field and brings the placeholder back. The deletion after it runs on
    // an empty field, and a null placeholder reads back as an empty string.
    f->setString(nullptr);
    EXPECT_STREQ(f->TextNode::getString(), "p");
    f->deleteBackward();
    f->setPlaceHolder(nullptr);
    EXPECT_STREQ(f->getPlaceHolder(), "");
}

TEST_F(TextFieldTest, ScriptSurface) {
    // This fixture sets up no script engine of its own, so the test installs one before running
    // its script.
    ScriptEngineManager::getInstance()->removeScriptEngine();
    Lua_extends::init_lua_extends();
    LuaEngine* lua = ScriptEngineManager::getInstance()->getScriptEngine();
    // Without a limit argument the field gets the largest int. The two-argument setString takes
    // the displayed text first and the stored text second, so getString returns ab and not the
    // stars.
    EXPECT_EQ(testing_support::evalScript(lua, R"(
        local f = InputTextNode:create("name", "", 20)
        f:setIsPsw(true)
        f:setString("**", "ab")
        f:initCursorSprite(20)
        f:setColor(ccc3(1, 2, 3))
        local t = ElfTextFieldTTF:textFieldWithPlaceHolder("p", "", 12)
        result = f:getLimitNum() .. " " .. f:getString() .. " " .. tostring(f:getIsPsw()) .. " " .. t:getPlaceHolder() .. " " .. f:getColor().b)"),
              "2147483647 ab true p 3");
}
