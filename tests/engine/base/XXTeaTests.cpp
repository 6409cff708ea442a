/*
 * Tests the cipher by round trips, fixed vectors, key handling and refused input. The helpers turn
 * vectors and strings into the pointer and length pairs the functions take. The encrypted form is
 * a whole number of four-byte words, the last of which carries the plain length, and decryption
 * relies on it to cut the padding off again.
 */
#include "engine/base/XXTea.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {
using namespace engine;

std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> encrypt(const std::vector<uint8_t>& plain, const std::string& key) {
    return xxtea::encrypt(plain.data(), plain.size(), reinterpret_cast<const uint8_t*>(key.data()), key.size());
}

bool decrypt(const std::vector<uint8_t>& cipher, const std::string& key, std::vector<uint8_t>& out, size_t& len) {
    return xxtea::decrypt(cipher.data(), cipher.size(), reinterpret_cast<const uint8_t*>(key.data()), key.size(), out,
                          len);
}

std::string hex(const std::vector<uint8_t>& v) {
    std::string s;
    // Two hex digits and the terminator snprintf writes.
    char b[3];
    for (uint8_t c : v) {
        std::snprintf(b, sizeof b, "%02x", c);
        s += b;
    }
    return s;
}

TEST(XXTea, RoundTripsEveryShortLength) {
    for (size_t len = 0; len <= 9; ++len) {
        SCOPED_TRACE("length " + std::to_string(len));
        std::vector<uint8_t> plain;
        // Gives differing bytes, some above 127: 0xA5, 0x80, 0xEF and so on.
        for (size_t i = 0; i < len; ++i) plain.push_back(static_cast<uint8_t>(0xA5 ^ (i * 37)));
        std::vector<uint8_t> cipher = encrypt(plain, "elf-key");
        // Five bytes take two data words plus the length word, 12 in all; empty input still yields
        // the 4 bytes of the length word.
        EXPECT_EQ(cipher.size(), ((len + 3) / 4 + 1) * 4) << "data words plus the length word";

        std::vector<uint8_t> out;
        // Starts at a value no case expects, so a length left unwritten shows up even for empty
        // input.
        size_t outLen = 99;
        ASSERT_TRUE(decrypt(cipher, "elf-key", out, outLen));
        EXPECT_EQ(outLen, len);
        ASSERT_EQ(out.size(), len + 1);
        EXPECT_EQ(out.back(), 0) << "terminating zero";
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + long(len)), plain);
    }
}

// Reference values from an independent implementation of the published algorithm.
TEST(XXTea, MatchesKnownVectors) {
    struct Vector {
        const char* plain;
        std::string key;
        const char* cipherHex;
    };
    // "hello world" fills three data words and "abc" one, giving 16 and 8 bytes with the length
    // word. The second key is 19 bytes long, so it also passes through the cut to sixteen.
    const Vector vectors[] = {
        {"hello world", "elf-key", "58b11c79d532c7f394c13c38c8d9b12a"},
        {"abc", "0123456789abcdefXYZ", "a568ef932839c67a"},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.plain);
        std::vector<uint8_t> cipher = encrypt(bytes(v.plain), v.key);
        EXPECT_EQ(hex(cipher), v.cipherHex);
        std::vector<uint8_t> out;
        size_t len = 0;
        ASSERT_TRUE(decrypt(cipher, v.key, out, len));
        EXPECT_EQ(std::string(out.begin(), out.begin() + long(len)), v.plain);
    }
}

TEST(XXTea, KeyIsZeroPaddedOrCutToSixteenBytes) {
    std::vector<uint8_t> plain = bytes("some payload!");
    EXPECT_EQ(encrypt(plain, "0123456789abcdefEXTRA"), encrypt(plain, "0123456789abcdef"));
    // The explicit 16 keeps the zeros in the string; without it the literal would end after
    // "short".
    EXPECT_EQ(encrypt(plain, "short"), encrypt(plain, std::string("short\0\0\0\0\0\0\0\0\0\0\0", 16)));
    // Only the sixteenth byte differs, the last one that still counts.
    EXPECT_NE(encrypt(plain, "0123456789abcdeX"), encrypt(plain, "0123456789abcdef"));
}

TEST(XXTea, DecryptRefusesBadInput) {
    std::vector<uint8_t> cipher = encrypt(bytes("a secret message"), "right key");
    // Filled beforehand, so the checks below prove that a refusal clears both outputs.
    std::vector<uint8_t> out{1, 2, 3};
    size_t len = 7;

    // Each length is zero or no multiple of four; the last is 19, one short of the full 20.
    for (size_t cut : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(5), size_t(6), size_t(7), cipher.size() - 1}) {
        SCOPED_TRACE("length " + std::to_string(cut));
        std::vector<uint8_t> part(cipher.begin(), cipher.begin() + long(cut));
        EXPECT_FALSE(decrypt(part, "right key", out, len));
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(len, 0u);
    }
    // The size is intact this time, so the refusal has to come from the decoded length word.
    EXPECT_FALSE(decrypt(cipher, "wrong key", out, len)) << "stored length lands out of range";
    EXPECT_TRUE(out.empty());
}

} // namespace
