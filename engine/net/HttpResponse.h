#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"
#include <string>
#include <vector>

namespace engine {

// The outcome of one request: filled in by the client before the callback runs.
// A transfer that failed (no connection, time-out, an HTTP status of 400 or
// more) is not succeeded and has an error text; the body and headers hold
// whatever arrived.
class HttpResponse : public Ref {
public:
    // Retains the request for as long as the response lives.
    explicit HttpResponse(HttpRequest* request) : _request(request) {}
    ~HttpResponse() override = default;

    HttpRequest* getHttpRequest() const { return _request.get(); }
    bool isSucceed() const { return _succeed; }
    std::vector<char>* getResponseData() { return &_responseData; }
    // Raw header bytes as received: status line and header lines with their CRLFs.
    std::vector<char>* getResponseHeader() { return &_responseHeader; }
    // 0 when no HTTP response arrived.
    int getResponseCode() const { return _responseCode; }
    const char* getErrorBuffer() const { return _errorBuffer.c_str(); }

    void setSucceed(bool value) { _succeed = value; }
    void setResponseData(std::vector<char>* data) { _responseData = data ? *data : std::vector<char>(); }
    void setResponseHeader(std::vector<char>* data) { _responseHeader = data ? *data : std::vector<char>(); }
    void setResponseCode(int value) { _responseCode = value; }
    void setErrorBuffer(const char* value) { _errorBuffer = value ? value : ""; }

private:
    friend class HttpClient;
    RefPtr<HttpRequest> _request;
    bool _succeed = false;
    std::vector<char> _responseData;
    std::vector<char> _responseHeader;
    int _responseCode = 0;
    std::string _errorBuffer;
};

} // namespace engine
