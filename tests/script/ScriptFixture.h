#pragma once
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"
#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>

namespace script_testing {

// A fresh script state with every binding and extension opened.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        engine = engine::ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(engine, nullptr);
        L = engine->getLuaState();
    }

    // Runs code; true when it ran without error.
    bool run(const std::string& code) { return engine->executeString(code.c_str()) == 0; }

    // A handler for the global function `name`.
    int handlerOf(const char* name) {
        lua_getglobal(L, name);
        int h = engine->refFunction(-1);
        lua_pop(L, 1);
        return h;
    }

    double number(const char* global) {
        lua_getglobal(L, global);
        double v = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return v;
    }

    std::string text(const char* global) {
        lua_getglobal(L, global);
        const char* s = lua_tostring(L, -1);
        std::string v = s ? s : "";
        lua_pop(L, 1);
        return v;
    }

    // Runs `expression` protected and returns its error text ("" when none).
    std::string errorOf(const std::string& code) {
        std::string wrapped = "local ok, e = pcall(function() " + code + " end) lastError = ok and '' or tostring(e)";
        EXPECT_TRUE(run(wrapped));
        return text("lastError");
    }

    engine::LuaEngine* engine = nullptr;
    lua_State* L = nullptr;
};

} // namespace script_testing
