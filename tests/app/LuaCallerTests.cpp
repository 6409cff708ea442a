/*
 * Checks the registry through which native code and scripts call a script handler by name with one
 * text argument. The registry owns the handler checked in under a name: another check-in or a zero
 * releases it, and a call gives the handler's result, or 0 when there is none. It is a singleton,
 * so the tests remove the names they checked in.
 */
#include "AppFixture.h"
#include "app/ElfFuncString.h"
#include "app/LuaCaller.h"

using app_testing::AppTest;
using elf::LuaCaller;

namespace {

TEST_F(AppTest, CheckInReplacesAndZeroRemoves) {
    LuaCaller* caller = LuaCaller::getInstance();
    ASSERT_TRUE(run("function a(t) last = 'a:' .. t return 1 end function b(t) last = 'b:' .. t return 2 end"));
    int ha = handlerOf("a"), hb = handlerOf("b");
    caller->checkIn("test.name", ha);
    EXPECT_EQ(caller->call("test.name", "x"), 1);
    EXPECT_EQ(text("last"), "a:x");
    caller->checkIn("test.name", hb);
    EXPECT_FALSE(engine->isLiveHandler(ha));
    EXPECT_EQ(caller->call("test.name", "y"), 2);
    caller->checkIn("test.name", 0);
    EXPECT_FALSE(engine->isLiveHandler(hb));
    EXPECT_EQ(caller->handlerFor("test.name"), 0);
    EXPECT_EQ(caller->call("test.name", "z"), 0);
    // Still the text of the call before, so the call with "z" ran no handler.
    EXPECT_EQ(text("last"), "b:y");
}

TEST_F(AppTest, NullTextReachesHandlersAsNil) {
    ASSERT_TRUE(run("function f(t) got = type(t) return 1 end"));
    LuaCaller* caller = LuaCaller::getInstance();
    caller->checkIn("test.null", handlerOf("f"));
    EXPECT_EQ(caller->call("test.null", nullptr), 1);
    EXPECT_EQ(text("got"), "nil");
    caller->checkOut("test.null");

    ASSERT_TRUE(run("got = ''"));
    engine::RefPtr<elf::ElfFuncString> callback(elf::ElfFuncString::create());
    callback->setListener(handlerOf("f"));
    // A null text and a missing argument are different things to a script: null arrives as nil,
    // while doCall without an argument delivers an empty string.
    callback->execute(nullptr);
    EXPECT_EQ(text("got"), "nil");
    callback->doCall(0); // no argument: the empty text
    EXPECT_EQ(text("got"), "string");
}

TEST_F(AppTest, UnknownNamesCallNothing) {
    LuaCaller* caller = LuaCaller::getInstance();
    EXPECT_EQ(caller->call("never.checked.in", "x"), 0);
    EXPECT_EQ(caller->call(nullptr, "x"), 0);
    caller->checkOut("never.checked.in");
    caller->checkOut(nullptr);
    // An empty Lua stack shows that none of these fruitless calls left a value behind.
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(AppTest, ScriptsCheckInAndCallByName) {
    ASSERT_TRUE(run("local c = LuaCaller:getInstance() c:checkIn('test.script', function(t) got = t return 5 end)"
                    "r = c:call('test.script', 'hi') c:checkOut('test.script') r2 = c:call('test.script', 'again')"));
    EXPECT_EQ(number("r"), 5);
    // After the check-out the same call gives 0, and got keeps "hi" because the handler did not
    // run again.
    EXPECT_EQ(number("r2"), 0);
    EXPECT_EQ(text("got"), "hi");
}

} // namespace
