/*
 * Checks the small callback holders that pass a call on to a native target, a script handler or
 * both. One table-driven test takes six holder types through the same handler life of replacing,
 * firing, clearing and destroying. The other tests look at what a type delivers, in which order,
 * and what happens without a target or an argument. Native calls leave their trace in a Recorder
 * or a vector, script calls in globals. A holder owns the handler number it is given, so tests ask
 * handlerOf for one per registration.
 */
#include "AppFixture.h"
#include "app/ElfFunc.h"
#include "app/ElfFuncInt.h"
#include "app/ElfFuncString.h"
#include "app/IndexListener.h"
#include "app/LuaListener.h"
#include "app/OnStayIndexChangeAdapter.h"
#include "app/OnStayIndexChangeScriptAdapter.h"
#include "app/TriggerAdapter.h"
#include "app/TriggerScriptAdapter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/String.h"
#include "engine/scene/Node.h"
#include <functional>
#include <string>
#include <vector>

using app_testing::AppTest;

namespace {

// Records native callbacks.
class Recorder : public engine::Ref {
public:
    // The text must not be null, since adding a null char pointer to a std::string is undefined. A
    // doCall without an argument keeps to this by passing the empty text.
    void onText(const char* t) { log.push_back(std::string("text:") + t); }
    void onIndex(int i) { log.push_back("index:" + std::to_string(i)); }
    // Records only whether there was a node, so the expected text does not depend on an address.
    void onTrigger(engine::Node* n) { log.push_back(std::string("trigger:") + (n ? "node" : "null")); }
    void onStart(int a, int b) { log.push_back("start:" + std::to_string(a) + "," + std::to_string(b)); }
    void onFinish(int a, int b) { log.push_back("finish:" + std::to_string(a) + "," + std::to_string(b)); }
    void onInt(engine::Ref*, int v) { log.push_back("int:" + std::to_string(v)); }
    std::vector<std::string> log;
};

// A call-function stand-in: its callback runs when updated to its end.
class RecordingAction : public engine::FiniteTimeAction {
public:
    explicit RecordingAction(std::vector<std::string>& out) : _out(out) {}
    // Records first and runs the hook second, so whatever the hook appends follows "native" in the
    // vector.
    void update(float) override {
        _out.push_back("native");
        if (onUpdate) onUpdate();
    }
    // May stay empty, in which case update only records. The ordering test uses it to look at the
    // script state in the middle of a native callback.
    std::function<void()> onUpdate;

private:
    // Belongs to the test, which has to declare it before the action so that it lives longer.
    std::vector<std::string>& _out;
};

// One row of the table: a holder type reduced to plain functions on engine::Ref. The lambdas cast
// back without a check, so a row's functions may only be given an object from the same row's make.
struct Holder {
    const char* name;
    std::function<engine::Ref*()> make;
    std::function<void(engine::Ref*, int)> set;
    std::function<void(engine::Ref*)> clear;
    std::function<void(engine::Ref*)> fire;
};

TEST_F(AppTest, ReplacingAHandlerReleasesTheFirstAndClearingReleasesTheSecond) {
    // The rows hide that the types name their methods differently. LuaListener, for one, is
    // cleared here by setting handler 0 instead of by a call of its own.
    const Holder holders[] = {
        {"ElfFunc", [] { return elf::ElfFunc::create(0); },
         [](engine::Ref* r, int h) { static_cast<elf::ElfFunc*>(r)->registerScriptHandler(h); },
         [](engine::Ref* r) { static_cast<elf::ElfFunc*>(r)->unregisterScriptHandler(); },
         [](engine::Ref* r) { static_cast<elf::ElfFunc*>(r)->execute(); }},
        {"ElfFuncString", [] { return elf::ElfFuncString::create(); },
         [](engine::Ref* r, int h) { static_cast<elf::ElfFuncString*>(r)->setListener(h); },
         [](engine::Ref* r) { static_cast<elf::ElfFuncString*>(r)->cleanListener(); },
         [](engine::Ref* r) { static_cast<elf::ElfFuncString*>(r)->execute("x"); }},
        {"IndexListener", [] { return elf::IndexListener::create(); },
         [](engine::Ref* r, int h) { static_cast<elf::IndexListener*>(r)->setListener(h); },
         [](engine::Ref* r) { static_cast<elf::IndexListener*>(r)->unregisterScriptHandler(); },
         [](engine::Ref* r) { static_cast<elf::IndexListener*>(r)->trigger(1); }},
        {"LuaListener", [] { return elf::LuaListener::create(0); },
         [](engine::Ref* r, int h) { static_cast<elf::LuaListener*>(r)->setListener(h); },
         [](engine::Ref* r) { static_cast<elf::LuaListener*>(r)->setListener(0); },
         [](engine::Ref* r) { static_cast<elf::LuaListener*>(r)->trigger(); }},
        {"TriggerScriptAdapter", [] { return elf::TriggerScriptAdapter::create(); },
         [](engine::Ref* r, int h) { static_cast<elf::TriggerScriptAdapter*>(r)->registerScriptHandler(h); },
         [](engine::Ref* r) { static_cast<elf::TriggerScriptAdapter*>(r)->unregisterScriptHandler(); },
         [](engine::Ref* r) { static_cast<elf::TriggerScriptAdapter*>(r)->trigger(nullptr); }},
        {"OnStayIndexChangeScriptAdapter", [] { return elf::OnStayIndexChangeScriptAdapter::create(); },
         [](engine::Ref* r, int h) { static_cast<elf::OnStayIndexChangeScriptAdapter*>(r)->registerScriptHandler(h); },
         [](engine::Ref* r) { static_cast<elf::OnStayIndexChangeScriptAdapter*>(r)->unregisterScriptHandler(); },
         [](engine::Ref* r) { static_cast<elf::OnStayIndexChangeScriptAdapter*>(r)->onChangeStart(0, 1); }},
    };
    // Each function adds its own digit, so "2" proves that the second ran exactly once and the
    // first not at all.
    ASSERT_TRUE(run("calls = '' function first() calls = calls .. '1' end function second() calls = calls .. '2' end"));
    for (const Holder& h : holders) {
        // Adds the holder's name to failure messages, which would otherwise point at the same line
        // for all rows.
        SCOPED_TRACE(h.name);
        ASSERT_TRUE(run("calls = ''"));
        // Declared outside the pool's block so that it survives the pool. Once the pool has
        // drained, this is the only reference left, and setting it to null below destroys the
        // object on the spot.
        engine::RefPtr<engine::Ref> holder;
        {
            engine::AutoreleasePool pool; // so that our reference is the last one
            holder = h.make();
        }
        int a = handlerOf("first"), b = handlerOf("second");
        h.set(holder.get(), a);
        h.set(holder.get(), b);
        // Only the replaced handler may be gone at this point; releasing the wrong one of the two
        // would show up in this pair of checks.
        EXPECT_FALSE(engine->isLiveHandler(a));
        EXPECT_TRUE(engine->isLiveHandler(b));
        h.fire(holder.get());
        EXPECT_EQ(text("calls"), "2");
        h.clear(holder.get());
        EXPECT_FALSE(engine->isLiveHandler(b));
        // Firing a cleared holder has to do nothing, so the text stays at "2" and does not become
        // "22".
        h.fire(holder.get());
        EXPECT_EQ(text("calls"), "2");
        // Destruction releases a stored handler too.
        int c = handlerOf("first");
        h.set(holder.get(), c);
        // Drops the last reference while the handler is still stored, so only the destructor is
        // left to release it.
        holder = nullptr;
        EXPECT_FALSE(engine->isLiveHandler(c));
    }
}

TEST_F(AppTest, ElfFuncRunsTheNativeCallbackBeforeTheScript) {
    std::vector<std::string> order;
    engine::RefPtr<elf::ElfFunc> f(elf::ElfFunc::create(0));
    engine::RefPtr<RecordingAction> action(engine::autoreleased(new RecordingAction(order)));
    f->setCallFunc(action.get());
    ASSERT_TRUE(run("function h() scriptRan = true end"));
    f->registerScriptHandler(handlerOf("h"));
    // The native callback records "native"; a hook on the handler call records "script".
    ASSERT_TRUE(run("local inner = h h = nil"));
    // The handler refers to the function itself and not to its name, so it still runs although the
    // global h is now nil.
    f->execute();
    lua_getglobal(L, "scriptRan");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
    // The native callback has run once, and together with the flag above this shows that one
    // execute serves both sides. Their order is tested next.
    ASSERT_EQ(order.size(), 1u);
    // Order: make the native callback see whether the script already ran.
    order.clear();
    // Without this reset the flag left by the first execute would make the hook report "after
    // script".
    ASSERT_TRUE(run("scriptRan = false"));
    engine::RefPtr<RecordingAction> probe(engine::autoreleased(new RecordingAction(order)));
    // Runs inside the native callback and notes whether the handler has set its flag yet; false
    // means that the script is still to come.
    probe->onUpdate = [this, &order] {
        lua_getglobal(L, "scriptRan");
        order.push_back(lua_toboolean(L, -1) ? "after script" : "before script");
        lua_pop(L, 1);
    };
    f->setCallFunc(probe.get());
    f->execute();
    EXPECT_EQ(order, (std::vector<std::string>{"native", "before script"}));
    f->setCallFunc(nullptr);
    EXPECT_EQ(f->getCallFunc(), nullptr);
}

TEST_F(AppTest, ElfFuncSurvivesItsHandlerDroppingTheLastReference) {
    // Taken before the object exists, so that an equal count at the end proves it was destroyed
    // and not leaked.
    long before = engine::Ref::liveObjectCount();
    auto* f = new elf::ElfFunc(); // the only reference is handed to the script
    // Leaves the object on the Lua stack, from where lua_setglobal pops it into the global that
    // the handler uses.
    engine->pushObject(f, "ElfFunc");
    lua_setglobal(L, "holder");
    // The object has a count of one, so this release destroys it while its own execute is still on
    // the call stack.
    ASSERT_TRUE(run("function h() holder:release() ran = true end"));
    f->registerScriptHandler(handlerOf("h"));
    f->execute(); // the handler frees the holder; execute must not touch it afterwards
    lua_getglobal(L, "ran");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
    EXPECT_EQ(engine::Ref::liveObjectCount(), before);
    // The script variable outlives the object. Using it has to end in a script error and must not
    // reach the freed memory.
    EXPECT_NE(errorOf("holder:execute()").find("invalid 'self'"), std::string::npos);
}

TEST_F(AppTest, ScriptCreatedElfFuncRunsOnUpdate) {
    ASSERT_TRUE(run("n = 0 f = ElfFunc:create(function() n = n + 1 end) f:retain() f:update(0.1) f:execute()"
                    "h = f:getScriptHandler() f:release()"));
    // One call comes from update(0.1) and one from execute, so update runs the handler as well.
    EXPECT_EQ(number("n"), 2);
    EXPECT_NE(number("h"), 0);
}

TEST_F(AppTest, TextCallbacks) {
    engine::RefPtr<Recorder> r(engine::autoreleased(new Recorder()));
    engine::RefPtr<elf::ElfFuncString> f(elf::ElfFuncString::create());
    ASSERT_TRUE(run("got = {} function h(t) got[#got + 1] = t end"));
    // The cast picks the member pointer type that setCallFunc takes; Recorder derives from
    // engine::Ref, so it can serve as the target.
    f->setCallFunc(r.get(), static_cast<elf::SEL_ElfFuncString>(&Recorder::onText));
    f->doCall(0); // no argument: the empty text
    f->setARG(engine::String::create("hello"));
    f->doCall(0);
    EXPECT_EQ(r->log, (std::vector<std::string>{"text:", "text:hello"}));
    // setListener also forgets the native target.
    f->setListener(handlerOf("h"));
    f->execute("from native");
    // Still the two entries from doCall: execute reached the script handler only.
    EXPECT_EQ(r->log.size(), 2u);
    ASSERT_TRUE(run("assert(got[1] == 'from native')"));
    engine::Ref* arg = f->getARG();
    // The case to watch is a setter that releases the old object before it retains the new one,
    // which could destroy the very object being set.
    f->setARG(arg); // the same object again changes nothing
    EXPECT_EQ(f->getARG(), arg);
}

TEST_F(AppTest, IndexTriggerAndStayIndexAdapters) {
    engine::RefPtr<Recorder> r(engine::autoreleased(new Recorder()));
    engine::RefPtr<elf::IndexListener> index(elf::IndexListener::create());
    index->setListenerFunc(r.get(), static_cast<elf::SEL_IndexListener>(&Recorder::onIndex));
    // Takes any number of arguments and joins them with commas, so one function serves both the
    // index listener and the stay-index adapter.
    ASSERT_TRUE(run("seen = '' function h(...) seen = seen .. table.concat({...}, ',') .. ';' end"));
    // Unlike ElfFuncString, this type keeps its native target when a script handler is set, so the
    // single trigger(4) is recorded on both sides.
    index->setListener(handlerOf("h"));
    index->trigger(4);
    EXPECT_EQ(r->log.back(), "index:4");
    EXPECT_EQ(text("seen"), "4;");

    engine::RefPtr<elf::TriggerAdapter> trig(
        elf::TriggerAdapter::create(r.get(), static_cast<elf::SEL_Trigger>(&Recorder::onTrigger)));
    engine::RefPtr<engine::Node> node(engine::Node::create());
    trig->trigger(node.get());
    EXPECT_EQ(r->log.back(), "trigger:node");
    engine::RefPtr<elf::TriggerAdapter> idle(elf::TriggerAdapter::create(nullptr, nullptr));
    idle->trigger(node.get()); // no target: nothing

    engine::RefPtr<elf::OnStayIndexChangeAdapter> stay(elf::OnStayIndexChangeAdapter::create(
        r.get(), static_cast<elf::SEL_StayIndexChange>(&Recorder::onStart),
        static_cast<elf::SEL_StayIndexChange>(&Recorder::onFinish)));
    // The adapter holds two callbacks with the same signature. The recorded words show that start
    // and finish were not swapped, and the unequal numbers 2 and 3 show the same for the
    // arguments.
    stay->onChangeStart(2, 3);
    stay->onChangeFinished(2, 3);
    EXPECT_EQ(r->log[r->log.size() - 2], "start:2,3");
    EXPECT_EQ(r->log.back(), "finish:2,3");

    ASSERT_TRUE(run("seen = ''"));
    engine::RefPtr<elf::OnStayIndexChangeScriptAdapter> script(elf::OnStayIndexChangeScriptAdapter::create());
    script->onChangeStart(2, 3); // no handler yet: nothing
    script->registerScriptHandler(handlerOf("h"));
    script->onChangeStart(2, 3);
    script->onChangeFinished(2, 3);
    // The script has one handler for both moments, told apart by the first argument: 0 for the
    // start, 1 for the finish, then the two indexes. The call made before registration left no
    // entry.
    EXPECT_EQ(text("seen"), "0,2,3;1,2,3;");

    engine::RefPtr<elf::ElfFuncInt> fi(elf::ElfFuncInt::create(r.get(), static_cast<elf::SEL_ElfFuncInt>(&Recorder::onInt)));
    // A null object is passed on as it is; the recorder ignores it and notes only the number.
    fi->execute(nullptr, 9);
    EXPECT_EQ(r->log.back(), "int:9");
}

} // namespace
