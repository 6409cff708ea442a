/*
 * Copies body bytes into the request and records its callback target.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

void HttpRequest::setRequestData(const char* buffer, unsigned int len) {
    // Null clears the body whatever len says.
    if (!buffer) len = 0;
    _requestData.assign(buffer, buffer + len);
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
    _target = target;
    _selector = selector;
}

} // namespace engine
