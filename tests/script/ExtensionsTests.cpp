/*
 * Checks the libraries added to the script engine: JSON, files, curl, sockets, XML and heap
 * snapshots, and the binding tables that scripts call into. Most tests run a chunk whose Lua
 * asserts make run fail. Input that is awkward to write inside a script, such as very deep or
 * broken XML, is built in C++ and handed over as a global. Bad XML comes back as nil and a message
 * instead of a raised error. The replacement test works without the fixture because it discards
 * and remakes the engine itself.
 */
#include "ScriptFixture.h"

using script_testing::ScriptTest;

namespace {

TEST_F(ScriptTest, ExtensionLibrariesAreReachable) {
    // lfs and curl are offered both as globals and through require, and the two routes must lead
    // to the same table.
    ASSERT_TRUE(run(R"(
        local json = require "cjson.safe"
        local t = json.decode('{"a": [1, 2, 3]}') assert(t.a[3] == 3)
        assert(json.decode('{broken') == nil)          -- the safe form returns nil, not an error
        assert(require("cjson").encode({1, 2}) == "[1,2]")
        assert(type(lfs.currentdir()) == "string" and require("lfs") == lfs)
        assert(require("luacurl") == curl and type(curl.new) == "function" and curl.OPT_URL)
        local socket = require "socket"
        assert(type(socket.tcp) == "function" and type(socket.gettime()) == "number")
        assert(require("socket.url").escape("a b") == "a%20b")
        assert(require("mime") and require("ltn12"))
        assert(type(snapshot) == "function")
    )"));
}

TEST_F(ScriptTest, XmlDocumentsBecomeTables) {
    // An element becomes a table with its tag at index 0, its attributes under their names and its
    // children from index 1. The comment node is dropped, which is why #doc is 2. A nil tag in
    // find matches any element, so the label is found by its id alone. Text is escaped on output
    // and restored on input: "a<b" is written as a&lt;b and reads back as "a<b".
    ASSERT_TRUE(run(R"(
        local doc = xml.eval('<ui name="main"><button id="ok" x="1">Go</button><!-- c --><label id="t">Hi &amp; bye</label></ui>')
        assert(doc[0] == "ui" and doc.name == "main" and #doc == 2)
        assert(doc:tag() == "ui")
        local b = doc:find("button") assert(b.id == "ok" and b[1] == "Go")
        assert(doc:find(nil, "id", "t")[1] == "Hi & bye")
        assert(doc:find("missing") == nil)
        local e = xml.new("item") e.count = "2" e:append("child")[1] = "a<b"
        local s = xml.str(e)
        assert(s:find('<item count="2">', 1, true) and s:find("<child>a&lt;b</child>", 1, true), s)
        assert(tostring(e) == s)
        local back = xml.eval(s) assert(back[0] == "item" and back[1][1] == "a<b")
        local none, message = xml.eval("<open>") assert(none == nil and type(message) == "string")
    )"));
}

TEST_F(ScriptTest, DeeplyNestedXmlIsRefused) {
    std::string deep;
    for (int i = 0; i < 400; ++i) deep += "<a>";
    // Closing every level keeps the document well formed, so depth alone is the reason for
    // refusing it.
    for (int i = 0; i < 400; ++i) deep += "</a>";
    lua_pushstring(L, deep.c_str());
    lua_setglobal(L, "deep");
    ASSERT_TRUE(run("local d, m = xml.eval(deep) refused = (d == nil) and m"));
    EXPECT_NE(text("refused"), "");
}

TEST_F(ScriptTest, HostileXmlIsRefusedBeforeTheParserRecurses) {
    // Deep enough to exhaust the stack if the parser ever saw it, and the same
    // nesting hidden from a naive scan behind '>' inside attribute values.
    std::string deep, hidden;
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    // Each piece is one opening tag whose attribute value holds "></a>". A scan that ended the tag
    // at the first '>' would count one opening and one closing each time and never get deeper than
    // 1, while the real nesting reaches 2000.
    for (int i = 0; i < 2000; ++i) hidden += "<a x=\"></a>\">";
    lua_pushstring(L, deep.c_str());
    lua_setglobal(L, "deep");
    lua_pushstring(L, hidden.c_str());
    lua_setglobal(L, "hidden");
    // An accepted document leaves an empty string here, so the searches below fail.
    ASSERT_TRUE(run("local d, m = xml.eval(deep) r1 = (d == nil) and m or ''\n"
                    "local h, n = xml.eval(hidden) r2 = (h == nil) and n or ''"));
    // Neither text closes its tags, so an ordinary parse error would refuse them too. Matching the
    // wording shows that the depth check was what stopped them.
    EXPECT_NE(text("r1").find("nesting deeper than"), std::string::npos) << text("r1");
    EXPECT_NE(text("r2").find("nesting deeper than"), std::string::npos) << text("r2");
}

TEST_F(ScriptTest, BrokenUtf8InXmlReadsAsQuestionMarks) {
    // A sequence cut short inside the text, and one cut short at its very end.
    lua_pushstring(L, "<t a=\"x\xE4\">b\xE4\x80</t>");
    lua_setglobal(L, "inside");
    lua_pushstring(L, "<t>ok</t>\xF0\x9F");
    lua_setglobal(L, "atEnd");
    ASSERT_TRUE(run("local d = xml.eval(inside) v1 = d and (d.a .. '|' .. d[1]) or 'nil'\n"
                    "local e = xml.eval(atEnd) v2 = e and e[1] or 'nil'"));
    EXPECT_EQ(text("v1"), "x?|b??");
    // F0 opens a four-byte sequence but only two bytes are left, so the reader has to stop at the
    // end of the string and still deliver the finished element.
    EXPECT_EQ(text("v2"), "ok");
}

TEST_F(ScriptTest, SnapshotSaysHowEachObjectIsReached) {
    // snapshot returns a table keyed by object, with the path to that object as the value.
    // Comparing keys from two snapshots therefore finds what appeared in between, here at least
    // the table stored in keep. The count is only a minimum because other objects may be new as
    // well.
    ASSERT_TRUE(run(R"(
        config = { items = { {}, {} } }
        local before = snapshot()
        local key = nil
        for k, v in pairs(before) do
            if v == "table _G.config.items[2]" then key = k end
        end
        assert(key, "no entry for the second item")
        keep = {}
        local after = snapshot()
        local added = 0
        for k, v in pairs(after) do if before[k] == nil then added = added + 1 found = v end end
        assert(added >= 1)
    )"));
}

} // namespace

namespace {

TEST(ScriptEngineReplacement, AnEngineMadeLaterHasEveryBindingAndExtension) {
    engine::ScriptEngineManager::getInstance()->removeScriptEngine();
    Lua_extends::init_lua_extends();
    // Drops the engine that was just set up, so defaultEngine below has to build another. That one
    // must carry all bindings although init_lua_extends is not called again.
    engine::ScriptEngineManager::getInstance()->removeScriptEngine();
    engine::LuaEngine* e = engine::LuaEngine::defaultEngine();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->executeString("assert(CCNode and SystemHelper and VeskEventManager and xml and snapshot and lfs)"
                               "assert(require('cjson.safe'))"),
              0);
}

} // namespace

namespace {

// Every operation scripts rely on, by class, as the binding must register it.
TEST_F(ScriptTest, FrameworkAndControllerClassesCarryTheirOperations) {
    struct Case {
        const char* cls;
        const char* members;
    } cases[] = {
        {"DirectorHelper", "getFrameSize setDesignResolutionSize"},
        {"ElfFunc", "new new_local delete create registerScriptHandler unregisterScriptHandler execute getScriptHandler"},
        {"FontManager", "setFontMap getInstance"},
        {"IOnStayIndexChangeListener", "onChangeStart onChangeFinished"},
        {"IVeskEventListener", "active resign removeEvents addEvent event"},
        {"LanguageManager", "setLanguageMap getInstance"},
        {"LuaCaller", "getInstance executeScriptFile checkIn checkOut call"},
        {"MapManager", "delete setMap getValue"},
        {"OnStayIndexChangeAdapter", "delete onChangeStart onChangeFinished"},
        {"OnStayIndexChangeScriptAdapter", "new new_local delete registerScriptHandler unregisterScriptHandler executeFunction onChangeStart onChangeFinished create"},
        {"SystemHelper", "currentTimeMillis initRandom random setSystemName getSystemName cleanUnusedTexture getPlatFormID setListener resetListener executeListener SystemEventPut setIgnoreBigTimeDelta"},
        {"TriggerAdapter", "new new_local delete trigger create"},
        {"TriggerListener", "trigger"},
        {"TriggerScriptAdapter", "new new_local delete registerScriptHandler unregisterScriptHandler trigger create"},
        {"VeskEventListener", "new new_local delete createWithTarget active resign removeEvents addEvent event"},
        {"VeskEventManager", "new new_local delete getInstance addEventListener removeEventListener eventInput registerScriptHandler unregisterScriptHandler"},
        {"VeskObject", "hasPrefix componentsSeparatedByString componentsJoinedByString insertObjects"},
    };
    for (const Case& c : cases) {
        lua_getglobal(L, c.cls);
        // This has to stop the test, because lua_getfield on a nil value raises a Lua error and no
        // protected call surrounds it here.
        ASSERT_TRUE(lua_istable(L, -1)) << c.cls;
        std::string all = c.members, name;
        // The loop runs one step past the end so that the last name, which no space follows, is
        // checked too. For "trigger" the seven letters are gathered at 0 to 6 and the check
        // happens at 7.
        for (size_t i = 0; i <= all.size(); ++i) {
            if (i < all.size() && all[i] != ' ') {
                name += all[i];
                continue;
            }
            if (name.empty()) continue;
            lua_getfield(L, -1, name.c_str());
            EXPECT_TRUE(lua_isfunction(L, -1)) << c.cls << ":" << name;
            // Puts the class table back at the top of the stack, where the next lookup by index -1
            // expects it.
            lua_pop(L, 1);
            name.clear();
        }
        lua_pop(L, 1);
    }
}

} // namespace
