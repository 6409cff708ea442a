#include "engine/script/LuaEngine.h"
#include "engine/script/ScriptTypes.h"
#include "lua/Lua_extends.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every row of the script surface table (class, member with its number of
// forms, field, constant with its value) is looked up in a script state opened
// as the boot opens it.
const char* const kSurfaceTable = ELF_SOURCE_DIR "/tests/tools/elf-api-docs/binding-surface.tsv";

// Rows that cannot exist on the desktop, with the reason. A name "" stands for
// every row of the class.
struct Exception {
    const char* cls;
    const char* name;
    const char* reason;
};
// (None: the desktop stand-ins of the Java bridges bind every row.)
const std::vector<Exception> kDesktopExceptions = {};

// Classes whose issue has not landed yet: their rows are checked and what is
// missing is printed, without failing. Shrink this list as they land.
const std::set<std::string> kClassesStillToCome = {};

// Engine classes the table names by role.
const std::map<std::string, std::string> kEngineNames = {
    {"engine object", "CCObject"},
    {"engine sprite", "CCSprite"},
    {"engine scene", "CCScene"},
    {"engine layer", "CCLayer"},
    {"engine action", "CCAction"},
    {"engine finite-time action", "CCFiniteTimeAction"},
    {"engine interval action", "CCActionInterval"},
    {"engine easing action", "CCActionEase"},
    {"engine instant action", "CCActionInstant"},
    {"engine particle system", "CCParticleSystemQuad"},
    {"engine HTTP request", "CCHttpRequest"},
    {"<engine HTTP request>", "CCHttpRequest"},
    {"<engine HTTP response>", "CCHttpResponse"},
    {"<engine HTTP client>", "CCHttpClient"},
};

std::string scriptName(const std::string& name) {
    auto it = kEngineNames.find(name);
    return it == kEngineNames.end() ? name : it->second;
}

struct Row {
    int line;
    std::string kind, cls, name, extra;
};

std::vector<Row> readSurface() {
    std::vector<Row> rows;
    std::ifstream in(kSurfaceTable);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (text.empty() || text[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream ss(text);
        std::string cell;
        while (std::getline(ss, cell, '\t')) cells.push_back(cell);
        cells.resize(4);
        rows.push_back({line, cells[0], cells[1], cells[2], cells[3]});
    }
    return rows;
}

class BindingSurface : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        auto* lua = engine::ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(lua, nullptr);
        L = lua->getLuaState();
    }

    // Pushes the class table (nil when there is none).
    void pushClass(const std::string& cls) {
        if (cls == "_G") {
            lua_pushvalue(L, LUA_GLOBALSINDEX);
            return;
        }
        lua_getglobal(L, scriptName(cls).c_str());
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_pushnil(L);
        }
    }

    // "" when the row is there, else what is wrong.
    std::string check(const Row& row) {
        int top = lua_gettop(L);
        std::string problem = checkOnStack(row);
        lua_settop(L, top);
        return problem;
    }

    std::string checkOnStack(const Row& row) {
        pushClass(row.cls);
        if (lua_isnil(L, -1)) return "no class " + scriptName(row.cls);
        int cls = lua_gettop(L);
        if (row.kind == "class") return checkBase(cls, row.name);
        if (row.kind == "member") return checkMember(cls, row);
        if (row.kind == "field") return checkField(cls, row.name);
        if (row.kind == "constant") {
            lua_getfield(L, cls, row.name.c_str());
            if (!lua_isnumber(L, -1)) return "no constant";
            double value = lua_tonumber(L, -1);
            if (value != std::stod(row.extra)) return "value " + std::to_string(value);
            return "";
        }
        return "unknown kind " + row.kind;
    }

    // The class's base is the class the table names (none: tolua's common base).
    std::string checkBase(int cls, const std::string& base) {
        if (!lua_getmetatable(L, cls)) return "no base";
        if (base == "none") {
            lua_getfield(L, LUA_REGISTRYINDEX, "tolua_commonclass");
        } else {
            lua_getglobal(L, scriptName(base).c_str());
        }
        return lua_rawequal(L, -1, -2) ? "" : "base is not " + scriptName(base);
    }

    // Members are bound on the class itself (inherited statics would check
    // the base's class table and refuse this one), with their number of forms.
    std::string checkMember(int cls, const Row& row) {
        int forms = engine::script::boundForms(L, cls, row.name.c_str());
        if (forms == 0) return "not bound on the class";
        if (row.extra == "standard") {
            if (row.name == "new_local" && engine::script::boundForms(L, cls, ".call") == 0) {
                return "the class table cannot be called";
            }
            return "";
        }
        if (row.extra.rfind("forms=", 0) == 0) {
            int expected = std::stoi(row.extra.substr(6));
            if (forms != expected) return std::to_string(forms) + " forms, not " + std::to_string(expected);
        }
        lua_pushstring(L, row.name.c_str());
        lua_rawget(L, cls);
        return lua_isfunction(L, -1) ? "" : "not a function";
    }

    // Fields are read through tolua's getter table of the class.
    std::string checkField(int cls, const std::string& name) {
        lua_pushliteral(L, ".get");
        lua_rawget(L, cls);
        if (!lua_istable(L, -1)) return "no fields";
        lua_getfield(L, -1, name.c_str());
        return lua_isfunction(L, -1) ? "" : "no field";
    }

    lua_State* L = nullptr;
};

const char* desktopReason(const Row& row) {
    for (const Exception& e : kDesktopExceptions) {
        if (row.cls == e.cls && (!e.name[0] || row.name == e.name)) return e.reason;
    }
    return nullptr;
}

} // namespace

TEST_F(BindingSurface, EveryRowOfTheTableIsReachableFromScripts) {
    std::vector<Row> rows = readSurface();
    ASSERT_GT(rows.size(), 2000u) << "cannot read " << kSurfaceTable;
    std::map<std::string, std::vector<std::string>> toCome;
    std::set<std::string> toComeSeen;
    std::string missing;
    int missingRows = 0;
    for (const Row& row : rows) {
        std::string problem = check(row);
        std::string where = std::to_string(row.line) + ": " + row.kind + " " + row.cls + " " + row.name;
        if (const char* reason = desktopReason(row)) {
            std::cout << "[ desktop  ] " << where << ": " << reason << "\n";
            continue;
        }
        if (kClassesStillToCome.count(row.cls)) {
            toComeSeen.insert(row.cls);
            if (!problem.empty()) toCome[row.cls].push_back(where + " (" + problem + ")");
            continue;
        }
        if (!problem.empty()) {
            missing += "  " + where + " (" + problem + ")\n";
            ++missingRows;
        }
    }
    EXPECT_EQ(missingRows, 0) << "rows missing from the script state:\n" << missing;
    for (const std::string& cls : kClassesStillToCome) {
        auto it = toCome.find(cls);
        if (it == toCome.end()) {
            std::cout << "[ to come  ] " << cls << ": every row is there now; take it off the list\n";
            continue;
        }
        bool absent = it->second.front().find("(no class ") != std::string::npos;
        std::cout << "[ to come  ] " << cls << ": " << it->second.size() << " rows missing"
                  << (absent ? " (no class yet)" : "") << "\n";
        if (!absent) {
            for (const std::string& line : it->second) std::cout << "              " << line << "\n";
        }
    }
    for (const std::string& cls : kClassesStillToCome) {
        EXPECT_TRUE(toComeSeen.count(cls)) << cls << " is on the still-to-come list but not in the table";
    }
}

TEST_F(BindingSurface, ClassConstantsOverloadOrderAndCallsByScripts) {
    // The checks see a wrong row.
    EXPECT_NE(check({0, "member", "ElfNode", "addChild", "forms=2"}), "");
    EXPECT_NE(check({0, "member", "BarNode", "removeFromParent", "forms=1"}), ""); // only inherited
    EXPECT_NE(check({0, "constant", "_G", "Vertical", "0"}), "");
    EXPECT_NE(check({0, "class", "BarNode", "CCSprite", ""}), "");
    EXPECT_NE(check({0, "field", "StyleRange", "nothing", ""}), "");
    // Class constants of the HTTP request, which the table leaves to the text.
    const std::pair<const char*, int> httpKinds[] = {
        {"kHttpGet", 0}, {"kHttpPost", 1}, {"kHttpPut", 2}, {"kHttpDelete", 3}, {"kHttpUnkown", 4}};
    lua_getglobal(L, "CCHttpRequest");
    ASSERT_TRUE(lua_istable(L, -1));
    for (const auto& kind : httpKinds) {
        lua_getfield(L, -1, kind.first);
        EXPECT_TRUE(lua_isnumber(L, -1)) << kind.first;
        EXPECT_EQ(lua_tonumber(L, -1), kind.second) << kind.first;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    // The counted forms are real: each arity of addChild reaches the node,
    // and a fourth argument fails every form with the first one's message.
    ASSERT_EQ(luaL_dostring(L, R"(
        local parent = ElfNode:create()
        parent:addChild(ElfNode:create())
        parent:addChild(ElfNode:create(), 2)
        parent:addChild(ElfNode:create(), 3, 7)
        local ok, e = pcall(function() parent:addChild(ElfNode:create(), 1, 2, 3) end)
        surfaceResult = parent:getChildrenCount() .. ' ' .. NodeHelper:getChildByIndex(parent, 2):getTag() .. ' ' ..
                        tostring(ok) .. ' ' .. tostring(string.find(e, "error in function 'addChild'.", 1, true) ~= nil))"),
              0)
        << lua_tostring(L, -1);
    lua_getglobal(L, "surfaceResult");
    EXPECT_STREQ(lua_tostring(L, -1), "3 7 false true");
    lua_pop(L, 1);
}
