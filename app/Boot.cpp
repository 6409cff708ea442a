/*
 * Connects the host's entry points to the engine and the application object. Library load opens
 * the script extensions once and remembers the result; renderer init then creates the application
 * object and launches it, for which the host must already have shared its GL view. Background and
 * foreground calls before that launch do nothing.
 */
#include "app/Boot.h"
#include "app/AppDelegate.h"
#include "app/HostSettings.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/view/GLView.h"
#include "engine/scene/Director.h"
#include "lua/Lua_extends.h"
#include "network/BlockData.h"

namespace {

bool sLoaded = false;
bool sExtendsOpened = false;

// The application object lives for the process once made.
elf::AppDelegate* sApp = nullptr;

} // namespace

bool elf_library_load() {
    if (!sLoaded) {
        // Set before the work, so a nested call returns at once and a failed opening is not tried
        // again.
        sLoaded = true;
        const elf::HostSettings& settings = elf::HostSettings::current();
        block_set_generator(settings.blockSeedMultiplier, settings.blockSeedIncrement);
        sExtendsOpened = Lua_extends::init_lua_extends();
    }
    return sExtendsOpened;
}

// Opens the script side as soon as the library is loaded.
static const bool sLoadedAtStart = elf_library_load();

void elf_renderer_init(int width, int height) {
    (void)sLoadedAtStart;
    engine::Director* director = engine::Director::getInstance();
    // A director that has a view was launched already; a second call must not run the entry script
    // again.
    if (director->getOpenGLView()) return;
    engine::GLView* view = engine::GLView::getShared();
    if (!view) {
        engine::log("elf_renderer_init: %s", "no GL view was handed over by the host");
        return;
    }
    // The frame size must be known before launch sets up the projection.
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    if (!sApp) sApp = new elf::AppDelegate();
    sApp->applicationDidFinishLaunching();
}

void elf_app_did_enter_background() {
    if (sApp) sApp->applicationDidEnterBackground();
}

void elf_app_will_enter_foreground() {
    if (sApp) sApp->applicationWillEnterForeground();
}

#if __has_include(<jni.h>)
#include <jni.h>
#include "engine/java/JniHelper.h"
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniHelper::setJavaVM(vm);
    // Static initialisers run before JNI_OnLoad, so this normally just finds the work done.
    elf_library_load();
    return JNI_VERSION_1_4;
}
#endif
