/*
 * Encrypts and decrypts byte buffers with the XXTEA block cipher, which treats the whole message
 * as one block of 32-bit words. Bytes are packed into words lowest byte first, independent of the
 * machine's byte order. Encryption appends the plain length as a last word, and decryption uses
 * that word to find the end of the data and to reject implausible results. The arithmetic relies
 * on unsigned overflow wrapping.
 */
#include "engine/base/XXTea.h"
#include <cstring>

namespace engine {
namespace xxtea {

namespace {
constexpr uint32_t kDelta = 0x9e3779b9u;

// Mixes a word's two neighbours, y after it and z before it, with the round sum and one key word.
// (p & 3) ^ e stays within 0..3, so position and round both affect which key word is used.
inline uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, uint32_t p, uint32_t e, const uint32_t* k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

// The key is always 16 bytes: shorter ones are filled with zeros and anything beyond 16 is
// ignored.
void keyWords(const uint8_t* key, size_t keyLen, uint32_t k[4]) {
    uint8_t padded[16] = {0};
    if (key) std::memcpy(padded, key, keyLen < 16 ? keyLen : 16);
    for (int i = 0; i < 4; ++i)
        k[i] = uint32_t(padded[i * 4]) | uint32_t(padded[i * 4 + 1]) << 8 |
               uint32_t(padded[i * 4 + 2]) << 16 | uint32_t(padded[i * 4 + 3]) << 24;
}

void encryptWords(uint32_t* v, uint32_t n, const uint32_t* k) {
    if (n < 2) return;
    uint32_t z = v[n - 1], y, sum = 0, e, p;
    // Short messages get more rounds: 32 for 2 words, 7 for 52 words and 6 for anything longer.
    uint32_t rounds = 6 + 52 / n;
    while (rounds-- > 0) {
        sum += kDelta;
        e = (sum >> 2) & 3;
        for (p = 0; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += mx(sum, y, z, p, e, k);
        }
        y = v[0];
        // p has left the loop as n - 1, and mx needs that value here, so it must outlive the loop.
        z = v[n - 1] += mx(sum, y, z, p, e, k);
    }
}

// Undoes encryptWords step by step: sum starts at its final value and counts down, and the words
// are visited from last to first.
void decryptWords(uint32_t* v, uint32_t n, const uint32_t* k) {
    if (n < 2) return;
    uint32_t z, y = v[0], e, p;
    uint32_t rounds = 6 + 52 / n;
    uint32_t sum = rounds * kDelta;
    while (rounds-- > 0) {
        e = (sum >> 2) & 3;
        for (p = n - 1; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, k);
        }
        z = v[n - 1];
        y = v[0] -= mx(sum, y, z, p, e, k);
        sum -= kDelta;
    }
}
} // namespace

std::vector<uint8_t> encrypt(const uint8_t* data, size_t len, const uint8_t* key, size_t keyLen) {
    // Rounds up to whole words: 5 bytes fill 2 data words, and with the length word the output is
    // 12 bytes.
    size_t dataWords = (len + 3) / 4;
    std::vector<uint32_t> v(dataWords + 1, 0);
    for (size_t i = 0; i < len; ++i) v[i >> 2] |= uint32_t(data[i]) << ((i & 3) << 3);
    v[dataWords] = static_cast<uint32_t>(len);
    uint32_t k[4];
    keyWords(key, keyLen, k);
    encryptWords(v.data(), static_cast<uint32_t>(v.size()), k);
    std::vector<uint8_t> out(v.size() * 4);
    for (size_t i = 0; i < out.size(); ++i) out[i] = uint8_t(v[i >> 2] >> ((i & 3) << 3));
    return out;
}

bool decrypt(const uint8_t* data, size_t len, const uint8_t* key, size_t keyLen,
             std::vector<uint8_t>& out, size_t& plainLen) {
    out.clear();
    plainLen = 0;
    if (!data || len == 0 || (len & 3) != 0) return false;
    size_t n = len / 4;
    std::vector<uint32_t> v(n, 0);
    for (size_t i = 0; i < len; ++i) v[i >> 2] |= uint32_t(data[i]) << ((i & 3) << 3);
    uint32_t k[4];
    keyWords(key, keyLen, k);
    decryptWords(v.data(), static_cast<uint32_t>(n), k);
    uint64_t m = v[n - 1];
    int64_t maxLen = int64_t(4 * n) - 4;
    // Padding is at most 3 bytes, so with 3 words the stored length must be 5 to 8. A wrong key
    // usually fails this test.
    if (int64_t(m) < maxLen - 3 || int64_t(m) > maxLen) return false;
    // One extra zero byte lets the result be read as a C string. It makes out one longer than
    // plainLen, so use plainLen as the size.
    out.resize(static_cast<size_t>(m) + 1);
    for (size_t i = 0; i < m; ++i) out[i] = uint8_t(v[i >> 2] >> ((i & 3) << 3));
    out[m] = 0;
    plainLen = static_cast<size_t>(m);
    return true;
}

} // namespace xxtea
} // namespace engine
