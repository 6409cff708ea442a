#include "Extends/webview/WebView.h"
#include "engine/base/Log.h"
#include "engine/java/JavaClasses.h"
#include "engine/java/JniHelper.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/view/GLView.h"
#include "engine/script/LuaEngine.h"

#include <cstdio>
#include <string>

namespace elf {

namespace {
const char* const kClass = engine::java::kWebViewClass;
} // namespace

WebView* WebView::getInstance() {
    static WebView* instance = new WebView(); // lives for the process
    return instance;
}

void WebView::addWebViewLogic(float x, float y, float w, float h) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    // Falls back to the host's shared view while the director has none; without either, scale 1
    // and origin 0 leave the numbers as they are, cut to ints.
    if (!view) view = engine::GLView::getShared();
    float sx = view ? view->getScaleX() : 1, sy = view ? view->getScaleY() : 1;
    float ox = view ? view->getViewPortRect().origin.x : 0, oy = view ? view->getViewPortRect().origin.y : 0;
    // The scaled position is cut to a whole pixel before the viewport origin is added: x 11 at
    // scale 1.5 with origin 20 gives 16 + 20 = 36. Width and height are scaled only, as the origin
    // does not affect them.
    addWebViewPixel(int(float(int(x * sx)) + ox), int(float(int(y * sy)) + oy), int(w * sx), int(h * sy));
}

void WebView::addWebViewPixel(int x, int y, int w, int h) {
    engine::JniHelper::callStaticVoidMethod(kClass, "addWebView", "(IIII)V", x, y, w, h);
}

void WebView::removeWebView() { engine::JniHelper::callStaticVoidMethod(kClass, "removeWebView", "()V"); }

void WebView::setVisible(int visible) {
    engine::JniHelper::callStaticVoidMethod(kClass, "setVisible", "(I)V", visible);
}

void WebView::setBackgroundResource(int resource) {
    engine::JniHelper::callStaticVoidMethod(kClass, "setBackgroundResource", "(I)V", resource);
}

void WebView::setBackgroundResource(const char*) {}

void WebView::setBackgroundColor(int color) {
    engine::JniHelper::callStaticVoidMethod(kClass, "setBackgroundColor", "(I)V", color);
}

void WebView::gotoURL(const char* url) {
    engine::JniHelper::callStaticVoidMethod(kClass, "gotoUrl", "(Ljava/lang/String;)V", url);
}

void WebView::updateURL(const char* url) {
    if (!url) return;
    static const std::string kFileScheme = "file://";
    std::string real = url;
    if (real.compare(0, kFileScheme.size(), kFileScheme) == 0) {
        std::string rest = real.substr(kFileScheme.size());
        std::string full = engine::FileUtils::getInstance()->fullPathForFilename(rest);
        real = kFileScheme + full;
        FILE* f = full.empty() ? nullptr : std::fopen(full.c_str(), "rb");
        if (f) {
            std::fclose(f);
        } else {
            // Pages packed with the application are read from its assets.
            real = kFileScheme + "/android_asset/" + rest;
        }
    }
    engine::log("real url %s", real.c_str());
    engine::JniHelper::callStaticVoidMethod(kClass, "updateURL", "(Ljava/lang/String;)V", real);
}

const char* WebView::stringByEvaluatingJavaScriptFromString(const char*) { return ""; }
void WebView::scrollEnabled(bool) {}
void WebView::clearHTTPHeaderField() {}
void WebView::setKeyValueforHTTPHeaderField(const char*, const char*) {}

void WebView::setRequestListener(int handler) {
    // Nothing will call it here; the handler is not kept.
    if (handler)
        if (engine::LuaEngine* e = engine::ScriptEngineManager::getInstance()->getScriptEngine())
            e->removeScriptHandler(handler);
}

void WebView::setRequestListener(void*) {}
const char* WebView::onRequestCatched(const char* request) { return request; }

} // namespace elf
