/*
 * Passes blocks in memory from a sending block_state to a receiving one and checks framing,
 * filters, reassembly and limits. Each test starts with a fresh pair: wire() turns a payload into
 * framed bytes, and feed() hands bytes to the receiver, returning the outcome and leaving the
 * payload in got. The seed generator must be set before any seed, and a test that enciphers needs
 * the same seed at both ends. Malformed frames are put together from header() and raw bytes.
 */
#include "app/HostSettings.h"
#include "network/BlockData.h"
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

std::string hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// The fixed default seed gives the same bytes on every run, so results that depend on how well
// zlib packs them cannot vary. Only the low 8 bits of each generated number are kept.
std::string randomBytes(size_t n, unsigned seed = 7) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = char(gen());
    return s;
}

class BlockDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        const elf::HostSettings d = elf::HostSettings::defaults();
        // The call names no state, so it serves both ends. It has to come before block_set_seed,
        // whose expected keys depend on these two values.
        block_set_generator(d.blockSeedMultiplier, d.blockSeedIncrement);
        sender = std::make_unique<block_state>();
        receiver = std::make_unique<block_state>();
        block_clean_data(sender.get());
        block_clean_data(receiver.get());
        out.resize(kBlockMaxSize);
    }

    std::string wire(unsigned flags, const std::string& payload) {
        size_t n = 0;
        const unsigned char* b = block_send_data(sender.get(), flags, payload.data(), payload.size(), &n);
        // A refused payload comes back as a null pointer and becomes an empty string. A block
        // carries at least its 6 header bytes, so the two cannot be confused.
        return b ? std::string(reinterpret_cast<const char*>(b), n) : std::string();
    }

    // Feeds bytes and returns the outcome; the block lands in `got`.
    int feed(const std::string& bytes) {
        // Starting at 0 leaves got empty when no block is completed, which the error cases check.
        size_t n = 0;
        int r = block_recv_data(receiver.get(), bytes.data(), bytes.size(), out.data(), &n);
        got.assign(reinterpret_cast<const char*>(out.data()), n);
        return r;
    }

    std::unique_ptr<block_state> sender, receiver;
    std::vector<unsigned char> out;
    std::string got;
};

TEST_F(BlockDataTest, SeedsDeriveTheAgreedKeys) {
    struct {
        int32_t seed;
        const char* key;
    } cases[] = {{0, "00534965011f"}, {1, "4615126b4b3a4e1a2c34"}, {12345, "5c52162a5b2d00583f442c"}};
    for (auto& c : cases) {
        block_set_seed(sender.get(), c.seed);
        // Key length varies with the seed: 6 bytes for seed 0, 10 for 1 and 11 for 12345. Keys may
        // contain zero bytes, so keyLength bounds the comparison, not a terminator.
        EXPECT_EQ(hex(sender->key, size_t(sender->keyLength)), c.key) << c.seed;
        EXPECT_EQ(sender->seed, c.seed);
    }
}

TEST_F(BlockDataTest, HeadersCarryLengthLittleEndianAndFlagsBigEndian) {
    block_set_seed(sender.get(), 1);
    block_set_seed(receiver.get(), 1);
    struct {
        unsigned flags;
        std::string payload;
        const char* header; // first six bytes, as hex; null: only the flags are checked
    } cases[] = {
        {0x0000, "hello", "0b0000000000"},
        {0x0001, "hello", "0b0000000001"},          // a bit without a filter changes nothing but the header
        {0x4002, std::string(300, 'x'), "320100004002"},
        {0x0080, "hello", "120000000080"},          // 5 bytes enciphered: 2 words + the length word
        {0x8000, std::string(1000, 'a'), nullptr},
        {0x8080, randomBytes(3000), nullptr},
        {0xFFFF, "all bits", nullptr},
    };
    for (auto& c : cases) {
        std::string w = wire(c.flags, c.payload);
        ASSERT_GE(w.size(), 6u) << c.flags;
        const unsigned char* h = reinterpret_cast<const unsigned char*>(w.data());
        // The top byte is widened to unsigned before the shift because a plain int would have its
        // sign bit hit by values of 0x80 and above.
        uint32_t length = h[0] | h[1] << 8 | h[2] << 16 | uint32_t(h[3]) << 24;
        EXPECT_EQ(length, w.size()) << c.flags;
        EXPECT_EQ(unsigned(h[4] << 8 | h[5]), c.flags);
        if (c.header) {
            EXPECT_EQ(hex(h, 6), c.header) << c.flags;
        }
        // With neither the zlib bit (0x8000) nor the cipher bit (0x0080) set, the payload must
        // follow the header unchanged.
        if ((c.flags & 0x8080) == 0) {
            EXPECT_EQ(w.substr(6), c.payload);
        }
        ASSERT_EQ(feed(w), 1) << c.flags;
        EXPECT_EQ(got, c.payload) << c.flags;
        EXPECT_TRUE(block_is_empty(receiver.get()));
    }
}

TEST_F(BlockDataTest, SendingCompressesThenEnciphers) {
    block_set_seed(sender.get(), 12345);
    std::string payload(5000, 'z');
    std::string w = wire(0x8080, payload);
    // Undo by hand in the receiving order: decipher, then uncompress.
    block_state key;
    block_clean_data(&key);
    block_set_seed(&key, 12345);
    std::string bytes = w.substr(6);
    std::string header = w.substr(0, 6);
    // Decipher alone (bit 7) gives a zlib stream...
    std::string only7 = header;
    // Drops 0x8000 and keeps 0x0080. The four length bytes stay, since the frame still holds the
    // same number of bytes.
    only7[4] = 0;
    only7[5] = char(0x80);
    std::memcpy(receiver.get(), &key, sizeof key);
    ASSERT_EQ(feed(only7 + bytes), 1);
    std::vector<unsigned char> plain(payload.size());
    // Goes in as the room in plain and comes back as the number of bytes uncompressed.
    uLongf n = plain.size();
    ASSERT_EQ(uncompress(plain.data(), &n, reinterpret_cast<const Bytef*>(got.data()), got.size()), Z_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plain.data()), n), payload);
    // ...and with no key set, bit 7 copies in both directions.
    block_clean_data(sender.get());
    // Five bytes stay five here; with a key they would grow to 12, as the header test shows.
    EXPECT_EQ(wire(0x0080, "plain").substr(6), "plain");
}

TEST_F(BlockDataTest, BlocksSurviveAnySplitAndSharedChunks) {
    std::string a = wire(0x8000, std::string(700, 'a')), b = wire(0, "second"), c = wire(0, "third");
    std::string stream = a + b + c;
    // One byte at a time: a block appears exactly when its last byte arrives.
    std::vector<std::string> blocks;
    for (size_t i = 0; i < stream.size(); ++i) {
        int r = feed(stream.substr(i, 1));
        ASSERT_GE(r, 0);
        if (r == 1) {
            blocks.push_back(got);
            // i + 1 is the number of bytes fed so far. After a, the next blocks end 12 bytes (6 +
            // 6) and then 11 bytes (6 + 5) later.
            EXPECT_TRUE(i + 1 == a.size() || i + 1 == a.size() + b.size() || i + 1 == stream.size()) << i;
        }
    }
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0], std::string(700, 'a'));
    // All three in one chunk: one per call, the rest with no new bytes.
    ASSERT_EQ(feed(stream), 1);
    EXPECT_EQ(got, std::string(700, 'a'));
    ASSERT_EQ(feed(""), 1);
    EXPECT_EQ(got, "second");
    ASSERT_EQ(feed(""), 1);
    EXPECT_EQ(got, "third");
    EXPECT_EQ(feed(""), 0);
    EXPECT_TRUE(block_is_empty(receiver.get()));
}

TEST_F(BlockDataTest, SizesAtTheLimit) {
    // The whole block, header included, fits in 131072 bytes.
    EXPECT_EQ(wire(0, std::string(kBlockMaxPayload, 'p')).size(), kBlockMaxSize);
    EXPECT_EQ(wire(0, std::string(kBlockMaxPayload + 1, 'p')), "");
    // So does the original payload of a filtered block (the receiver's last output).
    std::string big(kBlockMaxSize, '\0');
    std::string w = wire(0x8000, big);
    ASSERT_NE(w, "");
    ASSERT_EQ(feed(w), 1);
    EXPECT_EQ(got, big);
    // The limit applies to the original size too: these zeros would pack into a small frame, but
    // the receiver's output has no room for them.
    EXPECT_EQ(wire(0x8000, std::string(kBlockMaxSize + 1, '\0')), "");
    // Incompressible data grows under zlib and no longer fits.
    EXPECT_EQ(wire(0x8000, randomBytes(kBlockMaxPayload)), "");
    // A non-zero start proves that a refusal writes 0 to the length.
    size_t n = 7;
    // The stated length is far beyond the one-character literal, so the size must be refused
    // before the payload is read.
    EXPECT_EQ(block_send_data(sender.get(), 0, "x", kBlockMaxSize + 1, &n), nullptr);
    EXPECT_EQ(n, 0u);
}

std::string header(uint32_t length, unsigned flags) {
    std::string h(6, '\0');
    // Lowest byte first for the length, highest first for the flags: header(14, 0x80) gives 0e 00
    // 00 00 00 80.
    for (int i = 0; i < 4; ++i) h[i] = char(length >> (8 * i));
    h[4] = char(flags >> 8);
    h[5] = char(flags);
    return h;
}

TEST_F(BlockDataTest, BadFramesAreReportedNotPassedOffAsBlocks) {
    block_set_seed(receiver.get(), 5);
    // One byte over the limit once unpacked, yet small when packed, so the frame's length passes
    // and only the unpacked size can be refused.
    std::string bomb(kBlockMaxSize + 1, '\0');
    std::vector<unsigned char> packed(compressBound(bomb.size()));
    uLongf packedLength = packed.size();
    ASSERT_EQ(compress(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(bomb.data()), bomb.size()), Z_OK);
    std::string zipped(reinterpret_cast<char*>(packed.data()), packedLength);
    struct {
        const char* name;
        std::string bytes;
        int outcome;
    } cases[] = {
        {"length 0", header(0, 0), kBlockBadLength},
        {"length 5", header(5, 0), kBlockBadLength},
        {"negative length", header(0xFFFFFFF0u, 0), kBlockBadLength},
        {"length over the limit", header(kBlockMaxSize + 1, 0), kBlockBadLength},
        {"cipher text not whole words", header(11, 0x80) + "abcde", kBlockBadCipher},
        {"cipher text with a wrong stored length", header(14, 0x80) + std::string(8, '\x55'), kBlockBadCipher},
        {"not a zlib stream", header(10, 0x8000) + "junk", kBlockBadData},
        {"zip bomb", header(uint32_t(6 + zipped.size()), 0x8000) + zipped, kBlockBadData},
    };
    for (auto& c : cases) {
        block_clean_data(receiver.get());
        // Cleaning also drops the key, so the seed has to be set again after it.
        block_set_seed(receiver.get(), 5);
        EXPECT_EQ(feed(c.bytes), c.outcome) << c.name;
        EXPECT_EQ(got, "") << c.name;
    }
    // The exact limit is a valid length.
    block_clean_data(receiver.get());
    EXPECT_EQ(feed(header(kBlockMaxSize, 0)), 0);
    // A bad length stays bad on every later call instead of reading as empty blocks.
    block_clean_data(receiver.get());
    EXPECT_EQ(feed(header(3, 0)), kBlockBadLength);
    EXPECT_EQ(feed(""), kBlockBadLength);
    // Blocks ahead of a bad frame come out first.
    block_clean_data(receiver.get());
    ASSERT_EQ(feed(wire(0, "good") + header(2, 0)), 1);
    EXPECT_EQ(got, "good");
    EXPECT_EQ(feed(""), kBlockBadLength);
}

TEST_F(BlockDataTest, MoreBytesThanRoomAreRefusedWhole) {
    std::string first(kBlockMaxSize - 10, 'x');
    std::string h = header(kBlockMaxSize, 0);
    // The 6 header bytes plus the rest of first come to kBlockMaxSize - 10, leaving the frame
    // exactly 10 bytes short.
    ASSERT_EQ(feed(h + first.substr(6)), 0);
    EXPECT_EQ(block_free_space(receiver.get()), 10u);
    EXPECT_EQ(feed(std::string(11, 'y')), kBlockOverflow);
    // The refused 11 bytes must leave the count untouched; storing even some of them would spoil
    // the 10 that complete the block next.
    EXPECT_EQ(receiver->count, kBlockMaxSize - 10);
    ASSERT_EQ(feed(std::string(10, 'y')), 1);
    EXPECT_EQ(got.size(), kBlockMaxPayload);
}

} // namespace
