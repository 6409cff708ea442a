#include "../script/ScriptFixture.h"
#include "Common/CCCrypto.h"
#include "Common/MD5.h"
#include "Common/SHA1.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using VESK::CCCrypto;

std::string hex(const unsigned char* p, size_t n) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) s += std::string{d[p[i] >> 4], d[p[i] & 15]};
    return s;
}

std::string md5(const std::string& s) {
    unsigned char out[16];
    CCCrypto::MD5(s.data(), int(s.size()), out);
    return hex(out, 16);
}

std::string sha1(const std::string& a, const std::string& b = "") {
    unsigned char out[20];
    CCCrypto::sha1(reinterpret_cast<const unsigned char*>(a.data()), int(a.size()),
                   reinterpret_cast<const unsigned char*>(b.data()), int(b.size()), out, 20);
    return hex(out, 20);
}

TEST(CryptoTest, DigestsMatchThePublishedVectors) {
    struct {
        std::string in, digest;
    } md5s[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {std::string("1234567890") + "1234567890" + "1234567890" + "1234567890" + "1234567890" + "1234567890" +
             "1234567890" + "1234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (auto& c : md5s) EXPECT_EQ(md5(c.in), c.digest) << c.in;
    EXPECT_EQ(sha1(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    EXPECT_EQ(sha1(std::string(1000000, 'a')), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    // The two pieces are hashed as one string, split anywhere.
    EXPECT_EQ(sha1("abcdbcdecdefdefgefghfghighijhij", "kijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // The context works across pieces of any size.
    MD5_CTXG ctx;
    MD5_InitG(&ctx);
    std::string text = "abcdefghijklmnopqrstuvwxyz";
    for (char ch : text) MD5_UpdateG(&ctx, &ch, 1);
    unsigned char digest[16];
    MD5_FinalG(digest, &ctx);
    EXPECT_EQ(hex(digest, 16), "c3fcd3d76192e4007dfb496cca67e13b");
}

TEST(CryptoTest, ShortOutputLeavesTheSha1BufferAlone) {
    unsigned char out[20];
    std::fill(out, out + 20, 0xAB);
    CCCrypto::sha1(reinterpret_cast<const unsigned char*>("abc"), 3, nullptr, 0, out, 16);
    for (unsigned char b : out) EXPECT_EQ(b, 0xAB);
}

std::string encode(const std::string& in, int outputSize) {
    std::vector<char> out(size_t(outputSize > 0 ? outputSize : 1), 'Q');
    int n = CCCrypto::encodeBase64(in.data(), int(in.size()), out.data(), outputSize);
    std::string s(out.data(), size_t(n));
    if (outputSize > 0) {
        EXPECT_EQ(out[size_t(n)], '\0'); // zero-filled after the copy
    }
    return s;
}

TEST(CryptoTest, Base64BreaksLinesAfter72CharactersAndEndsWithALineFeed) {
    std::string groups54;
    for (int i = 0; i < 54; ++i) groups54 += char('a' + i % 26);
    std::string line72 = encode(groups54, 200).substr(0, 72);
    struct {
        std::string in, out;
    } cases[] = {
        {"", "\n"},
        {"f", "Zg==\n"},
        {"fo", "Zm8=\n"},
        {"foob", "Zm9vYg==\n"},
        {std::string("\0\xff", 2), "AP8=\n"},
        {groups54, line72 + "\n\n"},
        {groups54 + "c", line72 + "\nYw==\n"},
    };
    for (auto& c : cases) {
        // Output sized exactly: the scratch inside must not be smaller than the text.
        EXPECT_EQ(encode(c.in, int(c.out.size()) + 1), c.out) << c.in.size();
        std::vector<char> back(c.in.size() + 8);
        int n = CCCrypto::decodeBase64(c.out.c_str(), back.data(), int(back.size()));
        EXPECT_EQ(std::string(back.data(), size_t(n)), c.in);
    }
    EXPECT_EQ(encode(groups54, 500).size(), 74u);
    // A small output takes the start of the text.
    EXPECT_EQ(encode("foob", 4), "Zm9");
    EXPECT_EQ(encode("foob", 1), "");
    char untouched = 'Q';
    EXPECT_EQ(CCCrypto::encodeBase64("f", 1, &untouched, 0), 0);
    EXPECT_EQ(untouched, 'Q');
}

TEST(CryptoTest, DecodingSkipsJunkAndStopsAtTheOutputSize) {
    char out[16];
    EXPECT_EQ(CCCrypto::decodeBase64("Zm9v!!\nYm*Fy==", out, sizeof out), 6);
    EXPECT_STREQ(out, "foobar");
    EXPECT_EQ(CCCrypto::decodeBase64("Zm9vYmFy", out, 4), 3);
    EXPECT_STREQ(out, "foo");
    EXPECT_EQ(CCCrypto::decodeBase64("", out, sizeof out), 0);
    EXPECT_EQ(CCCrypto::decodeBase64(nullptr, out, sizeof out), 0);
    EXPECT_EQ(CCCrypto::decodeBase64("====", out, sizeof out), 0);
}

using CryptoScriptTest = script_testing::ScriptTest;

TEST_F(CryptoScriptTest, ScriptsGetWholeByteStrings) {
    ASSERT_TRUE(run(R"(
        local function hex(s) return (s:gsub(".", function(c) return string.format("%02x", c:byte()) end)) end
        assert(CCCrypto:encodeBase64("\0\1\2") == "AAEC\n")
        assert(CCCrypto:decodeBase64("AAEC\n") == "\0\1\2")
        assert(CCCrypto:decodeBase64(CCCrypto:encodeBase64(string.rep("\0", 100))) == string.rep("\0", 100))
        local d = CCCrypto:MD5("")
        assert(#d == 16 and hex(d) == "d41d8cd98f00b204e9800998ecf8427e")   -- holds a zero byte
        assert(hex(CCCrypto:MD5("a\0b")) ~= hex(CCCrypto:MD5("a")))
        assert(hex(CCCrypto:sha1("ab", "c")) == "a9993e364706816aba3e25717850c26c9cd0d89d")
        assert(#CCCrypto:sha1("\0", "\0") == 20)
    )"));
    EXPECT_NE(errorOf("CCCrypto:MD5({})").find("error in function 'MD5'"), std::string::npos);
    EXPECT_NE(errorOf("CCCrypto:sha1('a')").find("error in function 'sha1'"), std::string::npos);
}

} // namespace
