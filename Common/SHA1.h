#pragma once
#include <cstddef>
#include <cstdint>

// FIPS 180 SHA-1 over bytes added in any number of pieces.
class SHA1 {
public:
    SHA1();
    void addBytes(const char* data, size_t length);
    // Writes the 20-byte digest, big-endian words; ends the hashing.
    void getDigest(unsigned char digest[20]);

private:
    void process();
    uint32_t _h[5];
    unsigned char _block[64];
    size_t _used = 0;
    uint64_t _length = 0; // bytes
};
