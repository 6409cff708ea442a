#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include <functional>
#include <string>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

// Member function of a response target, called on the main thread.
typedef void (Ref::*SEL_HttpResponse)(HttpClient* client, HttpResponse* response);
#define httpresponse_selector(_SELECTOR) (engine::SEL_HttpResponse)(&_SELECTOR)

// One HTTP request as the caller describes it. The client copies what it needs
// when the request is sent, so changing a request afterwards does not affect
// the transfer already under way.
class HttpRequest : public Ref {
public:
    enum HttpRequestType { kHttpGet = 0, kHttpPost, kHttpPut, kHttpDelete, kHttpUnkown };

    HttpRequest() = default;
    ~HttpRequest() override = default;
    static HttpRequest* create() { return autoreleased(new HttpRequest()); }

    void setRequestType(HttpRequestType type) { _requestType = type; }
    HttpRequestType getRequestType() const { return _requestType; }

    void setUrl(const char* url) { _url = url ? url : ""; }
    const char* getUrl() const { return _url.c_str(); }

    // Body bytes for POST, PUT and DELETE; may hold zero bytes.
    void setRequestData(const char* buffer, unsigned int len);
    char* getRequestData() { return _requestData.empty() ? nullptr : _requestData.data(); }
    unsigned int getRequestDataSize() const { return static_cast<unsigned int>(_requestData.size()); }

    void setTag(const char* tag) { _tag = tag ? tag : ""; }
    const char* getTag() const { return _tag.c_str(); }

    // Not owned: the caller keeps it alive until the response has been delivered.
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    // The target is retained until the request is destroyed.
    void setResponseCallback(Ref* target, SEL_HttpResponse selector);
    // For native callers that prefer a closure; runs after the target's selector.
    void setResponseCallback(std::function<void(HttpClient*, HttpResponse*)> callback) {
        _callback = std::move(callback);
    }
    Ref* getTarget() const { return _target.get(); }
    SEL_HttpResponse getSelector() const { return _selector; }
    const std::function<void(HttpClient*, HttpResponse*)>& getCallback() const { return _callback; }

    // Complete header lines ("Name: value").
    void setHeaders(std::vector<std::string> headers) { _headers = std::move(headers); }
    std::vector<std::string> getHeaders() const { return _headers; }

protected:
    HttpRequestType _requestType = kHttpUnkown;
    std::string _url;
    std::vector<char> _requestData;
    std::string _tag;
    void* _userData = nullptr;
    RefPtr<Ref> _target;
    SEL_HttpResponse _selector = nullptr;
    std::function<void(HttpClient*, HttpResponse*)> _callback;
    std::vector<std::string> _headers;
};

} // namespace engine
