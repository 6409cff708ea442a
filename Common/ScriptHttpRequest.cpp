#include "Common/ScriptHttpRequest.h"
#include "Common/ScriptCallback.h"

namespace VESK {

void ScriptHttpRequest::setResponseScriptCallback(int handler) {
    // The base retains its target; a second retain here would never be
    // released and would keep the callback and its script function alive.
    setResponseCallback(ScriptCallback::create(handler), httpresponse_selector(ScriptCallback::callback));
}

void ScriptHttpRequest::addHeader(const char* line) {
    if (!line) return;
    _headers.emplace_back(line);
}

void ScriptHttpRequest::setHeaderGzipEnable(bool enable) {
    if (enable) addHeader("Accept-Encoding: gzip,deflate");
}

} // namespace VESK
