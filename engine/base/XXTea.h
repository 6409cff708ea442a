#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// XXTEA (corrected block TEA, little-endian words) in the common byte-array form:
// the key is zero-padded to 16 bytes, the plaintext length travels in the last
// word of the ciphertext.
namespace xxtea {

std::vector<uint8_t> encrypt(const uint8_t* data, size_t len, const uint8_t* key, size_t keyLen);

// Returns false ("no data") when the ciphertext is not a whole number of words or
// the stored length is out of range. On success `out` holds the plaintext followed
// by one terminating zero byte, and `plainLen` the plaintext length without it.
bool decrypt(const uint8_t* data, size_t len, const uint8_t* key, size_t keyLen,
             std::vector<uint8_t>& out, size_t& plainLen);

} // namespace xxtea
} // namespace engine
