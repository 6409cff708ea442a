/*
 * Moves request bodies, header lists and response buffers between Lua values and the engine's HTTP
 * objects. Setters read the Lua stack directly, because a plain C string would end at its first
 * zero byte; getters push one value and return its stack index. Response bodies and response
 * headers share the two byte helpers, while request headers cross as a table with one string per
 * line.
 */
#include "bindings/VeskHttpBinding.h"
#include <lua.hpp>

// Bound operations have the object at stack index 1 and their arguments after it.

void elfx_CCHttpRequest_setRequestData(CCHttpRequest* self, lua_State* L, const char*, unsigned int len) {
    size_t n = 0;
    const char* bytes = lua_tolstring(L, 2, &n);
    if (!bytes) n = 0;
    // The smaller length wins: a ten-byte string with len 4 gives 4 bytes, with len 50 it gives
    // 10.
    if (len < n) n = len;
    self->setRequestData(bytes, static_cast<unsigned int>(n));
}

int elfx_CCHttpRequest_getRequestData(CCHttpRequest* self, lua_State* L) {
    const char* data = self->getRequestData();
    if (data)
        lua_pushlstring(L, data, self->getRequestDataSize());
    else
        lua_pushnil(L);
    return lua_gettop(L);
}

void elfx_CCHttpRequest_setHeaders(CCHttpRequest* self, lua_State* L, int headers) {
    std::vector<std::string> lines;
    if (lua_istable(L, headers)) {
        int n = int(lua_objlen(L, headers));
        for (int i = 1; i <= n; ++i) {
            // A number is turned into text on the pushed copy, so the table stays as it was; an
            // entry that is neither string nor number is skipped.
            lua_rawgeti(L, headers, i);
            size_t length = 0;
            if (const char* s = lua_tolstring(L, -1, &length)) lines.emplace_back(s, length);
            lua_pop(L, 1);
        }
    }
    self->setHeaders(std::move(lines));
}

int elfx_CCHttpRequest_getHeaders(CCHttpRequest* self, lua_State* L) {
    std::vector<std::string> lines = self->getHeaders();
    lua_createtable(L, int(lines.size()), 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        lua_pushlstring(L, lines[i].data(), lines[i].size());
        // Lua lists count from 1, so lines[0] lands at index 1.
        lua_rawseti(L, -2, int(i + 1));
    }
    return lua_gettop(L);
}

namespace {
int pushBytes(lua_State* L, const std::vector<char>* bytes) {
    // A null or empty buffer reads as an empty string, where a null request body reads as nil.
    if (bytes && !bytes->empty())
        lua_pushlstring(L, bytes->data(), bytes->size());
    else
        lua_pushliteral(L, "");
    return lua_gettop(L);
}
std::vector<char> bytesAt(lua_State* L, int index) {
    size_t n = 0;
    const char* s = lua_tolstring(L, index, &n);
    return s ? std::vector<char>(s, s + n) : std::vector<char>();
}
} // namespace

int elfx_CCHttpResponse_getResponseData(CCHttpResponse* self, lua_State* L) {
    return pushBytes(L, self->getResponseData());
}

int elfx_CCHttpResponse_getResponseHeader(CCHttpResponse* self, lua_State* L) {
    return pushBytes(L, self->getResponseHeader());
}

void elfx_CCHttpResponse_setResponseData(CCHttpResponse* self, lua_State* L, const char*) {
    std::vector<char> bytes = bytesAt(L, 2);
    self->setResponseData(&bytes);
}

void elfx_CCHttpResponse_setResponseHeader(CCHttpResponse* self, lua_State* L, const char*) {
    std::vector<char> bytes = bytesAt(L, 2);
    self->setResponseHeader(&bytes);
}
