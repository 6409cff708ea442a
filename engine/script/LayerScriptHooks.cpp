// Delivers a layer's touches, keys and accelerometer readings to its script handlers.
#include "engine/scene/Scene.h"
#include "engine/script/LuaEngine.h"
#include <lua.hpp>

namespace engine {

namespace {

// Looked up on each event instead of being kept, so the hooks follow a change of engine. Without
// one, events are dropped and the touch hooks answer 0.
LuaEngine* engineOrNull() { return ScriptEngineManager::getInstance()->getScriptEngine(); }

int touch(Layer*, int handler, const char* event, float x, float y) {
    LuaEngine* e = engineOrNull();
    if (!e) return 0;
    e->pushString(event);
    e->pushFloat(x);
    e->pushFloat(y);
    // The handler's answer comes back as an int: true gives 1, 2.9 gives 2, nil gives 0. The call
    // also empties the Lua stack, so nothing has to be popped here.
    return e->executeFunctionByHandler(handler, 3);
}

int touches(Layer*, int handler, const char* event, const float* xyid, int count) {
    LuaEngine* e = engineOrNull();
    if (!e) return 0;
    lua_State* L = e->getLuaState();
    e->pushString(event);
    // One flat array with three numbers per touch: two touches fill slots 1 to 6, and xyid[3],
    // where the second touch begins, lands in slot 4.
    lua_createtable(L, count * 3, 0);
    for (int i = 0; i < count * 3; ++i) {
        lua_pushnumber(L, xyid[i]);
        lua_rawseti(L, -2, i + 1);
    }
    return e->executeFunctionByHandler(handler, 2);
}

void keypad(Layer*, int handler, const char* event) {
    LuaEngine* e = engineOrNull();
    if (!e) return;
    e->pushString(event);
    e->executeFunctionByHandler(handler, 1);
}

void accelerate(Layer*, int handler, double x, double y, double z, double ts) {
    LuaEngine* e = engineOrNull();
    if (!e) return;
    e->pushFloat(x);
    e->pushFloat(y);
    e->pushFloat(z);
    e->pushFloat(ts);
    // Unlike the other hooks, this one passes no event name, just the four numbers.
    e->executeFunctionByHandler(handler, 4);
}

} // namespace

void installLayerScriptHooks() {
    Layer::ScriptHooks h;
    h.touch = touch;
    h.touches = touches;
    h.keypad = keypad;
    h.accelerate = accelerate;
    Layer::setScriptHooks(h);
}

} // namespace engine
