// Received block streams from untrusted bytes, fed to the receive state in
// chunks the way socket reads arrive.
//
// Input: a key byte (bit 0 set: both ends derive a key from the next four
// bytes as the seed), the four seed bytes, a chunk size, then records of
// [kind][length, 2 bytes little-endian][bytes]. A kind with bit 7 clear puts
// the bytes on the wire as they are (bad frames, huge or negative lengths,
// bad cipher text, zip bombs); with bit 7 set the bytes are sent as a block
// through block_send_data, with the kind's low bits choosing the flags. When
// only built blocks are on the wire, every one must come back unchanged.
//
//   fuzz_blocks -close_fd_mask=2 NEW_CORPUS fuzz/blocks/corpus
#include "network/BlockData.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

unsigned flagsOf(uint8_t kind) {
    static const unsigned table[8] = {0, 0x8000, 0x0080, 0x8080, 0x0001, 0x8001, 0x4080, 0xFFFF};
    return table[kind & 7];
}

struct States {
    std::unique_ptr<block_state> send = std::make_unique<block_state>();
    std::unique_ptr<block_state> recv = std::make_unique<block_state>();
    std::vector<unsigned char> out = std::vector<unsigned char>(kBlockMaxSize);
};

void fail(const char* what) {
    std::fprintf(stderr, "fuzz_blocks: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    block_set_generator(1103515245u, 12345u);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static States s;
    if (size < 6) return 0;
    block_clean_data(s.send.get());
    block_clean_data(s.recv.get());
    if (data[0] & 1) {
        int32_t seed = int32_t(uint32_t(data[1]) | uint32_t(data[2]) << 8 | uint32_t(data[3]) << 16 |
                               uint32_t(data[4]) << 24);
        block_set_seed(s.send.get(), seed);
        block_set_seed(s.recv.get(), seed);
    }
    size_t chunk = data[5] ? data[5] : 1;
    if (data[0] & 2) chunk *= 512; // large reads too

    std::string wire;
    std::vector<std::string> sent;
    bool onlyBuilt = true;
    size_t at = 6;
    while (at + 3 <= size) {
        uint8_t kind = data[at];
        size_t length = size_t(data[at + 1]) | size_t(data[at + 2]) << 8;
        at += 3;
        if (length > size - at) length = size - at;
        const uint8_t* bytes = data + at;
        at += length;
        if (kind & 0x80) {
            size_t n = 0;
            const unsigned char* b = block_send_data(s.send.get(), flagsOf(kind), bytes, length, &n);
            if (!b) {
                if (n != 0) fail("a refused block reported a length");
                continue;
            }
            if (n < kBlockHeaderSize || n > kBlockMaxSize) fail("a built block has an impossible length");
            wire.append(reinterpret_cast<const char*>(b), n);
            sent.emplace_back(reinterpret_cast<const char*>(bytes), length);
        } else {
            wire.append(reinterpret_cast<const char*>(bytes), length);
            onlyBuilt = false;
        }
    }

    std::vector<std::string> received;
    size_t fed = 0;
    bool failed = false;
    while (fed < wire.size() && !failed) {
        size_t n = wire.size() - fed < chunk ? wire.size() - fed : chunk;
        size_t room = block_free_space(s.recv.get());
        if (n > room) n = room;
        size_t outLength = 0;
        int r = block_recv_data(s.recv.get(), wire.data() + fed, n, s.out.data(), &outLength);
        if (r == kBlockOverflow) fail("a read within the free space overflowed");
        fed += n;
        // Drain whatever this read completed.
        while (r == 1) {
            if (outLength > kBlockMaxSize) fail("a block larger than the state");
            received.emplace_back(reinterpret_cast<const char*>(s.out.data()), outLength);
            r = block_recv_data(s.recv.get(), nullptr, 0, s.out.data(), &outLength);
        }
        if (r < 0) failed = true;
        if (r == 0 && n == 0) break; // full of an incomplete block: cannot happen with valid lengths
        if (s.recv->count > kBlockMaxSize) fail("count past the state");
    }
    if (onlyBuilt) {
        if (failed) fail("built blocks were refused");
        if (received != sent) fail("built blocks did not come back unchanged");
        if (!block_is_empty(s.recv.get())) fail("bytes left after the last built block");
    }
    return 0;
}
