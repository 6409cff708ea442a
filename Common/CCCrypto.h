#pragma once
#include <cstddef>

struct lua_State;

namespace VESK {

// Base64, MD5 and SHA-1 for the controller library and its scripts.
class CCCrypto {
public:
    // Encodes into `output` (zero-filled first, outputSize bytes), line feeds
    // included, cut to outputSize - 1 characters; returns the characters copied.
    static int encodeBase64(const void* input, int inputLength, char* output, int outputSize);
    // Decodes the zero-terminated text (characters outside the alphabet are
    // skipped) into `output` (zero-filled first), at most outputSize - 1 bytes;
    // returns the bytes copied.
    static int decodeBase64(const char* input, void* output, int outputSize);
    static void MD5(const void* input, int inputLength, unsigned char* output);
    // SHA-1 of `first` followed by `second`; the 20 bytes are written only when
    // outputSize is at least 20.
    static void sha1(const unsigned char* first, int firstLength, const unsigned char* second, int secondLength,
                     unsigned char* output, int outputSize);

    // Script forms: byte strings in and out, zero bytes included. Each pushes
    // its result and returns the result's stack index.
    static int encodeBase64Lua(lua_State* L, const char* data);
    static int decodeBase64Lua(lua_State* L, const char* text);
    static int MD5Lua(lua_State* L, const char* data);
    static int sha1Lua(lua_State* L, const char* first, const char* second);
};

} // namespace VESK
