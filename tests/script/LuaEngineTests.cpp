/*
 * Drives the script engine from both sides: C++ pushes values and calls Lua functions, while Lua
 * chunks call the bound classes, and the results are compared. A typical test defines a global
 * function with run, turns it into an integer handler with handlerOf, pushes arguments and calls
 * executeFunctionByHandler with their count. Results come back as an int or are left in Lua
 * globals for number and text to read. The tests work on the fixture's engine and its Lua stack L,
 * so arguments must be pushed right before the call that consumes them. Lifetime tests take the
 * count of live handlers or objects before and after an action and compare the two.
 */
#include "ScriptFixture.h"
#include "LogCapture.h"
#include "ScriptEval.h"
#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "engine/script/ScriptTypes.h"
#include <tolua++.h>
#include <vector>

using script_testing::ScriptTest;

namespace {

// The text in returned is spliced in as the body of f, so an empty string makes a function that
// returns no value at all.
struct ResultCase {
    const char* returned;
    int expected;
};

class HandlerResultTest : public ScriptTest, public ::testing::WithParamInterface<ResultCase> {};

// One argument goes in and at most one integer comes out, so a stack height of zero afterwards
// shows that the argument and the Lua results were both removed.
TEST_P(HandlerResultTest, FirstResultBecomesAnInteger) {
    const ResultCase& c = GetParam();
    ASSERT_TRUE(run(std::string("function f() ") + c.returned + " end"));
    int h = handlerOf("f");
    engine->pushInt(1); // an argument the function ignores
    EXPECT_EQ(engine->executeFunctionByHandler(h, 1), c.expected) << c.returned;
    EXPECT_EQ(lua_gettop(L), 0);
}

// Numbers are cut toward zero (3.9 gives 3, -2.7 gives -2), and booleans become 1 or 0. A string
// gives 0 even when Lua could read it as a number, as '7' shows, and of several results the first
// counts. 1e300 does not fit an int, and a plain C++ cast of it would be undefined, so the largest
// int is expected instead.
INSTANTIATE_TEST_SUITE_P(Results, HandlerResultTest,
                         ::testing::Values(ResultCase{"return 42", 42}, ResultCase{"return 3.9", 3},
                                           ResultCase{"return -2.7", -2}, ResultCase{"return true", 1},
                                           ResultCase{"return false", 0}, ResultCase{"return '7'", 0},
                                           ResultCase{"return nil", 0}, ResultCase{"return {}", 0},
                                           ResultCase{"return 5, 9", 5}, ResultCase{"", 0},
                                           ResultCase{"return 1e300", 2147483647}));

// The function stores its parameters in the global got, so a second chunk can inspect them after
// the call has returned. The return value 1 shows separately that the call itself went through.
TEST_F(ScriptTest, ArgumentsArriveInOrderWithTheirTypes) {
    ASSERT_TRUE(run("function f(a, b, c, d, e) got = {a, b, c, d, e} return 1 end"));
    int h = handlerOf("f");
    // The reference held here keeps the node alive until the test ends, so got[5] still stands for
    // a live object when getTag is called on it.
    engine::RefPtr<engine::Node> node(engine::Node::create());
    node->setTag(77);
    engine->pushInt(-3);
    // 0.25 is a power of two, so it passes from float to Lua's double unchanged and the exact
    // comparison below holds.
    engine->pushFloat(0.25);
    engine->pushString("text");
    engine->pushBoolean(true);
    engine->pushObject(node.get(), "CCNode");
    // The count must equal the number of values pushed above, since it tells the engine which
    // stack slots belong to the call.
    EXPECT_EQ(engine->executeFunctionByHandler(h, 5), 1);
    ASSERT_TRUE(run("assert(got[1] == -3 and got[2] == 0.25 and got[3] == 'text' and got[4] == true)"
                    "assert(got[5]:getTag() == 77)"));
}

// The first call stores the value and returns 0; the second returns rawequal's boolean, which
// arrives as 1 when both pushes gave the same userdata. rawequal ignores metamethods, so two
// separate userdata for one node would not pass.
TEST_F(ScriptTest, OneScriptValuePerObject) {
    ASSERT_TRUE(run("function keep(o) if seen == nil then seen = o return 0 end return rawequal(seen, o) end"));
    int h = handlerOf("keep");
    engine::RefPtr<engine::Node> node(engine::Node::create());
    engine->pushObject(node.get(), "CCNode");
    engine->executeFunctionByHandler(h, 1);
    engine->pushObject(node.get(), "CCNode");
    EXPECT_EQ(engine->executeFunctionByHandler(h, 1), 1);
    // Through the binding too.
    ASSERT_TRUE(run("local parent = CCNode:create() parent:addChild(seen) same = rawequal(parent:getChildren():objectAtIndex(0), seen)"));
    lua_getglobal(L, "same");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
}

// Objects find their fields through a lookup of the host's own; it must give
// what tolua's handler (still the common class's) gives for every kind of key:
// methods of the class and of bases, property getters, peer fields (also one
// hiding a method), missing names, numbers and strings Lua reads as numbers.
TEST_F(ScriptTest, FieldLookupMatchesToluasOwn) {
    // The registry's tolua_commonclass entry supplies tolua's own __index function, which is
    // called directly on the same object and key as the normal lookup. The first assert makes sure
    // that an object's metatable does not hold that very function, or it would be compared with
    // itself. Userdata results are compared by type name, because two reads of a field such as
    // origin need not give the same userdata. The a ~= a test lets two NaN results count as equal.
    ASSERT_TRUE(run(R"(
        local function same(a, b)
            if type(a) ~= type(b) then return false end
            if type(a) == 'userdata' then return tolua.type(a) == tolua.type(b) end
            return rawequal(a, b) or (a ~= a and b ~= b)
        end
        local keys = { 'setPosition', 'getPosition', 'setTexture', 'getTag', 'retain', 'x', 'y', 'width', 'origin',
                       'nope', '', 'init', 'new', 'isVisible', 'numberOfRunningActions', 'inf', 'nan', '1', ' 2', '0x10',
                       '.get', '__index', 'tolua_ubox', 'extra', 'hidden', 1, 2.5, true }
        local sprite = CCSprite:create()
        local peered = CCNode:create()
        peered.extra = 'mine'
        peered.setTag = 'hidden'
        local objects = { sprite = sprite, node = peered, point = ccp(1, 2), rect = CCRectMake(1, 2, 3, 4),
                          size = CCSizeMake(5, 6), const = tolua.cast(sprite, 'const CCSprite') }
        local toluas = rawget(debug.getregistry().tolua_commonclass, '__index')
        checked = 0
        for name, o in pairs(objects) do
            assert(rawget(getmetatable(o), '__index') ~= toluas, name)
            for _, k in ipairs(keys) do
                local mine, theirs = o[k], toluas(o, k)
                assert(same(mine, theirs), name .. '.' .. tostring(k) .. ': ' .. tostring(mine) .. ' vs ' .. tostring(theirs))
                checked = checked + 1
            end
        end
        assert(peered.extra == 'mine' and peered.setTag == 'hidden' and sprite.x == nil)
        assert(objects.point.x == 1 and objects.rect.origin.y == 2)
        -- A base class method a script replaces is found from a subclass at once.
        local getTag = CCNode.getTag
        CCNode.getTag = function() return 99 end
        local replaced = sprite:getTag()
        CCNode.getTag = getTag
        assert(replaced == 99 and sprite:getTag() ~= 99)
    )"));
    // Six objects by 28 keys make 168 comparisons; the bound catches loops that ran short and so
    // had nothing to disagree about.
    EXPECT_GT(number("checked"), 100);
}

// Bound calls check their object arguments through answers each metatable
// remembers; every answer, the first and the remembered one, and the error
// left on a refusal must be tolua's; the stack is left as it was.
TEST_F(ScriptTest, ObjectCheckMatchesToluasOwn) {
    // The list mixes bound objects with near misses: a userdata without a tolua type, a plain
    // table that has a class table as its metatable, an empty table and simple Lua values. Const
    // and non-const versions of one sprite are both in it, since constness is part of the type
    // names checked.
    ASSERT_TRUE(run(R"(
        local sprite = CCSprite:create()
        values = { sprite, tolua.cast(sprite, 'const CCSprite'), CCNode:create(), CCLayer:create(), ccp(1, 2),
                   CCSizeMake(1, 2), newproxy(true), setmetatable({}, CCNode), {}, 'CCNode', 3, true }
        count = #values
    )"));
    const char* types[] = {"CCNode", "const CCNode", "CCSprite", "const CCSprite", "CCObject", "CCLayer",
                           "CCPoint", "const CCPoint", "CCSize", "CCScene", "LUA_FUNCTION", "Unknown"};
    int count = static_cast<int>(number("count"));
    // The loops index values by position, so a nil among the entries, which could cut the length
    // short, has to stop the test here.
    ASSERT_EQ(count, 12);
    int accepted = 0;
    // Round 0 meets value and type pairs for the first time; the later rounds repeat them, so
    // remembered answers are compared with tolua's as well.
    for (int round = 0; round < 3; ++round) {
        for (int i = 1; i <= count + 1; ++i) { // count + 1: nil
            for (const char* type : types) {
                lua_getglobal(L, "values");
                lua_rawgeti(L, -1, i);
                // The table and the value are on the stack now. Taking the absolute index of the
                // value keeps it valid even if a check pushes something on top.
                int top = lua_gettop(L);
                // Both errors start from the same marker values, so the comparisons below also
                // notice when one check writes to its error and the other leaves it alone.
                tolua_Error theirs{-7, -7, "untouched"}, mine{-7, -7, "untouched"};
                int expected = tolua_isusertype(L, top, type, 0, &theirs);
                lua_settop(L, top); // tolua's leaves values behind on some answers
                EXPECT_EQ(engine::script::isUsertype(L, top, type, &mine), expected) << i << " as " << type << ", round " << round;
                // This has to come before lua_settop(L, 0), which would wipe out any value left
                // behind and hide it.
                ASSERT_EQ(lua_gettop(L), top);
                EXPECT_EQ(mine.index, theirs.index);
                EXPECT_EQ(mine.array, theirs.array);
                EXPECT_STREQ(mine.type, theirs.type);
                accepted += expected;
                lua_settop(L, 0);
            }
        }
    }
    // The sum runs over three rounds of 13 values by 12 types, 156 checks each, so on average more
    // than 20 checks per round must accept. Without this bound, two functions that refuse
    // everything would agree and pass.
    EXPECT_GT(accepted, 3 * 20); // a real mix of both answers
    // Through the bindings: a subclass object as self and as an argument, and
    // refusals raising tolua's errors.
    ASSERT_TRUE(run(R"(
        local s, n = CCSprite:create(), CCNode:create()
        for i = 1, 3 do s:setPosition(i, i) n:addChild(CCSprite:create()) end
        assert(s:getPositionX() == 3 and n:getChildrenCount() == 3)
        local ok, err = pcall(function() n:addChild(ccp(1, 2)) end)
        assert(not ok and tostring(err):find('addChild'), tostring(err))
        ok, err = pcall(function() CCSprite.setTexture(n, nil) end)
        assert(not ok, 'a CCNode is no CCSprite')
    )"));
}

// Scripts extend bound classes: a new method or field on a class table lands
// there and is found from objects of its subclasses; object fields and
// read-only fields keep their rules.
TEST_F(ScriptTest, ScriptsAddMethodsAndFieldsToBoundClasses) {
    // rawget looks at one table without following base classes, so the assert proves that the new
    // method was stored in CCNode alone and that the sprite found it by inheritance. Setting it to
    // nil then removes it for the sprite too. The field own belongs to the single object s, while
    // p.x = 5 has to reach the bound point for the later read to give 5.
    ASSERT_TRUE(run(R"(
        function CCNode:tagPlusOne() return self:getTag() + 1 end
        CCSprite.made = 0
        local s = CCSprite:create()
        s:setTag(41)
        plus = s:tagPlusOne()
        made = CCSprite.made
        s.own = 'peer'
        own = s.own
        assert(rawget(CCNode, 'tagPlusOne') ~= nil and rawget(CCSprite, 'tagPlusOne') == nil)
        CCNode.tagPlusOne = nil
        gone = s.tagPlusOne == nil
        local p = ccp(1, 2)
        p.x = 5
        px = p.x
    )"));
    // The tag 41 plus 1, computed by a method written in Lua and called on an object of a
    // subclass.
    EXPECT_EQ(number("plus"), 42);
    EXPECT_EQ(number("made"), 0);
    EXPECT_EQ(number("px"), 5);
    ASSERT_TRUE(run("assert(own == 'peer' and gone)"));
}

// Pushing a node must not add a reference: the release below drops the only one and destroys the
// node while the global n still holds its script value. The call on n must then fail the binding's
// self check instead of reading freed memory.
TEST_F(ScriptTest, ValueOfADestroyedObjectNoLongerReachesIt) {
    testing_support::LogCapture log;
    auto* node = new engine::Node(); // one reference, ours
    engine->pushObject(node, "CCNode");
    lua_setglobal(L, "n");
    ASSERT_TRUE(run("assert(n:getTag() == -1)"));
    node->release();
    EXPECT_EQ(errorOf("n:getTag()").find("invalid 'self' in function 'getTag'") != std::string::npos, true)
        << text("lastError");
    // A new object gets a value of its own.
    engine::RefPtr<engine::Node> other(engine::Node::create());
    // The allocator may place the new node at the address of the destroyed one. If the old value
    // were still tied to that address, this push would bring n back to life under a new owner,
    // which the rawequal check rules out.
    engine->pushObject(other.get(), "CCNode");
    lua_setglobal(L, "m");
    ASSERT_TRUE(run("assert(not rawequal(n, m)) assert(m:getTag() == -1)"));
}

// The ids of objects gone are handed out again, so the tables keyed by them
// keep their entries in their array part: round after round of objects made,
// shown to the script and destroyed, the script heap stays where the first
// round left it (with ever new ids both tables turned into hash tables of
// 40-byte nodes, about 180 KB more here).
TEST_F(ScriptTest, ObjectTablesStayTheSameSizeRoundAfterRound) {
    // Makes 3000 nodes that are alive at the same time, pushes and pops each one so that it gets a
    // script value, then destroys them and returns the script heap in KB. Keeping them together in
    // the vector forces 3000 distinct entries per round.
    auto round = [&] {
        std::vector<engine::RefPtr<engine::Node>> nodes;
        for (int i = 0; i < 3000; ++i) {
            // adopt takes over the reference that new already gave, so clearing the vector drops
            // the last one and destroys the node.
            nodes.push_back(engine::RefPtr<engine::Node>::adopt(new engine::Node()));
            engine->pushObject(nodes.back().get(), "CCNode");
            lua_pop(L, 1);
        }
        nodes.clear();
        // Collecting after the nodes are gone leaves only what outlives a round in the measured
        // size; before it, dead script values would be counted as well.
        lua_gc(L, LUA_GCCOLLECT, 0);
        return lua_gc(L, LUA_GCCOUNT, 0);
    };
    const int first = round();
    int later = first;
    for (int r = 0; r < 8; ++r) later = round();
    // The slack of 16 KB allows for small shifts in the heap but is far below the growth that hash
    // tables would cause.
    EXPECT_LE(later, first + 16) << "KB of script heap after the first round and after nine";
}

TEST_F(ScriptTest, ObjectsTheScriptOwnsAreCollectedWithTheirHandlers) {
    // Two collections, because Lua runs a userdata's finalizer in one cycle and frees its memory
    // in a later one. Doing this before the baseline is taken keeps leftovers of earlier scripts
    // out of the counts.
    ASSERT_TRUE(run("collectgarbage() collectgarbage()"));
    long objects = engine::Ref::liveObjectCount();
    int handlers = engine->liveHandlerCount();
    // The two ways of making a script-owned object take turns, 100 each, and each object gets a
    // handler of its own.
    ASSERT_TRUE(run(R"(
        for i = 1, 200 do
            local f = (i % 2 == 0) and ElfFunc() or ElfFunc:new_local()
            f:registerScriptHandler(function() end)
        end)"));
    EXPECT_GE(engine::Ref::liveObjectCount(), objects + 200);
    ASSERT_TRUE(run("collectgarbage() collectgarbage()"));
    EXPECT_EQ(engine::Ref::liveObjectCount(), objects);
    // A collected object has to give back its handler too; otherwise the closure would stay
    // referenced with nobody left to remove it.
    EXPECT_EQ(engine->liveHandlerCount(), handlers);
}

TEST_F(ScriptTest, CollectingAScriptOwnedObjectLeavesItToItsHolder) {
    // After child = nil the script has no way to the node except through its parent. Collecting
    // the script value may give up the script's own share only; the parent's reference must keep
    // the node alive, so that the lookup by tag finds a working object whose parent is unchanged.
    ASSERT_TRUE(run(R"(
        parent = CCNode:create()
        local child = ElfNode:new_local()
        child:setTag(7)
        parent:addChild(child)
        child = nil
        collectgarbage() collectgarbage()
        local again = parent:getChildByTag(7)
        assert(again and again:getTag() == 7 and again:getParent() == parent)
        parent:removeAllChildrenWithCleanup(true))"));
}

TEST_F(ScriptTest, EngineOwnedObjectsKeepTheirScriptValueWhileNoScriptHoldsIt) {
    // The test keeps only the tostring text of the child, because holding the value itself would
    // keep it from being collected and prove nothing. The note field checks the same thing from
    // another side: a freshly made value would have lost it.
    ASSERT_TRUE(run(R"(
        parent = CCNode:create()
        local child = CCNode:create()
        child:setTag(3)
        child.note = "kept"
        parent:addChild(child)
        name = tostring(child)
        child = nil
        collectgarbage() collectgarbage()
        local again = parent:getChildByTag(3)
        assert(tostring(again) == name, "a new script value")
        assert(again.note == "kept", "fields set by the script were lost"))"));
}

TEST_F(ScriptTest, DeletingAnAutoreleasedObjectTakesItOutOfItsPool) {
    // Created before the script runs, so that the object made by create is registered here and its
    // removal can be seen in size().
    engine::AutoreleasePool pool;
    ASSERT_TRUE(run("ElfFunc:create(function() end):delete()"));
    EXPECT_EQ(pool.size(), 0u);
    // Capturing starts only now, so that just the messages of clear count. A pool that still
    // listed the deleted object would release it a second time here.
    testing_support::LogCapture log;
    pool.clear();
    EXPECT_FALSE(log.contains("reference count"));
}

TEST_F(ScriptTest, RemovedZeroAndUnknownHandlersCallNothing) {
    ASSERT_TRUE(run("calls = 0 function f() calls = calls + 1 return 1 end"));
    int h = handlerOf("f");
    EXPECT_TRUE(engine->isLiveHandler(h));
    EXPECT_EQ(engine->executeFunctionByHandler(h, 0), 1);
    engine->removeScriptHandler(h);
    EXPECT_FALSE(engine->isLiveHandler(h));
    // A removed handler, zero and a number that was not handed out must behave alike: result 0, no
    // call, and the pushed argument taken off the stack even though no function consumes it.
    for (int handler : {h, 0, h + 1000}) {
        engine->pushString("ignored");
        EXPECT_EQ(engine->executeFunctionByHandler(handler, 1), 0);
        EXPECT_EQ(lua_gettop(L), 0);
    }
    // Only the call made while the handler was live has counted.
    EXPECT_EQ(number("calls"), 1);
    // Handlers are never reused, so the removed one stays dead.
    int next = handlerOf("f");
    EXPECT_NE(next, h);
    // Even with f registered again under a new number, the old number must not lead to it.
    EXPECT_EQ(engine->executeFunctionByHandler(h, 0), 0);
}

// Once fn is cleared, the handler is the only thing that still refers to the closure. The results
// 1 and then 2 show that the same closure survived the collections with its counter, since a new
// one from make would start at 1 again.
TEST_F(ScriptTest, HandlerKeepsAnAnonymousFunctionAlive) {
    ASSERT_TRUE(run("function make() local hits = 0 return function() hits = hits + 1 return hits end end "
                    "fn = make()"));
    int h = handlerOf("fn");
    ASSERT_TRUE(run("fn = nil collectgarbage('collect') collectgarbage('collect')"));
    EXPECT_EQ(engine->executeFunctionByHandler(h, 0), 1);
    EXPECT_EQ(engine->executeFunctionByHandler(h, 0), 2);
    int before = engine->liveHandlerCount();
    engine->removeScriptHandler(h);
    EXPECT_EQ(engine->liveHandlerCount(), before - 1);
}

TEST_F(ScriptTest, ErrorInsideAHandlerIsLoggedAndTheCallerGetsZero) {
    testing_support::LogCapture log;
    ASSERT_TRUE(run("function f(x) error('boom ' .. x) end function g() return 4 end"));
    int f = handlerOf("f");
    engine->pushString("now");
    EXPECT_EQ(engine->executeFunctionByHandler(f, 1), 0);
    EXPECT_EQ(lua_gettop(L), 0);
    // The error line is the message alone; the stack follows on its own lines.
    size_t at = 0;
    while (at < log.lines.size() && log.lines[at].rfind("[LUA ERROR] ", 0) != 0) ++at;
    // Covers two failures at once: no line with the prefix, where at equals the size, and a prefix
    // line with nothing after it. Both would make the indexing below run past the end.
    ASSERT_LT(at + 1, log.lines.size());
    // The chunk was loaded from a string, so Lua uses the source text as its name and shortens it
    // with dots; the 1 after it is the line number.
    EXPECT_EQ(log.lines[at], "[LUA ERROR] [string \"function f(x) error('boom ' .. x) end funct...\"]:1: boom now");
    EXPECT_EQ(log.lines[at + 1].rfind("stack traceback:", 0), 0u) << log.lines[at + 1];
    // A handler called after the failed one still returns its result, so the error left nothing
    // behind that disturbs later calls.
    EXPECT_EQ(engine->executeFunctionByHandler(handlerOf("g"), 0), 4);
}

// The three failures happen at different stages: compiling, running and opening a file. Each must
// return nonzero and log exactly one error, hence the count of 3.
TEST_F(ScriptTest, ErrorsOfStringsAndFilesAreLogged) {
    testing_support::LogCapture log;
    EXPECT_NE(engine->executeString("this is not lua"), 0);
    EXPECT_NE(engine->executeString("error('at run time')"), 0);
    EXPECT_NE(engine->executeScriptFile("script/no/such/file.lua"), 0);
    EXPECT_EQ(log.count("[LUA ERROR]"), 3);
    EXPECT_TRUE(log.contains("at run time"));
}

// The message needs to be only a part of the error text, so a case can name the piece that matters
// and leave out the position.
struct BindingErrorCase {
    const char* code;
    const char* message;
};

class BindingErrorTest : public ScriptTest, public ::testing::WithParamInterface<BindingErrorCase> {};

TEST_P(BindingErrorTest, WrongArgumentsRaiseTheBindingsError) {
    const BindingErrorCase& c = GetParam();
    std::string e = errorOf(c.code);
    EXPECT_NE(e.find(c.message), std::string::npos) << c.code << " gave: " << e;
}

// Self counts as argument 1, which is why the wrong first argument of setTag is reported as #2.
// Calls written with a dot pass nil as self explicitly, which the colon form cannot do. Surplus
// arguments are errors too, as getTag(1) shows.
INSTANTIATE_TEST_SUITE_P(
    Errors, BindingErrorTest,
    ::testing::Values(
        // No form of addChild takes three numbers; the first registered form reports.
        BindingErrorCase{"CCNode:create():addChild(CCNode:create(), 1, 2, 3)", "error in function 'addChild'."},
        BindingErrorCase{"CCNode:create():setTag('x')", "argument #2 is 'string'; 'number' expected."},
        BindingErrorCase{"CCNode:create():setPosition(nil)", "error in function 'setPosition'."},
        BindingErrorCase{"CCNode.setPosition(nil, 1, 2)", "invalid 'self' in function 'setPosition'"},
        BindingErrorCase{"CCNode.scheduleUpdateWithPriorityLua(nil, function() end, 0)",
                         "invalid 'self' in function 'scheduleUpdateWithPriorityLua'"},
        BindingErrorCase{"CCNode:create():registerScriptHandler(3)", "'LUA_FUNCTION' expected"},
        // The class table is not an instance.
        BindingErrorCase{"CCNode:getTag()", "error in function 'getTag'."},
        BindingErrorCase{"OnStayIndexChangeScriptAdapter:create():registerScriptHandler(function() end)",
                         "'number' expected"},
        BindingErrorCase{"CCNode:create():getTag(1)", "error in function 'getTag'."}));

// The self check must come before the function is turned into a handler. In the other order each
// refused call would leave a live handler that belongs to no object and is not removed again.
TEST_F(ScriptTest, CallOnANilOrDestroyedObjectTakesNoHandler) {
    auto* node = new engine::Node(); // one reference, ours
    engine->pushObject(node, "CCNode");
    lua_setglobal(L, "dead");
    node->release();
    const char* calls[] = {
        "ElfFunc.registerScriptHandler(nil, function() end)",
        "CCNode.registerScriptHandler(nil, function() end)",
        "dead:registerScriptHandler(function() end)",
        "dead:scheduleUpdateWithPriorityLua(function() end, 0)",
        "TriggerScriptAdapter.registerScriptHandler(nil, function() end)",
    };
    int handlers = engine->liveHandlerCount();
    for (const char* call : calls) {
        EXPECT_NE(errorOf(call).find("invalid 'self'"), std::string::npos) << call << ": " << text("lastError");
        // Checked after each call instead of once at the end, so that a failure names the binding
        // that left the handler behind.
        EXPECT_EQ(engine->liveHandlerCount(), handlers) << call;
    }
}

TEST_F(ScriptTest, NegativeNumbersForUnsignedParametersWrap) {
    ASSERT_TRUE(run("local s = CCSprite:create() s:setOpacity(-1) opacity = s:getOpacity() "
                    "s:setOpacity(-2.7) truncated = s:getOpacity()"));
    EXPECT_EQ(number("opacity"), 255);
    EXPECT_EQ(number("truncated"), 254);
}

TEST_F(ScriptTest, AssertionDuringABoundCallBecomesAScriptError) {
    // Adding the same child twice trips an assertion in the engine, which has to reach the script
    // as the error of this very call.
    std::string e = errorOf("local n = CCNode:create() local c = CCNode:create() n:addChild(c) n:addChild(c)");
    EXPECT_NE(e.find("child already added"), std::string::npos) << e;
    // The next bound call is not affected.
    EXPECT_EQ(errorOf("local n = CCNode:create() n:addChild(CCNode:create())"), "");
    // Outside any script call an assertion only logs.
    testing_support::LogCapture log;
    engine::RefPtr<engine::Node> n(engine::Node::create());
    n->addChild(nullptr);
    EXPECT_TRUE(log.contains("Assert failed"));
    // The assertion logged just above happened with no script call running, so it must not be kept
    // and raised by the next bound call.
    EXPECT_EQ(errorOf("CCNode:create():setTag(1)"), "");
}

TEST_F(ScriptTest, AssertionInsideANestedHandlerStaysWithItsOwnCall) {
    // The node event handler runs inside the outer bound call (addChild -> onEnter);
    // its own bound call raises, the handler's error is logged, the outer call completes.
    testing_support::LogCapture log;
    // The parent is entered by hand so that addChild passes the enter event on to the child at
    // once, while the outer call is still running. The child is a global because its handler
    // refers to it by name.
    ASSERT_TRUE(run("parent = CCNode:create() parent:onEnter()"
                    "child = CCNode:create()"
                    "child:registerScriptHandler(function(ev) if ev == 'enter' then local c = CCNode:create() child:addChild(c) child:addChild(c) end end)"
                    "parent:addChild(child) added = child:getParent() ~= nil"));
    lua_getglobal(L, "added");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
    EXPECT_TRUE(log.contains("child already added"));
    // The inner call was left through a Lua error, not a normal return, and the depth still has to
    // come back to zero. Otherwise later assertions outside any script call would be taken for
    // script errors.
    EXPECT_EQ(engine::LuaEngine::bindingDepth(), 0);
}

TEST_F(ScriptTest, NodeEventsReachTheNodesScriptHandler) {
    ASSERT_TRUE(run("events = {} node = CCNode:create() node:registerScriptHandler(function(e) events[#events + 1] = e end)"
                    "node:onEnter() node:onExit() node:cleanup() seen = table.concat(events, ',')"));
    EXPECT_EQ(text("seen"), "enter,exit,cleanup");
    // The node has already been through cleanup here and its handler is still counted as live; the
    // explicit unregister is what gives it back.
    int before = engine->liveHandlerCount();
    ASSERT_TRUE(run("node:unregisterScriptHandler()"));
    EXPECT_EQ(engine->liveHandlerCount(), before - 1);
}

TEST_F(ScriptTest, ScriptTimersRunUntilUnscheduledAndReleaseTheirHandler) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    int before = engine->liveHandlerCount();
    // With an interval of 0 the function runs on each scheduler update, and false starts it
    // unpaused.
    ASSERT_TRUE(run("ticks = 0 id = CCDirector:sharedDirector():getScheduler():scheduleScriptFunc("
                    "function(dt) ticks = ticks + 1 last = dt end, 0, false)"));
    EXPECT_EQ(engine->liveHandlerCount(), before + 1);
    scheduler->update(0.5f);
    scheduler->update(0.25f);
    EXPECT_EQ(number("ticks"), 2);
    // The handler receives the time passed to the latest update, not a running total.
    EXPECT_FLOAT_EQ(static_cast<float>(number("last")), 0.25f);
    ASSERT_TRUE(run("CCDirector:sharedDirector():getScheduler():unscheduleScriptEntry(id)"));
    // The handler is given back as soon as the entry is unscheduled, without waiting for another
    // update; the update that follows then leaves ticks at 2.
    EXPECT_EQ(engine->liveHandlerCount(), before);
    scheduler->update(0.5f);
    EXPECT_EQ(number("ticks"), 2);
}

TEST_F(ScriptTest, ScriptUpdateOfARunningNode) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // The node is in no scene, so onEnter is called by hand to put it into the running state
    // before the update is scheduled.
    ASSERT_TRUE(run("steps = 0 node = CCNode:create() node:onEnter()"
                    "node:scheduleUpdateWithPriorityLua(function(dt) steps = steps + dt end, 0)"));
    scheduler->update(0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(number("steps")), 0.5f);
    int before = engine->liveHandlerCount();
    ASSERT_TRUE(run("node:unscheduleUpdate()"));
    EXPECT_EQ(engine->liveHandlerCount(), before - 1);
    scheduler->update(0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(number("steps")), 0.5f);
    // Balances the onEnter above before the script lets go of the node.
    ASSERT_TRUE(run("node:onExit() node = nil"));
}

TEST_F(ScriptTest, ValueTypesAndConstructors) {
    // The numbers are small integers or 0.5, which float holds exactly, so == is enough. The rect
    // from (1, 2) with size 3 by 4 spans x 1 to 4 and y 2 to 6, so it contains (2, 3).
    ASSERT_TRUE(run(R"(
        local p = ccp(1, 2) assert(p.x == 1 and p.y == 2)
        local q = CCPoint(3, 4) assert(q.x == 3)
        local s = CCSizeMake(5, 6) assert(s.width == 5 and s.height == 6)
        local r = CCRectMake(1, 2, 3, 4) assert(r.origin.x == 1 and r.size.height == 4)
        assert(r:containsPoint(ccp(2, 3)))
        local c = ccc3(1, 2, 3) assert(c.r == 1 and c.b == 3)
        local c4 = ccc4(1, 2, 3, 4) assert(c4.a == 4)
        local f = ccc4f(0.5, 0, 0, 1) assert(f.r == 0.5)
        local n = CCNode:create() n:setPosition(ccp(10, 20))
        local pos = n:getPosition() assert(pos.x == 10 and n:getPositionY() == 20)
        n:setContentSize(CCSizeMake(8, 9)) assert(n:getContentSize().height == 9)
        local bb = n:boundingBox() assert(bb.size.width == 8)
    )"));
}

// A value a getter returns is the script's own copy: changing the object
// afterwards leaves it as it was.
struct ValueGetterCase {
    // May continue with more statements after the constructor, since it is pasted behind "local o
    // = " and o is already usable in them.
    const char* make;   // builds `o`
    const char* get;    // the getter called on `o`
    const char* change; // code that changes what the getter reads
};

class ValueGetterTest : public ScriptTest, public ::testing::WithParamInterface<ValueGetterCase> {};

TEST_P(ValueGetterTest, ResultIsACopyTheScriptOwns) {
    const ValueGetterCase& c = GetParam();
    // dump turns a value into text by trying each known field name under pcall, because a point
    // has no width and a color no x, and it descends into origin and size for rectangles. The
    // check that before is not empty stops a value without readable fields from passing as
    // unchanged. Collecting garbage before the second dump gives a value that only borrowed its
    // memory a chance to show it.
    std::string code = std::string(R"(
        local function dump(v)
            local out = {}
            for _, k in ipairs({'x', 'y', 'width', 'height', 'r', 'g', 'b', 'a'}) do
                local ok, f = pcall(function() return v[k] end)
                if ok and type(f) == 'number' then out[#out + 1] = k .. '=' .. f end
            end
            for _, k in ipairs({'origin', 'size'}) do
                local ok, f = pcall(function() return v[k] end)
                if ok and type(f) == 'userdata' then out[#out + 1] = k .. '(' .. dump(f) .. ')' end
            end
            return table.concat(out, ' ')
        end
        local o = )") + c.make + "\n local v = o:" + c.get + "()\n local before = dump(v)\n assert(before ~= '', 'no fields')\n" +
                       c.change + "\n collectgarbage()\n result = (dump(v) == before) and 'same' or (before .. ' -> ' .. dump(v))";
    // On failure the result holds the dumps from before and after the change, so the message shows
    // which field moved.
    EXPECT_EQ(testing_support::evalScript(engine, code), "same") << c.make << ":" << c.get;
}

// Each change sets the property the getter reads or one it is derived from. For
// getAnchorPointInPoints, a 4 by 4 node anchored at 0.5 gives (2, 2), and resizing it to 40 by 80
// would give (20, 40).
INSTANTIATE_TEST_SUITE_P(
    Getters, ValueGetterTest,
    ::testing::Values(
        ValueGetterCase{"CCNode:create()", "getPosition", "o:setPosition(ccp(50, 60))"},
        ValueGetterCase{"CCNode:create()", "getAnchorPoint", "o:setAnchorPoint(ccp(0.25, 0.75))"},
        ValueGetterCase{"CCNode:create() o:setContentSize(CCSizeMake(4, 4)) o:setAnchorPoint(ccp(0.5, 0.5))",
                        "getAnchorPointInPoints", "o:setContentSize(CCSizeMake(40, 80))"},
        ValueGetterCase{"CCNode:create()", "getContentSize", "o:setContentSize(CCSizeMake(7, 8))"},
        ValueGetterCase{"CCSprite:create()", "getColor", "o:setColor(ccc3(1, 2, 3))"},
        ValueGetterCase{"CCSprite:create()", "getDisplayedColor", "o:setColor(ccc3(1, 2, 3))"},
        ValueGetterCase{"CCLayerColor:create()", "getColor", "o:setColor(ccc3(9, 8, 7))"},
        ValueGetterCase{"CCSprite:create()", "getTextureRect", "o:setTextureRect(CCRectMake(1, 2, 3, 4))"},
        ValueGetterCase{"CCLabelTTF:create('a', 'Arial', 12)", "getDimensions",
                        "o:setDimensions(CCSizeMake(30, 40))"},
        ValueGetterCase{"CCProgressTimer:create(CCSprite:create())", "getMidpoint", "o:setMidpoint(ccp(0.1, 0.9))"},
        ValueGetterCase{"CCProgressTimer:create(CCSprite:create())", "getBarChangeRate",
                        "o:setBarChangeRate(ccp(0, 1))"},
        ValueGetterCase{"CCScale9Sprite:create()", "getCapInsets", "o:setCapInsets(CCRectMake(1, 1, 2, 2))"},
        ValueGetterCase{"CCScale9Sprite:create()", "getPreferredSize", "o:setPreferredSize(CCSizeMake(20, 30))"},
        ValueGetterCase{"CCParticleSystemQuad:create()", "getSourcePosition", "o:setSourcePosition(ccp(5, 6))"},
        ValueGetterCase{"CCParticleSystemQuad:create()", "getPosVar", "o:setPosVar(ccp(5, 6))"},
        ValueGetterCase{"CCSpriteFrame:createWithTexture(nil, CCRectMake(0, 0, 2, 2))", "getRect",
                        "o:setRect(CCRectMake(1, 1, 5, 5))"},
        ValueGetterCase{"CCSpriteFrame:createWithTexture(nil, CCRectMake(0, 0, 2, 2))", "getOffset",
                        "o:setOffset(ccp(3, 3))"}));

TEST_F(ScriptTest, ContainersAndStrings) {
    // Containers hand their elements back under a general type, so tolua.cast is needed before the
    // methods of CCString or CCBool can be called. The string "42" was added second and is
    // therefore the last object; removing it leaves one.
    ASSERT_TRUE(run(R"(
        local a = CCArray:create()
        a:addObject(CCString:create("x")) a:addObject(CCString:create("42"))
        assert(a:count() == 2)
        local last = tolua.cast(a:lastObject(), "CCString") assert(last:intValue() == 42)
        assert(tolua.cast(a:objectAtIndex(0), "CCString"):getCString() == "x")
        assert(a:containsObject(last)) a:removeObject(last) assert(a:count() == 1)
        local d = CCDictionary:create()
        d:setObject(CCBool:create(true), "flag")
        assert(tolua.cast(d:objectForKey("flag"), "CCBool"):getValue() == true)
        assert(d:allKeys():count() == 1) d:removeObjectForKey("flag") assert(d:count() == 0)
        local s = CCString:create("2.5") assert(s:floatValue() == 2.5 and s:length() == 3 and s:boolValue())
    )"));
}

} // namespace

namespace {

TEST_F(ScriptTest, PushingUnderAnUnknownTypeGivesNil) {
    testing_support::LogCapture log;
    engine::RefPtr<engine::Node> node(engine::Node::create());
    engine->pushObject(node.get(), "NoSuchScriptType");
    engine->pushObject(nullptr, "CCNode");
    // Each refused push must still fill one slot with nil; otherwise the argument count given to a
    // later call would no longer match the stack.
    ASSERT_EQ(lua_gettop(L), 2);
    EXPECT_TRUE(lua_isnil(L, 1));
    EXPECT_TRUE(lua_isnil(L, 2));
    engine->clean();
    EXPECT_TRUE(log.contains("NoSuchScriptType is not registered"));
}

TEST_F(ScriptTest, GlobalConstantsOfBothOpeners) {
    struct Case {
        const char* name;
        double value;
    } cases[] = {
        {"Horizontal_R2L", 2}, {"V_Center", 2},     {"FadeDown", 25},        {"SceneOriented", 0},
        {"Both", 2},           {"MinuteSecondTenth", 5}, {"Hour99Minute", 9}, {"DayHourMinuteSecond", 12},
        {"NOTHING_SCENE", 2},  {"kEditBoxInputFlagInitialCapsAllCharacters", 4}, {"kKeyboardReturnTypeGo", 4},
        {"StateOnFinished", 3}, {"OrderInSize", 1}, {"Empty", 1},            {"PullFull", 6},
        {"ENDLESS", 3},        {"BothXY", 2},       {"tOnInit", 1},          {"tGetTargetName", 13},
        {"Normal", 1},         {"Top2Bottom", 3},   {"Little_Big", 0},
    };
    for (const Case& c : cases) {
        lua_getglobal(L, c.name);
        // lua_tonumber gives 0 for nil, so without this check a missing constant whose expected
        // value is 0, such as SceneOriented or Little_Big, would pass.
        EXPECT_TRUE(lua_isnumber(L, -1)) << c.name;
        EXPECT_EQ(lua_tonumber(L, -1), c.value) << c.name;
        lua_pop(L, 1);
    }
}

} // namespace
