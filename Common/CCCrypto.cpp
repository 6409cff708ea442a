/*
 * Offers the Base64 codec, MD5 and SHA-1 in two forms. The buffer forms write into memory of the
 * caller, and the Base64 ones cut the result to fit. The script forms ignore their pointer
 * parameters, read their texts from the Lua stack from index 2 on and push a byte string. Each
 * call sets up its own codec state or hash context, so nothing carries over from one call to the
 * next.
 */
#include "Common/CCCrypto.h"
#include "Common/Base64Codec.h"
#include "Common/MD5.h"
#include "Common/SHA1.h"
#include <lua.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace VESK {

namespace {

// Empty input still gives one line feed, written by blockend, so the result is never empty.
std::string encode(const void* input, int length) {
    if (length < 0) length = 0;
    // Sized from the encoded length: padding and line feeds make short inputs
    // longer than twice their size ("xx==\n" for one byte).
    std::string out(size_t(base64_encoded_length(length)), '\0');
    base64_encodestate state;
    base64_init_encodestate(&state);
    int n = base64_encode_block(static_cast<const char*>(input), length, &out[0], &state);
    n += base64_encode_blockend(&out[size_t(n)], &state);
    out.resize(size_t(n));
    return out;
}

std::string decode(const char* text, size_t length) {
    // Four characters hold at most three bytes, so this is always enough; the resize below drops
    // the slack and the room taken by skipped characters.
    std::string out(length * 3 / 4 + 3, '\0');
    base64_decodestate state;
    base64_init_decodestate(&state);
    int n = base64_decode_block(text, int(length), &out[0], &state);
    out.resize(size_t(n));
    return out;
}

} // namespace

int CCCrypto::encodeBase64(const void* input, int inputLength, char* output, int outputSize) {
    if (!output || outputSize <= 0) return 0;
    std::memset(output, 0, size_t(outputSize));
    if (!input) inputLength = 0;
    std::string text = encode(input, inputLength);
    // One byte is held back so that the zero fill above always leaves a terminator. "A" encodes to
    // "QQ==" and a line feed; with outputSize 5 only "QQ==" is copied and 4 returned.
    size_t n = text.size() < size_t(outputSize - 1) ? text.size() : size_t(outputSize - 1);
    std::memcpy(output, text.data(), n);
    return int(n);
}

int CCCrypto::decodeBase64(const char* input, void* output, int outputSize) {
    if (!output || outputSize <= 0) return 0;
    std::memset(output, 0, size_t(outputSize));
    if (!input) return 0;
    std::string bytes = decode(input, std::strlen(input));
    // Decoded data may contain zero bytes, so the returned count, not a text length, tells where
    // it ends.
    size_t n = bytes.size() < size_t(outputSize - 1) ? bytes.size() : size_t(outputSize - 1);
    std::memcpy(output, bytes.data(), n);
    return int(n);
}

// `output` must have room for 16 bytes. Null or empty input gives the digest of the empty message.
void CCCrypto::MD5(const void* input, int inputLength, unsigned char* output) {
    MD5_CTXG context;
    MD5_InitG(&context);
    if (input && inputLength > 0) MD5_UpdateG(&context, input, size_t(inputLength));
    MD5_FinalG(output, &context);
}

// The two pieces are hashed as one stream with no separator, so "ab" + "c" and "a" + "bc" give the
// same digest. A buffer that is too small is left untouched.
void CCCrypto::sha1(const unsigned char* first, int firstLength, const unsigned char* second, int secondLength,
                    unsigned char* output, int outputSize) {
    if (!output || outputSize < 20) return;
    SHA1 hash;
    if (first && firstLength > 0) hash.addBytes(reinterpret_cast<const char*>(first), size_t(firstLength));
    if (second && secondLength > 0) hash.addBytes(reinterpret_cast<const char*>(second), size_t(secondLength));
    hash.getDigest(output);
}

// The binding has already checked that the arguments are texts; they are read
// again here with their lengths so that zero bytes survive.
int CCCrypto::encodeBase64Lua(lua_State* L, const char*) {
    size_t n = 0;
    // Lua owns this memory and keeps it valid while the value stays on the stack, so the argument
    // is not popped before the encoding.
    const char* data = lua_tolstring(L, 2, &n);
    std::string text = encode(data, int(n));
    lua_pushlstring(L, text.data(), text.size());
    return lua_gettop(L);
}

int CCCrypto::decodeBase64Lua(lua_State* L, const char*) {
    size_t n = 0;
    const char* text = lua_tolstring(L, 2, &n);
    std::string bytes = text ? decode(text, n) : std::string();
    lua_pushlstring(L, bytes.data(), bytes.size());
    return lua_gettop(L);
}

int CCCrypto::MD5Lua(lua_State* L, const char*) {
    size_t n = 0;
    const char* data = lua_tolstring(L, 2, &n);
    unsigned char digest[16];
    MD5_CTXG context;
    MD5_InitG(&context);
    if (data) MD5_UpdateG(&context, data, n);
    MD5_FinalG(digest, &context);
    // The script gets the 16 raw bytes, not hexadecimal text.
    lua_pushlstring(L, reinterpret_cast<const char*>(digest), 16);
    return lua_gettop(L);
}

int CCCrypto::sha1Lua(lua_State* L, const char*, const char*) {
    size_t n1 = 0, n2 = 0;
    // Both texts are optional at this point: lua_tolstring gives null for a value that is neither
    // a text nor a number, and that piece is then left out of the hash.
    const char* first = lua_tolstring(L, 2, &n1);
    const char* second = lua_tolstring(L, 3, &n2);
    SHA1 hash;
    if (first) hash.addBytes(first, n1);
    if (second) hash.addBytes(second, n2);
    unsigned char digest[20];
    hash.getDigest(digest);
    lua_pushlstring(L, reinterpret_cast<const char*>(digest), 20);
    return lua_gettop(L);
}

} // namespace VESK
