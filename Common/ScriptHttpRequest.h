#pragma once
#include "engine/net/HttpRequest.h"

namespace VESK {

// An HTTP request whose response goes to a script function.
class ScriptHttpRequest : public engine::HttpRequest {
public:
    ScriptHttpRequest() = default;
    ~ScriptHttpRequest() override = default;

    // Takes over `handler`; the request holds the one reference to its
    // callback, so both go when the request goes.
    void setResponseScriptCallback(int handler);
    // One complete header line, "Name: value".
    void addHeader(const char* line);
    // True adds "Accept-Encoding: gzip,deflate" (again at each call); false adds nothing.
    void setHeaderGzipEnable(bool enable);
};

} // namespace VESK
