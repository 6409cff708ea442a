#pragma once
#include <cstddef>
#include <memory>
#include <string>

struct lua_State;
typedef int (*lua_CFunction)(lua_State*);

namespace engine {

namespace script {
class ScriptHeap;
}

class Node;
class Ref;

// Wires layers' touch, key and accelerometer events to their script handlers.
void installLayerScriptHooks();

// The Lua 5.1 host: one state, script files found through FileUtils, handler
// references to script functions and the one-value-per-object mapping that the
// generated bindings push engine objects through.
//
// Script handlers are positive integers issued from a counter that never goes
// back, so a removed handler can never call a function registered later.
class LuaEngine {
public:
    // A fresh state with the standard libraries, tolua and every registered
    // state opener applied. Installs the engine hooks on first use.
    static LuaEngine* create();
    // The installed engine; creates and installs one when none is set.
    static LuaEngine* defaultEngine();
    // Functions run on every new state after the standard libraries (the
    // engine's own binding registers itself here). Adding one twice does nothing.
    static void addStateOpener(lua_CFunction opener);

    ~LuaEngine();
    LuaEngine(const LuaEngine&) = delete;
    LuaEngine& operator=(const LuaEngine&) = delete;

    lua_State* getLuaState() const { return _state; }

    // --- running code; errors are logged as "[LUA ERROR] ..." and give a non-zero result
    int executeString(const char* code);
    // The file is located by FileUtils' search and run as a plain chunk.
    int executeScriptFile(const char* filename);
    int executeGlobalFunction(const char* functionName);
    // Prepends "<path>/?.lua" to package.path.
    void addSearchPath(const char* path);
    // Adds a module loader in front of the standard file loaders.
    void addLuaLoader(lua_CFunction loader);

    // --- handlers
    // A new handler for the function at the stack index (0 when it is not a function).
    int refFunction(int stackIndex);
    // Releases the function; 0 and unknown handlers are ignored.
    void removeScriptHandler(int handler);
    bool isLiveHandler(int handler) const;
    // Pushes the function of a handler (nil when none).
    void pushHandlerFunction(int handler);
    int liveHandlerCount() const;

    // Calls the handler with the numArgs values on top of the stack, protected.
    // Returns its first result as an integer (numbers truncated, booleans 0/1,
    // anything else 0). The stack is emptied afterwards, also when the handler
    // is missing and nothing is called.
    int executeFunctionByHandler(int handler, int numArgs);

    // --- argument stack
    void pushInt(int value);
    void pushFloat(double value);
    void pushBoolean(bool value);
    void pushString(const char* value);
    void pushString(const char* value, size_t length);
    void pushNil();
    // Pushes an engine object under a script type name ("CCNode", "CommonParamer", ...);
    // null pushes nil. The same object always gives the same script value.
    void pushObject(Ref* object, const char* typeName);
    void clean();

    // --- engine events
    int executeNodeEvent(Node* node, int handler, const char* event);
    int executeSchedule(int handler, float dt, Node* node = nullptr);
    // Drops the script value of an object (the object is being destroyed).
    void removeScriptObjectByObject(Ref* object);

    // --- assertions inside script-originated calls
    // Depth of bound native calls now running on behalf of scripts.
    static int bindingDepth();
    // Called by the binding trampoline around each bound call.
    static void enterBinding();
    // Leaves the bound call; returns true and fills `message` when an
    // assertion was raised during it.
    static bool leaveBinding(std::string& message);

private:
    LuaEngine();
    bool init();
    int callProtected(int numArgs, int numResults);

    // The state's memory; closed after the state (declared first).
    std::unique_ptr<script::ScriptHeap> _heap;
    lua_State* _state = nullptr;
    // Registry slots of the handler table and the traceback function: every
    // handler call reads both, and an integer slot is found without hashing a name.
    int _handlersRef = 0;
    int _tracebackRef = 0;
};

// Holds the installed script engine. Native code asks it before calling
// scripts, so that it runs without one (tests, tools).
class ScriptEngineManager {
public:
    static ScriptEngineManager* getInstance();
    LuaEngine* getScriptEngine() const { return _engine; }
    // Takes ownership; the previous engine (if another) is destroyed.
    void setScriptEngine(LuaEngine* engine);
    void removeScriptEngine();

private:
    ScriptEngineManager() = default;
    LuaEngine* _engine = nullptr;
};

} // namespace engine
