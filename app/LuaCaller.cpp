/*
 * Keeps script handlers under names and runs them with one text argument. The registry owns what
 * it holds: checkIn() first calls checkOut(), which removes the handler already under that name
 * and releases it in the script engine. call() looks the name up each time, so a replaced function
 * is used from the next call on.
 */
#include "app/LuaCaller.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/script/LuaEngine.h"

namespace elf {

namespace {
engine::LuaEngine* scriptEngine() { return engine::ScriptEngineManager::getInstance()->getScriptEngine(); }
} // namespace

LuaCaller* LuaCaller::getInstance() {
    static LuaCaller* instance = new LuaCaller(); // never destroyed
    return instance;
}

LuaCaller::~LuaCaller() = default;

void LuaCaller::checkIn(const char* name, int handler) {
    if (!name) {
        // The handler was handed over but has no name to be stored under, so it is released here
        // instead of staying referenced.
        if (handler) engine::Node::releaseScriptHandler(handler);
        return;
    }
    checkOut(name);
    if (handler) _handlers[name] = handler;
}

void LuaCaller::checkOut(const char* name) {
    if (!name) return;
    auto it = _handlers.find(name);
    if (it == _handlers.end()) return;
    int h = it->second;
    _handlers.erase(it);
    if (h)
        if (engine::LuaEngine* e = scriptEngine()) e->removeScriptHandler(h);
}

int LuaCaller::call(const char* name, const char* text) {
    if (!name) return 0;
    auto it = _handlers.find(name);
    if (it == _handlers.end() || it->second == 0) return 0;
    engine::LuaEngine* e = scriptEngine();
    if (!e) return 0;
    e->pushString(text); // a null text arrives as nil
    int result = e->executeFunctionByHandler(it->second, 1);
    e->clean();
    return result;
}

void LuaCaller::executeScriptFile(const char* path) {
    if (!path) return;
    std::string full = engine::FileUtils::getInstance()->fullPathForFilename(path);
    engine::LuaEngine::defaultEngine()->executeScriptFile(full.c_str());
}

// The number stays owned by the registry: a caller must not release it, and replacing or checking
// out the name ends its use.
int LuaCaller::handlerFor(const char* name) const {
    if (!name) return 0;
    auto it = _handlers.find(name);
    return it == _handlers.end() ? 0 : it->second;
}

} // namespace elf
