#pragma once
#include "engine/script/LuaEngine.h"
#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>

namespace testing_support {

// Runs script code that sets the global `result`; returns it as text, or
// "error: ..." when the code raised an error.
inline std::string evalScript(engine::LuaEngine* lua, const std::string& code) {
    std::string wrapped =
        "result = nil local ok, e = pcall(function() " + code + " end) if not ok then result = 'error: ' .. tostring(e) end";
    EXPECT_EQ(lua->executeString(wrapped.c_str()), 0);
    lua_State* L = lua->getLuaState();
    lua_getglobal(L, "result");
    const char* s = lua_tostring(L, -1);
    std::string v = s ? s : "nil";
    lua_pop(L, 1);
    return v;
}

} // namespace testing_support
