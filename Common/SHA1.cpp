/*
 * Hashes a byte stream in blocks of 64. addBytes gathers input in _block and calls process
 * whenever it is full, which folds the block into the five words of _h. getDigest sends its
 * padding through the same path and so changes the state; each message needs an object of its own.
 */
#include "Common/SHA1.h"
#include <cstring>

namespace {
// `c` must lie between 1 and 31, since a shift by 32 is undefined; the callers use 1, 5 and 30.
inline uint32_t rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }
} // namespace

SHA1::SHA1() : _h{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0} { std::memset(_block, 0, 64); }

void SHA1::addBytes(const char* data, size_t length) {
    const unsigned char* in = reinterpret_cast<const unsigned char*>(data);
    _length += length;
    while (length) {
        // With 60 bytes waiting and 10 added, the first round takes 4 and processes the block, the
        // second stores the other 6. _used is below 64 at each pass, so `take` is at least 1.
        size_t take = 64 - _used < length ? 64 - _used : length;
        std::memcpy(_block + _used, in, take);
        _used += take;
        in += take;
        length -= take;
        if (_used == 64) process();
    }
}

void SHA1::process() {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(_block[i * 4]) << 24 | uint32_t(_block[i * 4 + 1]) << 16 | uint32_t(_block[i * 4 + 2]) << 8 |
               uint32_t(_block[i * 4 + 3]);
    for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = _h[0], b = _h[1], c = _h[2], d = _h[3], e = _h[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        // The sums are meant to wrap at 32 bits, which unsigned arithmetic guarantees.
        uint32_t t = rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = t;
    }
    _h[0] += a;
    _h[1] += b;
    _h[2] += c;
    _h[3] += d;
    _h[4] += e;
    _used = 0;
}

void SHA1::getDigest(unsigned char digest[20]) {
    // Taken before the padding, because addBytes also counts the padding bytes in _length.
    uint64_t bits = _length * 8;
    unsigned char pad = 0x80;
    // Zeros follow the 0x80 up to position 56, leaving 8 bytes for the length. A 3-byte message
    // gets 52 zeros; one of 60 bytes fills its block with 3 and needs 56 more in the next.
    addBytes(reinterpret_cast<const char*>(&pad), 1);
    unsigned char zero = 0;
    while (_used != 56) addBytes(reinterpret_cast<const char*>(&zero), 1);
    unsigned char length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    // These 8 bytes fill the block to 64, which runs the last process() before _h is read.
    addBytes(reinterpret_cast<const char*>(length), 8);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) digest[i * 4 + j] = static_cast<unsigned char>(_h[i] >> (24 - 8 * j));
}
