/*
 * Owns one script handler and passes it the tag, code, error text and body of an HTTP response.
 * Without a handler, a response or a script engine the delivery is dropped silently. The handler
 * goes back to the engine when the object is destroyed.
 */
#include "Common/ScriptCallback.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpResponse.h"
#include "engine/script/LuaEngine.h"
#include <cstring>

namespace VESK {

ScriptCallback::~ScriptCallback() {
    int h = _handler;
    _handler = 0;
    if (h)
        if (engine::LuaEngine* e = engine::ScriptEngineManager::getInstance()->getScriptEngine())
            e->removeScriptHandler(h);
}

ScriptCallback* ScriptCallback::create(int handler) { return engine::autoreleased(new ScriptCallback(handler)); }

void ScriptCallback::callback(engine::HttpClient*, engine::HttpResponse* response) {
    if (!_handler || !response) return;
    engine::LuaEngine* e = engine::ScriptEngineManager::getInstance()->getScriptEngine();
    if (!e) return;
    // The script may drop the request (and with it this callback) while it runs.
    engine::RefPtr<ScriptCallback> keep(this);
    // The request and the body are reached through the response, so it is held as well until the
    // call is over.
    engine::RefPtr<engine::HttpResponse> keepResponse(response);
    engine::HttpRequest* request = response->getHttpRequest();
    e->pushString(request ? request->getTag() : "");
    e->pushInt(response->getResponseCode());
    e->pushString(response->getErrorBuffer());
    const std::vector<char>* body = response->getResponseData();
    size_t length = 0;
    if (body && !body->empty()) {
        // The bytes "ok", zero, "x" are delivered as "ok" with length 2; a body that starts with a
        // zero byte arrives as an empty text.
        const void* zero = std::memchr(body->data(), 0, body->size());
        length = zero ? size_t(static_cast<const char*>(zero) - body->data()) : body->size();
    }
    e->pushString(length ? body->data() : "", length);
    // The 4 must match the number of values pushed above.
    e->executeFunctionByHandler(_handler, 4);
    e->clean();
}

} // namespace VESK
