#pragma once
#include <cstddef>
#include <cstdint>

// RFC 1321 MD5 with a context of its own.
struct MD5_CTXG {
    uint64_t count;      // bytes hashed so far
    uint32_t state[4];
    unsigned char buffer[64];
};

void MD5_InitG(MD5_CTXG* context);
void MD5_UpdateG(MD5_CTXG* context, const void* input, size_t length);
void MD5_FinalG(unsigned char digest[16], MD5_CTXG* context);
