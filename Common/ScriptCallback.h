#pragma once
#include "engine/base/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
} // namespace engine

namespace VESK {

// Delivers an HTTP response to a script function: (tag, response code, error
// text, body up to its first zero byte). Owns the function's handler.
class ScriptCallback : public engine::Ref {
public:
    explicit ScriptCallback(int handler = 0) : _handler(handler) {}
    ~ScriptCallback() override;
    // Takes over `handler`.
    static ScriptCallback* create(int handler);

    void callback(engine::HttpClient* client, engine::HttpResponse* response);
    int getHandler() const { return _handler; }

private:
    int _handler = 0;
};

} // namespace VESK
