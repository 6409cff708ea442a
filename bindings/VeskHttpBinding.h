#pragma once
// The engine's HTTP classes under their script names, and the bound
// operations that move byte strings and header lists across in full.
#include "bindings/CCTypes.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

struct lua_State;

typedef engine::HttpRequest CCHttpRequest;
typedef engine::HttpResponse CCHttpResponse;
typedef engine::HttpClient CCHttpClient;

// The length is clamped to the string's, so a wrong length cannot read past it.
void elfx_CCHttpRequest_setRequestData(CCHttpRequest* self, lua_State* L, const char* buffer, unsigned int len);
int elfx_CCHttpRequest_getRequestData(CCHttpRequest* self, lua_State* L);
// A list of complete header lines as a table of strings.
void elfx_CCHttpRequest_setHeaders(CCHttpRequest* self, lua_State* L, int headers);
int elfx_CCHttpRequest_getHeaders(CCHttpRequest* self, lua_State* L);
int elfx_CCHttpResponse_getResponseData(CCHttpResponse* self, lua_State* L);
int elfx_CCHttpResponse_getResponseHeader(CCHttpResponse* self, lua_State* L);
void elfx_CCHttpResponse_setResponseData(CCHttpResponse* self, lua_State* L, const char* data);
void elfx_CCHttpResponse_setResponseHeader(CCHttpResponse* self, lua_State* L, const char* data);
