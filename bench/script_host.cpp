// Script handler calls, the per-frame path of every script update and timer.
// Figure: LuaEngine::executeFunctionByHandler with two pushed numbers (handler
// lookup, protected call with traceback, result conversion, stack clean-up).
// Anchor: the same function called with a bare lua_pcall from a global.
// Before: 218 ns against 73 ns (3.0x): each call looked the handler table and
// the traceback function up by name and moved the traceback twice. Both now sit
// in integer registry slots, go under the arguments with two inserts, and the
// closing settop drops them.
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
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

// The two above run one after the other, so on a loaded machine they can see
// different loads. This one alternates short blocks of each and keeps the
// fastest block of each kind: the ratio is the figure to read (at most 1.5).
void BM_HandlerOverRawPcallInterleaved(benchmark::State& state) {
    LuaEngine* e = scriptEngine();
    lua_State* L = e->getLuaState();
    lua_getglobal(L, "step");
    int handler = e->refFunction(-1);
    lua_settop(L, 0);
    constexpr int kBlock = 2000;
    using clock = std::chrono::steady_clock;
    double bestHandler = 1e9, bestRaw = 1e9;
    for (auto _ : state) {
        auto t0 = clock::now();
        for (int i = 0; i < kBlock; ++i) {
            e->pushFloat(1.0 / 60);
            e->pushInt(2);
            benchmark::DoNotOptimize(e->executeFunctionByHandler(handler, 2));
        }
        auto t1 = clock::now();
        for (int i = 0; i < kBlock; ++i) {
            lua_getglobal(L, "step");
            lua_pushnumber(L, 1.0 / 60);
            lua_pushinteger(L, 2);
            lua_pcall(L, 2, 1, 0);
            benchmark::DoNotOptimize(lua_tonumber(L, -1));
            lua_settop(L, 0);
        }
        auto t2 = clock::now();
        bestHandler = std::min(bestHandler, std::chrono::duration<double, std::nano>(t1 - t0).count() / kBlock);
        bestRaw = std::min(bestRaw, std::chrono::duration<double, std::nano>(t2 - t1).count() / kBlock);
    }
    e->removeScriptHandler(handler);
    state.counters["handler_ns"] = bestHandler;
    state.counters["raw_pcall_ns"] = bestRaw;
    state.counters["ratio"] = bestHandler / bestRaw;
}
BENCHMARK(BM_HandlerOverRawPcallInterleaved)->Iterations(300);

// A bound setter from a script, s:setPosition(x, y) in a loop of 1,000 calls,
// on a CCNode (self's class is the method's own) and on a CCLayer (self is a
// subclass, the common case: sprites, labels, layers), against the same loop
// calling an empty Lua method of a plain table.
void runSetPositionLoop(benchmark::State& state, const char* target) {
    LuaEngine* e = scriptEngine();
    lua_State* L = e->getLuaState();
    Lua_extends::openOn(L);
    e->executeString(
        "bench_objects = bench_objects or { node = CCNode:create(), layer = CCLayer:create(),"
        "  table = { setPosition = function() end } }\n"
        "bench_objects.node:retain() bench_objects.layer:retain()\n"
        "function bench_moveLoop(o) for i = 1, 1000 do o:setPosition(i, i) end end");
    for (auto _ : state) {
        lua_getglobal(L, "bench_moveLoop");
        lua_getglobal(L, "bench_objects");
        lua_getfield(L, -1, target);
        lua_remove(L, -2);
        lua_pcall(L, 1, 0, 0);
        lua_settop(L, 0);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
void BM_SetPositionOwnClass(benchmark::State& state) { runSetPositionLoop(state, "node"); }
void BM_SetPositionSubclass(benchmark::State& state) { runSetPositionLoop(state, "layer"); }
void BM_AnchorLuaMethodLoop(benchmark::State& state) { runSetPositionLoop(state, "table"); }
BENCHMARK(BM_SetPositionOwnClass);
BENCHMARK(BM_SetPositionSubclass);
BENCHMARK(BM_AnchorLuaMethodLoop);

} // namespace

BENCHMARK_MAIN();
