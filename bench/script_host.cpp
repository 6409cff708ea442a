// Script handler calls, the per-frame path of every script update and timer.
// Figure: LuaEngine::executeFunctionByHandler with two pushed numbers (handler
// lookup, protected call with traceback, result conversion, stack clean-up).
// Anchor: the same function called with a bare lua_pcall from a global.
#include "engine/script/LuaEngine.h"
#include <benchmark/benchmark.h>
#include <lua.hpp>

using namespace engine;

namespace {

LuaEngine* scriptEngine() {
    static LuaEngine* e = [] {
        LuaEngine* le = LuaEngine::defaultEngine();
        le->executeString("acc = 0 function step(dt, n) acc = acc + dt * n return acc end");
        return le;
    }();
    return e;
}

void BM_HandlerCall(benchmark::State& state) {
    LuaEngine* e = scriptEngine();
    lua_State* L = e->getLuaState();
    lua_getglobal(L, "step");
    int handler = e->refFunction(-1);
    lua_settop(L, 0);
    for (auto _ : state) {
        e->pushFloat(1.0 / 60);
        e->pushInt(2);
        benchmark::DoNotOptimize(e->executeFunctionByHandler(handler, 2));
    }
    e->removeScriptHandler(handler);
}
BENCHMARK(BM_HandlerCall);

void BM_AnchorRawPcall(benchmark::State& state) {
    lua_State* L = scriptEngine()->getLuaState();
    for (auto _ : state) {
        lua_getglobal(L, "step");
        lua_pushnumber(L, 1.0 / 60);
        lua_pushinteger(L, 2);
        lua_pcall(L, 2, 1, 0);
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_settop(L, 0);
    }
}
BENCHMARK(BM_AnchorRawPcall);

} // namespace

BENCHMARK_MAIN();
