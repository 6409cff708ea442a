/*
 * Carries the player's requests to the engine: it loads the library with the chosen keys, starts
 * the application on a view and forwards touches, text and state changes. loadLibrary has to run
 * before installExitHook, which needs the Lua state. The callback that hook stores is shared with
 * luaExit, which scripts then reach as os.exit.
 */
#include "Integration.h"
#include "app/Boot.h"
#include "app/HostSettings.h"
#include "engine/base/Log.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/view/GLView.h"
#include "engine/java/EditTextDialog.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include <lua.hpp>

using namespace engine;

namespace player {

namespace {
std::function<void(int)> sOnExit;

// os.exit([code]): true and nothing mean success, false failure, a number that status.
int luaExit(lua_State* L) {
    int code = 0;
    // Booleans are tested first because Lua does not count them as numbers. A numeric string does
    // count, so "3" exits with 3 just as 3 does.
    if (lua_isboolean(L, 1)) code = lua_toboolean(L, 1) ? 0 : 1;
    else if (lua_isnumber(L, 1)) code = int(lua_tointeger(L, 1));
    log("elf-player: script asked to exit with status %d", code);
    if (sOnExit) sOnExit(code);
    return 0;
}
} // namespace

void loadLibrary(const Options& o) {
    elf::HostSettings& s = elf::HostSettings::current();
    if (o.plainScripts) {
        s.scriptKey.clear();
        s.compressedModules = false;
    }
    // Comes after the plain-scripts branch, so a key given on the command line wins over that
    // switch.
    if (o.scriptKeySet) s.scriptKey = o.scriptKey;
    // A game folder on the desktop holds plain images unless the developer says otherwise.
    s.resourceKey = o.resourceKeySet ? o.resourceKey : std::string();
    elf_library_load();
}

void startRenderer(int width, int height) { elf_renderer_init(width, height); }
void enterBackground() { elf_app_did_enter_background(); }
void enterForeground() { elf_app_will_enter_foreground(); }

void injectTouch(TouchPhase phase, int id, float x, float y) {
    GLView* v = GLView::getShared();
    // Without a shared view the touch is dropped.
    if (!v) return;
    int ids[1] = {id};
    float xs[1] = {x}, ys[1] = {y};
    switch (phase) {
    case TouchPhase::Began: v->handleTouchesBegin(1, ids, xs, ys); break;
    case TouchPhase::Moved: v->handleTouchesMove(1, ids, xs, ys); break;
    case TouchPhase::Ended: v->handleTouchesEnd(1, ids, xs, ys); break;
    case TouchPhase::Cancelled: v->handleTouchesCancel(1, ids, xs, ys); break;
    }
}

void queueTextAnswer(const std::string& text) { java::EditTextDialog::getInstance()->pushAnswer(text); }

void keyBack() {
    if (KeypadDispatcher* k = Director::getInstance()->getKeypadDispatcher()) k->dispatchKeypadMSG(kTypeBackClicked);
}

void installExitHook(std::function<void(int)> onExit) {
    sOnExit = std::move(onExit);
    LuaEngine* e = LuaEngine::defaultEngine();
    lua_State* L = e ? e->getLuaState() : nullptr;
    if (!L) return;
    lua_getglobal(L, "os");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, luaExit);
        lua_setfield(L, -2, "exit");
    }
    // lua_setfield has already popped the function, so one value is left whether or not os was a
    // table.
    lua_pop(L, 1);
}

} // namespace player
