/*
 * Maps controller names to creator functions and builds controllers on demand. A native name has
 * just a creator; a script name also has a handler, and its creator is VeskController::create, so
 * a script controller begins as a plain instance that getController names and then passes to the
 * handler. The script registration calls keep both maps in step, and the factory releases a
 * handler when its name is unregistered or registered again, or when the factory is destroyed.
 */
#include "Common/VeskController/VeskControllerFactory.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/script/LuaEngine.h"
#include <string>

namespace VESK {

namespace {
engine::LuaEngine* scriptEngine() { return engine::ScriptEngineManager::getInstance()->getScriptEngine(); }

void assertWithName(const char* format, const char* name, const char* file, int line, const char* function) {
    char message[512];
    snprintf(message, sizeof message, format, name);
    engine::assertFailed(message, file, line, function);
}
} // namespace

VeskControllerFactory* VeskControllerFactory::getInstance() {
    static VeskControllerFactory* instance = new VeskControllerFactory(); // never destroyed
    return instance;
}

VeskControllerFactory::VeskControllerFactory() = default;

VeskControllerFactory::~VeskControllerFactory() {
    engine::LuaEngine* e = scriptEngine();
    for (auto& entry : _scriptConstructors)
        if (e) e->removeScriptHandler(entry.second);
}

bool VeskControllerFactory::registerController(const char* name, Creator creator) {
    if (!name || !*name || !creator) {
        engine::log("argament invaild at registerController");
        return false;
    }
    if (_creators.count(name)) {
        engine::log("%s has already registered", name);
        return false;
    }
    if (!_creators.emplace(name, creator).second) {
        engine::log("error at registerController %s", name);
        return false;
    }
    return true;
}

// The old entry is dropped first, a native creator included, because registerController refuses a
// name that is still in the map. Registering Shop twice therefore releases the first handler and
// leaves the second in place.
bool VeskControllerFactory::registerLuaController(const char* name, int scriptHandler) {
    unregisterLuaController(name);
    if (!registerController(name, &VeskController::create)) {
        // Nobody else will release the handler we were given.
        if (scriptHandler)
            if (engine::LuaEngine* e = scriptEngine()) e->removeScriptHandler(scriptHandler);
        return false;
    }
    if (!_scriptConstructors.emplace(name, scriptHandler).second) {
        engine::log("error at registerLuaController %s", name);
        return false;
    }
    return true;
}

void VeskControllerFactory::unregisterLuaController(const char* name) {
    if (!name) return;
    _creators.erase(name);
    auto it = _scriptConstructors.find(name);
    if (it == _scriptConstructors.end()) return;
    // The number is copied out because erase invalidates the iterator.
    int handler = it->second;
    _scriptConstructors.erase(it);
    if (engine::LuaEngine* e = scriptEngine()) e->removeScriptHandler(handler);
}

VeskController* VeskControllerFactory::getController(const char* name) {
    if (!name || !*name) return nullptr;
    auto it = _creators.find(name);
    if (it == _creators.end()) {
        assertWithName("%s creator is not found", name, __FILE__, __LINE__, __func__);
        return nullptr;
    }
    VeskController* controller = it->second();
    if (!controller) {
        assertWithName("%s create failed", name, __FILE__, __LINE__, __func__);
        return nullptr;
    }
    // The name is set before the script constructor runs, so the script can already read it from
    // the controller it receives. Without a script engine the plain controller is still returned.
    controller->setControllerName(name);
    auto sc = _scriptConstructors.find(name);
    if (sc != _scriptConstructors.end())
        if (engine::LuaEngine* e = scriptEngine()) {
            e->pushObject(controller, "VeskController");
            e->executeFunctionByHandler(sc->second, 1);
            e->clean();
        }
    return controller;
}

} // namespace VESK
