#pragma once
#include <cstddef>
#include <cstdint>

// Framing of the game server's block protocol, independent of any socket.
//
// A block is a six-byte header and a payload: the total length (header
// included) as 4 bytes little-endian, then a flag word as 2 bytes big-endian.
// Bit n of the flags selects filter slot n; slot 15 is zlib, slot 7 XXTEA with
// the key derived from the state's seed. Senders run the selected filters from
// bit 15 down (compress, then encrypt), receivers from bit 0 up. Bits without
// a filter are ignored but travel in the header unchanged.

// A block, header included, and every filter output along the way, fit in this.
constexpr size_t kBlockMaxSize = 131072;
constexpr size_t kBlockHeaderSize = 6;
constexpr size_t kBlockMaxPayload = kBlockMaxSize - kBlockHeaderSize;

struct block_state {
    unsigned char data[kBlockMaxSize]; // send: the block being built; receive: bytes not yet consumed
    uint32_t count;                    // receive: valid bytes in data
    unsigned char key[32];             // keyLength bytes are used; may hold zero bytes
    int32_t keyLength;                 // 0: no key (bit 7 copies the bytes)
    int32_t seed;
};

// Outcomes of block_recv_data besides 1 (a block) and 0 (more bytes needed).
enum {
    kBlockBadLength = -1, // header length below 6 or above kBlockMaxSize
    kBlockBadCipher = -2, // decryption refused the payload
    kBlockBadData = -3,   // uncompress failed or its output does not fit
    kBlockOverflow = -4,  // more bytes given than the state has room for; none were taken
};

// Builds a block of `length` payload bytes in the state's data and returns its
// start, with the total length in *outLength. Returns null (and 0) when the
// payload or any filter output would not fit in kBlockMaxSize.
const unsigned char* block_send_data(block_state* state, unsigned flags, const void* data, size_t length,
                                     size_t* outLength);

// Appends `length` bytes to the receive state and decodes at most one block into
// `out` (room for kBlockMaxSize bytes), its length in *outLength. Returns 1 for
// a block, 0 when more bytes are needed, or one of the negative outcomes above.
// A bad length leaves the bytes in place, so later calls report it again; a bad
// cipher or bad data consumes that block.
int block_recv_data(block_state* state, const void* data, size_t length, unsigned char* out, size_t* outLength);

// Room left in the receive state.
inline size_t block_free_space(const block_state* state) { return kBlockMaxSize - state->count; }

// Derives and installs the cipher key of `seed`.
void block_set_seed(block_state* state, int32_t seed);
void block_clean_data(block_state* state);
bool block_is_empty(const block_state* state);

// The seed generator's multiplier and increment, shared with the server. The
// boot installs them from its settings; until then every seed derives from a
// generator of 0 and 0.
void block_set_generator(uint32_t multiplier, uint32_t increment);
void block_get_generator(uint32_t* multiplier, uint32_t* increment);
