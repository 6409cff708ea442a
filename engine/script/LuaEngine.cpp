#include "engine/script/LuaEngine.h"
#include "engine/script/ScriptHeap.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Assert.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "engine/script/ScriptTypes.h"
#include "engine/script/ToluaBridge.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// Registry keys of the host's own tables.
const char* const kHandlerTable = "elf.handlers";
// Every mapped object's script value, weakly; the values of engine-owned
// objects are also pinned until the object dies, so they keep their identity
// (and any fields a script set on them) while no script holds them.
const char* const kObjectTable = "elf.objects";
const char* const kPinnedTable = "elf.pinned";
const char* const kTraceback = "elf.traceback";
const char* const kLastTraceback = "elf.last_traceback";

// Handler ids are shared by every state and never reused within the process.
int sNextHandler = 1;

// Object ids key the two object tables. An id goes back to the free list when
// its object leaves the mapping (the object forgets it then, so no holder is
// left) and is handed out again first: ids stay small and dense, and the
// tables keep their entries in their array part (a 16-byte slot each instead
// of a 40-byte hash node, and no rehash as ever larger ids arrive) however
// long a game runs. Ids still held by objects of a closed state are never
// freed, so they cannot be handed out twice.
int sNextObjectId = 1;
std::vector<int>& freeObjectIds() {
    static auto* ids = new std::vector<int>; // outlives objects destroyed at exit
    return *ids;
}
int takeObjectId() {
    std::vector<int>& ids = freeObjectIds();
    if (ids.empty()) return sNextObjectId++;
    int id = ids.back();
    ids.pop_back();
    return id;
}

std::vector<lua_CFunction>& stateOpeners() {
    static std::vector<lua_CFunction> openers;
    return openers;
}

// Binding depth and the assertion raised during it (only the first one counts).
int sBindingDepth = 0;
int sPendingDepth = 0;
std::string& pendingMessage() {
    static std::string message;
    return message;
}

void pushRegistryTable(lua_State* L, const char* key) {
    lua_getfield(L, LUA_REGISTRYINDEX, key);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, key);
    }
}

void pushObjectTable(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kObjectTable);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_newtable(L);
        lua_pushliteral(L, "v");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kObjectTable);
    }
}

// A handler's answer: numbers truncated toward zero, booleans 0/1, anything else 0.
int resultAsInt(lua_State* L, int index) {
    switch (lua_type(L, index)) {
    case LUA_TNUMBER: {
        double v = lua_tonumber(L, index);
        if (!(v == v)) return 0;
        if (v >= 2147483647.0) return 2147483647;
        if (v <= -2147483648.0) return -2147483647 - 1;
        return static_cast<int>(v);
    }
    case LUA_TBOOLEAN: return lua_toboolean(L, index);
    default: return 0;
    }
}

LuaEngine* currentEngine() { return ScriptEngineManager::getInstance()->getScriptEngine(); }

void onRefDestroyed(Ref* object) {
    if (LuaEngine* e = currentEngine()) e->removeScriptObjectByObject(object);
}

void releaseHandler(int handler) {
    if (LuaEngine* e = currentEngine()) e->removeScriptHandler(handler);
}

void onNodeEvent(Node* node, int handler, const char* event) {
    if (LuaEngine* e = currentEngine()) e->executeNodeEvent(node, handler, event);
}

void onNodeUpdate(Node* node, int handler, float dt) {
    if (LuaEngine* e = currentEngine()) e->executeSchedule(handler, dt, node);
}

// A call-function action made from a script function; the node form passes its target.
void onCallFunc(CallFunc* action, int handler) {
    LuaEngine* e = currentEngine();
    if (!e) return;
    int args = 0;
    if (dynamic_cast<CallFuncN*>(action)) {
        e->pushObject(action->getTarget(), "CCNode");
        args = 1;
    }
    e->executeFunctionByHandler(handler, args);
}

// A tapped menu item: (tag, item).
void onMenuItem(MenuItem* item, int handler) {
    LuaEngine* e = currentEngine();
    if (!e) return;
    e->pushInt(item->getTag());
    e->pushObject(item, "CCMenuItem");
    e->executeFunctionByHandler(handler, 2);
}

void onNotification(int handler, const char* name, Ref* object) {
    LuaEngine* e = currentEngine();
    if (!e) return;
    e->pushString(name);
    e->pushObject(object, "CCObject");
    e->executeFunctionByHandler(handler, 2);
}

void onAssert(const char* message, const char*, int) {
    if (sBindingDepth > 0 && sPendingDepth == 0) {
        sPendingDepth = sBindingDepth;
        pendingMessage() = message ? message : "";
    }
}

void installHooks() {
    static bool installed = false;
    // Layers call their touch, key and accelerometer handlers through these.
    installLayerScriptHooks();
    if (installed) return;
    installed = true;
    Ref::setDestroyHook(onRefDestroyed);
    Node::setScriptHandlerReleaser(releaseHandler);
    Node::setScriptEventHook(onNodeEvent);
    Scheduler::setUpdateScriptHook(onNodeUpdate);
    CallFunc::setScriptHook(onCallFunc);
    NotificationCenter::setScriptHook(onNotification);
    MenuItem::setScriptHook(onMenuItem);
    setAssertHook(onAssert);
}

// The error handler of protected calls: returns the message and keeps the
// stack at the error for the log lines after the error line.
int traceback(lua_State* L) {
    const char* msg = lua_tostring(L, 1);
    if (!msg) msg = lua_isnil(L, 1) ? "nil" : luaL_typename(L, 1);
    lua_settop(L, 1);
    lua_pushstring(L, msg); // 2: the result
    lua_getfield(L, LUA_GLOBALSINDEX, "debug");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "traceback");
        if (lua_isfunction(L, -1)) {
            lua_pushliteral(L, "");
            lua_pushinteger(L, 2);
            if (lua_pcall(L, 2, 1, 0) == 0 && lua_isstring(L, -1)) lua_setfield(L, LUA_REGISTRYINDEX, kLastTraceback);
        }
    }
    lua_settop(L, 2);
    return 1;
}

// The real bound function is upvalue 1; calling it protected keeps the depth
// count right when its argument check raises an error.
int bindingTrampoline(lua_State* L) {
    int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    LuaEngine::enterBinding();
    int status = lua_pcall(L, n, LUA_MULTRET, 0);
    bool asserted;
    {
        // lua_error jumps over C++ destructors: the message must be a Lua
        // string, and the C++ one gone, before it is raised.
        std::string assertion;
        asserted = LuaEngine::leaveBinding(assertion);
        if (asserted && status == 0) {
            lua_settop(L, 0);
            lua_pushlstring(L, assertion.data(), assertion.size());
        }
    }
    if (status != 0 || asserted) return lua_error(L);
    return lua_gettop(L);
}

} // namespace

// ------------------------------------------------------------------ tolua support

namespace script {

void pushRefObject(lua_State* L, Ref* object, void* address, const char* type) {
    if (!object || !type) {
        lua_pushnil(L);
        return;
    }
    type = mostDerivedType(L, object, address, type);
    luaL_getmetatable(L, type);
    bool known = lua_istable(L, -1);
    lua_pop(L, 1);
    if (!known) {
        // tolua would push nothing at all for a type it does not know.
        log("[LUA ERROR] script type %s is not registered", type);
        lua_pushnil(L);
        return;
    }
    int top = lua_gettop(L);
    tolua_pushusertype(L, address, type);
    if (lua_gettop(L) != top + 1 || !lua_isuserdata(L, -1)) {
        lua_settop(L, top);
        lua_pushnil(L);
        return;
    }
    pushObjectTable(L);
    if (object->_scriptRefId == 0) object->_scriptRefId = takeObjectId();
    lua_rawgeti(L, -1, object->_scriptRefId);
    bool mapped = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!mapped) {
        lua_pushvalue(L, -2);
        lua_rawseti(L, -2, object->_scriptRefId);
        pushRegistryTable(L, kPinnedTable);
        lua_pushvalue(L, -3);
        lua_rawseti(L, -2, object->_scriptRefId);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

void adoptRefObject(lua_State* L, Ref* object) {
    if (!object || object->_scriptRefId == 0) return;
    pushRegistryTable(L, kPinnedTable);
    lua_pushnil(L);
    lua_rawseti(L, -2, object->_scriptRefId);
    lua_pop(L, 1);
}

int isFunction(lua_State* L, int lo, tolua_Error* err) {
    if (lua_isfunction(L, lo)) return 1;
    err->index = lo;
    err->array = 0;
    err->type = "LUA_FUNCTION";
    return 0;
}

int refFunction(lua_State* L, int lo) {
    if (!lua_isfunction(L, lo)) return 0;
    int handler = sNextHandler++;
    pushRegistryTable(L, kHandlerTable);
    lua_pushvalue(L, lo);
    lua_rawseti(L, -2, handler);
    lua_pop(L, 1);
    return handler;
}

void registerFunction(lua_State* L, const char* name, lua_CFunction func) {
    noteRegistration(L, name);
    lua_pushstring(L, name);
    lua_pushcfunction(L, func);
    lua_pushcclosure(L, bindingTrampoline, 1);
    lua_rawset(L, -3);
}

} // namespace script

// ------------------------------------------------------------------ manager

ScriptEngineManager* ScriptEngineManager::getInstance() {
    static ScriptEngineManager* instance = new ScriptEngineManager(); // lives for the process
    return instance;
}

void ScriptEngineManager::setScriptEngine(LuaEngine* engine) {
    if (engine == _engine) return;
    LuaEngine* old = _engine;
    _engine = engine;
    delete old;
}

void ScriptEngineManager::removeScriptEngine() {
    LuaEngine* old = _engine;
    _engine = nullptr;
    delete old;
}

// ------------------------------------------------------------------ engine

LuaEngine* LuaEngine::create() {
    auto* e = new LuaEngine();
    if (e->init()) return e;
    delete e;
    return nullptr;
}

LuaEngine* LuaEngine::defaultEngine() {
    ScriptEngineManager* m = ScriptEngineManager::getInstance();
    if (!m->getScriptEngine()) m->setScriptEngine(create());
    return m->getScriptEngine();
}

void LuaEngine::addStateOpener(lua_CFunction opener) {
    auto& list = stateOpeners();
    if (opener && std::find(list.begin(), list.end(), opener) == list.end()) list.push_back(opener);
}

LuaEngine::LuaEngine() = default;

LuaEngine::~LuaEngine() {
    if (_state) lua_close(_state);
}

bool LuaEngine::init() {
    installHooks();
    _heap = std::make_unique<script::ScriptHeap>();
    _state = _heap->newState();
    if (!_state) {
        log("[LUA ERROR] %s", "cannot create the script state");
        return false;
    }
    luaL_openlibs(_state);
    tolua_open(_state);
    script::installCheckedCast(_state);
    // Made once: handler calls run every frame and should not allocate.
    lua_pushcfunction(_state, traceback);
    lua_pushvalue(_state, -1);
    lua_setfield(_state, LUA_REGISTRYINDEX, kTraceback);
    _tracebackRef = luaL_ref(_state, LUA_REGISTRYINDEX);
    pushRegistryTable(_state, kHandlerTable);
    _handlersRef = luaL_ref(_state, LUA_REGISTRYINDEX);
    for (lua_CFunction opener : stateOpeners()) {
        lua_pushcfunction(_state, opener);
        if (lua_pcall(_state, 0, 0, 0) != 0) {
            log("[LUA ERROR] %s", lua_tostring(_state, -1));
            lua_pop(_state, 1);
        }
    }
    script::installClassLookup(_state);
    lua_settop(_state, 0);
    return true;
}

// Logs the error on top of the stack (and pops it), the stack on the lines after.
static void logCallError(lua_State* L) {
    const char* msg = lua_tostring(L, -1);
    log("[LUA ERROR] %s", msg ? msg : "(error object is not a string)");
    lua_pop(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, kLastTraceback);
    if (const char* tb = lua_tostring(L, -1)) {
        while (*tb == '\n') ++tb;
        if (*tb) log("%s", tb);
    }
    lua_pop(L, 1);
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, kLastTraceback);
}

int LuaEngine::callProtected(int numArgs, int numResults) {
    int base = lua_gettop(_state) - numArgs; // the function's index
    lua_rawgeti(_state, LUA_REGISTRYINDEX, _tracebackRef);
    lua_insert(_state, base);
    int status = lua_pcall(_state, numArgs, numResults, base);
    lua_remove(_state, base);
    if (status != 0) logCallError(_state);
    return status;
}

int LuaEngine::executeString(const char* code) {
    if (!code) return 1;
    if (luaL_loadbuffer(_state, code, strlen(code), code) != 0) {
        log("[LUA ERROR] %s", lua_tostring(_state, -1));
        lua_settop(_state, 0);
        return 1;
    }
    int status = callProtected(0, 0);
    lua_settop(_state, 0);
    return status;
}

int LuaEngine::executeScriptFile(const char* filename) {
    if (!filename) return 1;
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(filename);
    std::vector<uint8_t> data;
    if (!fu->getFileData(full, data)) {
        log("[LUA ERROR] cannot open %s", filename);
        return 1;
    }
    std::string chunkName = "@" + full;
    if (luaL_loadbuffer(_state, reinterpret_cast<const char*>(data.data()), data.size(), chunkName.c_str()) != 0) {
        log("[LUA ERROR] %s", lua_tostring(_state, -1));
        lua_settop(_state, 0);
        return 1;
    }
    int status = callProtected(0, 0);
    lua_settop(_state, 0);
    return status;
}

int LuaEngine::executeGlobalFunction(const char* functionName) {
    if (!functionName) return 0;
    lua_getglobal(_state, functionName);
    if (!lua_isfunction(_state, -1)) {
        log("[LUA ERROR] name '%s' does not represent a Lua function", functionName);
        lua_settop(_state, 0);
        return 0;
    }
    int result = 0;
    if (callProtected(0, 1) == 0) {
        result = resultAsInt(_state, -1);
    }
    lua_settop(_state, 0);
    return result;
}

void LuaEngine::addSearchPath(const char* path) {
    if (!path) return;
    lua_getglobal(_state, "package");
    lua_getfield(_state, -1, "path");
    const char* current = lua_tostring(_state, -1);
    std::string p = std::string(path) + "/?.lua;" + (current ? current : "");
    lua_pop(_state, 1);
    lua_pushstring(_state, p.c_str());
    lua_setfield(_state, -2, "path");
    lua_pop(_state, 1);
}

void LuaEngine::addLuaLoader(lua_CFunction loader) {
    if (!loader) return;
    lua_getglobal(_state, "package");
    lua_getfield(_state, -1, "loaders");
    if (lua_istable(_state, -1)) {
        // Shift everything after the preload searcher up one slot, then put the
        // new loader in slot 2, ahead of the file loaders.
        int n = static_cast<int>(lua_objlen(_state, -1));
        for (int i = n; i >= 2; --i) {
            lua_rawgeti(_state, -1, i);
            lua_rawseti(_state, -2, i + 1);
        }
        lua_pushcfunction(_state, loader);
        lua_rawseti(_state, -2, 2);
    }
    lua_pop(_state, 2);
}

// ------------------------------------------------------------------ handlers

int LuaEngine::refFunction(int stackIndex) {
    if (stackIndex < 0 && stackIndex > LUA_REGISTRYINDEX) stackIndex = lua_gettop(_state) + stackIndex + 1;
    return script::refFunction(_state, stackIndex);
}

void LuaEngine::removeScriptHandler(int handler) {
    if (handler == 0 || !_state) return;
    pushRegistryTable(_state, kHandlerTable);
    lua_pushnil(_state);
    lua_rawseti(_state, -2, handler);
    lua_pop(_state, 1);
}

bool LuaEngine::isLiveHandler(int handler) const {
    if (handler == 0) return false;
    pushRegistryTable(_state, kHandlerTable);
    lua_rawgeti(_state, -1, handler);
    bool live = lua_isfunction(_state, -1);
    lua_pop(_state, 2);
    return live;
}

void LuaEngine::pushHandlerFunction(int handler) {
    lua_rawgeti(_state, LUA_REGISTRYINDEX, _handlersRef);
    lua_rawgeti(_state, -1, handler);
    lua_replace(_state, -2);
}

int LuaEngine::liveHandlerCount() const {
    pushRegistryTable(_state, kHandlerTable);
    int n = 0;
    lua_pushnil(_state);
    while (lua_next(_state, -2)) {
        ++n;
        lua_pop(_state, 1);
    }
    lua_pop(_state, 1);
    return n;
}

int LuaEngine::executeFunctionByHandler(int handler, int numArgs) {
    // The per-frame path of every script update and timer: the traceback and
    // the function go under the arguments with two inserts, and the final
    // settop drops the traceback with the result.
    lua_State* L = _state;
    int top = lua_gettop(L);
    if (numArgs < 0) numArgs = 0;
    if (numArgs > top) numArgs = top;
    int base = top - numArgs + 1;
    lua_rawgeti(L, LUA_REGISTRYINDEX, _tracebackRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, _handlersRef);
    lua_rawgeti(L, -1, handler);
    lua_replace(L, -2);
    if (!lua_isfunction(L, -1)) {
        lua_settop(L, 0);
        return 0;
    }
    lua_insert(L, base);
    lua_insert(L, base);
    int result = 0;
    if (lua_pcall(L, numArgs, 1, base) == 0) {
        result = resultAsInt(L, -1);
    } else {
        logCallError(L);
    }
    lua_settop(L, 0);
    return result;
}

// ------------------------------------------------------------------ stack

void LuaEngine::pushInt(int value) { lua_pushinteger(_state, value); }
void LuaEngine::pushFloat(double value) { lua_pushnumber(_state, value); }
void LuaEngine::pushBoolean(bool value) { lua_pushboolean(_state, value ? 1 : 0); }
void LuaEngine::pushString(const char* value) {
    if (value) lua_pushstring(_state, value);
    else lua_pushnil(_state);
}
void LuaEngine::pushString(const char* value, size_t length) {
    if (value) lua_pushlstring(_state, value, length);
    else lua_pushnil(_state);
}
void LuaEngine::pushNil() { lua_pushnil(_state); }
void LuaEngine::pushObject(Ref* object, const char* typeName) {
    if (!object || !typeName) {
        lua_pushnil(_state);
        return;
    }
    script::pushRefObject(_state, object, object, typeName);
}
void LuaEngine::clean() { lua_settop(_state, 0); }

// ------------------------------------------------------------------ events

int LuaEngine::executeNodeEvent(Node* node, int handler, const char* event) {
    (void)node;
    if (!handler || !event) return 0;
    pushString(event);
    return executeFunctionByHandler(handler, 1);
}

int LuaEngine::executeSchedule(int handler, float dt, Node* node) {
    (void)node;
    if (!handler) return 0;
    pushFloat(dt);
    return executeFunctionByHandler(handler, 1);
}

void LuaEngine::removeScriptObjectByObject(Ref* object) {
    if (!object || object->_scriptRefId == 0 || !_state) return;
    lua_State* L = _state;
    int top = lua_gettop(L);
    pushRegistryTable(L, kPinnedTable);
    lua_pushnil(L);
    lua_rawseti(L, -2, object->_scriptRefId);
    lua_pop(L, 1);
    pushObjectTable(L);
    lua_rawgeti(L, -1, object->_scriptRefId);
    if (lua_isuserdata(L, -1)) {
        void** slot = static_cast<void**>(lua_touserdata(L, -1));
        void* address = *slot;
        // Forget the address in tolua's boxes so a new object at the same
        // address gets a value of its own, and stop any collector of it.
        if (lua_getmetatable(L, -1)) {
            lua_pushstring(L, "tolua_ubox");
            lua_rawget(L, -2);
            if (lua_istable(L, -1)) {
                lua_pushlightuserdata(L, address);
                lua_pushnil(L);
                lua_rawset(L, -3);
            }
            lua_pop(L, 2);
        }
        const char* tables[] = {"tolua_ubox", "tolua_gc"};
        for (const char* t : tables) {
            lua_pushstring(L, t);
            lua_rawget(L, LUA_REGISTRYINDEX);
            if (lua_istable(L, -1)) {
                lua_pushlightuserdata(L, address);
                lua_pushnil(L);
                lua_rawset(L, -3);
            }
            lua_pop(L, 1);
        }
        *slot = nullptr; // later calls through this value see a null self
    }
    lua_pop(L, 1);
    lua_pushnil(L);
    lua_rawseti(L, -2, object->_scriptRefId);
    lua_settop(L, top);
    freeObjectIds().push_back(object->_scriptRefId);
    object->_scriptRefId = 0;
}

// ------------------------------------------------------------------ assertions

int LuaEngine::bindingDepth() { return sBindingDepth; }

void LuaEngine::enterBinding() { ++sBindingDepth; }

bool LuaEngine::leaveBinding(std::string& message) {
    bool asserted = false;
    if (sPendingDepth != 0 && sPendingDepth >= sBindingDepth) {
        message = pendingMessage();
        pendingMessage().clear();
        sPendingDepth = 0;
        asserted = true;
    }
    if (sBindingDepth > 0) --sBindingDepth;
    return asserted;
}

} // namespace engine
