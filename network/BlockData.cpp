/*
 * Builds and parses blocks inside a caller-owned block_state, without any socket I/O. Sending runs
 * the payload through the filters chosen by the flags, then writes header and result into the
 * state; receiving collects bytes there until a block is whole, undoes the filters and shifts the
 * rest down. Sending resets count and overwrites data, so each direction needs its own state. Work
 * areas are per thread, but the generator numbers are global and must be set before block_set_seed
 * derives a key.
 */
#include "network/BlockData.h"
#include "engine/base/XXTea.h"
#include <cstring>
#include <vector>
#include <zlib.h>

namespace {

// Bit numbers in the flag word, matching the positions in kSlots; both together make 0x8080.
constexpr unsigned kZlibBit = 15;
constexpr unsigned kCipherBit = 7;

uint32_t sMultiplier = 0;
uint32_t sIncrement = 0;

// A filter reads `in` and writes at most `capacity` bytes to `out`; false when
// the result does not fit or the input is refused.
typedef bool (*Filter)(block_state* state, const unsigned char* in, size_t inLength, unsigned char* out,
                       size_t capacity, size_t* outLength, int* failure);

// One deflate and one inflate stream per thread, reset for every block: a
// fresh stream per call (as compress() makes) costs more than the data.
struct Deflater {
    // Must stay ahead of ready: members initialise in order, and deflateInit reads the zeroed
    // allocator fields to pick zlib's defaults.
    z_stream z{};
    bool ready = deflateInit(&z, Z_DEFAULT_COMPRESSION) == Z_OK;
    ~Deflater() { deflateEnd(&z); }
};
struct Inflater {
    z_stream z{};
    bool ready = inflateInit(&z) == Z_OK;
    ~Inflater() { inflateEnd(&z); }
};

bool zlibEncode(block_state*, const unsigned char* in, size_t inLength, unsigned char* out, size_t capacity,
                size_t* outLength, int* failure) {
    static thread_local Deflater d;
    *failure = kBlockBadData;
    // The reset also clears what a failed block left behind, so one bad block does not spoil the
    // next.
    if (!d.ready || deflateReset(&d.z) != Z_OK) return false;
    d.z.next_in = const_cast<Bytef*>(in);
    d.z.avail_in = uInt(inLength);
    d.z.next_out = out;
    d.z.avail_out = uInt(capacity);
    // Anything short of the stream's end means the output did not fit.
    if (deflate(&d.z, Z_FINISH) != Z_STREAM_END) return false;
    *outLength = size_t(d.z.total_out);
    return true;
}

bool zlibDecode(block_state*, const unsigned char* in, size_t inLength, unsigned char* out, size_t capacity,
                size_t* outLength, int* failure) {
    static thread_local Inflater f;
    *failure = kBlockBadData;
    if (!f.ready || inflateReset(&f.z) != Z_OK) return false;
    f.z.next_in = const_cast<Bytef*>(in);
    f.z.avail_in = uInt(inLength);
    f.z.next_out = out;
    f.z.avail_out = uInt(capacity);
    // A truncated or corrupt stream, and one that would grow past the
    // capacity (a zip bomb), stop short of the end.
    if (inflate(&f.z, Z_FINISH) != Z_STREAM_END) return false;
    *outLength = size_t(f.z.total_out);
    return true;
}

bool cipherEncode(block_state* state, const unsigned char* in, size_t inLength, unsigned char* out,
                  size_t capacity, size_t* outLength, int* failure) {
    // The copy has no capacity check; it relies on runFilters being given at most kBlockMaxSize
    // bytes and on each filter's output staying within that.
    if (state->keyLength == 0) {
        std::memcpy(out, in, inLength);
        *outLength = inLength;
        return true;
    }
    // Whole 4-byte words plus one more: 10 bytes take 3 words, so need is 4 * (3 + 1) = 16.
    size_t need = 4 * ((inLength + 3) / 4 + 1);
    if (need > capacity) {
        *failure = kBlockBadData;
        return false;
    }
    std::vector<uint8_t> v = engine::xxtea::encrypt(in, inLength, state->key, size_t(state->keyLength));
    std::memcpy(out, v.data(), v.size());
    *outLength = v.size();
    return true;
}

bool cipherDecode(block_state* state, const unsigned char* in, size_t inLength, unsigned char* out,
                  size_t capacity, size_t* outLength, int* failure) {
    if (state->keyLength == 0) {
        std::memcpy(out, in, inLength);
        *outLength = inLength;
        return true;
    }
    std::vector<uint8_t> plain;
    size_t plainLength = 0;
    if (!engine::xxtea::decrypt(in, inLength, state->key, size_t(state->keyLength), plain, plainLength) ||
        plainLength > capacity) {
        *failure = kBlockBadCipher;
        return false;
    }
    std::memcpy(out, plain.data(), plainLength);
    *outLength = plainLength;
    return true;
}

// The two directions of one filter; an empty entry leaves both pointers null, which runFilters
// skips.
struct Slot {
    Filter encode, decode;
};

// A slot is used only when both of its functions are present.
const Slot kSlots[16] = {
    {}, {}, {}, {}, {}, {}, {}, {cipherEncode, cipherDecode},
    {}, {}, {}, {}, {}, {}, {}, {zlibEncode, zlibDecode},
};

// Two work areas the filters alternate between; a filter never reads and
// writes the same area.
unsigned char* workArea(int i) {
    // Allocated at first use and kept for the thread's life, so a returned pointer is good only
    // until a later run on that thread overwrites the area.
    static thread_local std::vector<unsigned char> areas[2];
    if (areas[i].empty()) areas[i].resize(kBlockMaxSize);
    return areas[i].data();
}

// Runs the selected filters in the given order. Returns the final bytes (the
// input itself when nothing was selected), or null with *failure set.
const unsigned char* runFilters(block_state* state, unsigned flags, bool encoding, const unsigned char* in,
                                size_t inLength, size_t* outLength, int* failure) {
    const unsigned char* current = in;
    size_t currentLength = inLength;
    int area = 0;
    for (int i = 0; i < 16; ++i) {
        // Opposite scan orders make decoding undo the last filter first: 0x8080 encodes with bit
        // 15 then 7, and decodes with 7 then 15.
        unsigned bit = encoding ? unsigned(15 - i) : unsigned(i);
        if (!(flags & (1u << bit))) continue;
        const Slot& slot = kSlots[bit];
        if (!slot.encode || !slot.decode) continue;
        unsigned char* out = workArea(area);
        size_t written = 0;
        if (!(encoding ? slot.encode : slot.decode)(state, current, currentLength, out, kBlockMaxSize, &written,
                                                    failure))
            return nullptr;
        current = out;
        currentLength = written;
        // Flips only after a filter ran, so the next one writes to the area that current does not
        // point at.
        area ^= 1;
    }
    *outLength = currentLength;
    return current;
}

uint32_t readLength(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

const unsigned char* block_send_data(block_state* state, unsigned flags, const void* data, size_t length,
                                     size_t* outLength) {
    state->count = 0;
    *outLength = 0;
    flags &= 0xFFFFu;
    // The receiver's last decode output is this payload, so it must fit too.
    if (length > kBlockMaxSize || (length && !data)) return nullptr;
    size_t finalLength = 0;
    int failure = 0;
    const unsigned char* result = runFilters(state, flags, true, static_cast<const unsigned char*>(data), length,
                                             &finalLength, &failure);
    // The header needs its 6 bytes too: an unfiltered payload of 131070 bytes passes the first
    // check but is refused here.
    if (!result || finalLength > kBlockMaxPayload) return nullptr;
    if (finalLength) std::memcpy(state->data + kBlockHeaderSize, result, finalLength);
    uint32_t total = uint32_t(finalLength + kBlockHeaderSize);
    state->data[0] = uint8_t(total);
    state->data[1] = uint8_t(total >> 8);
    state->data[2] = uint8_t(total >> 16);
    state->data[3] = uint8_t(total >> 24);
    state->data[4] = uint8_t(flags >> 8);
    state->data[5] = uint8_t(flags);
    *outLength = total;
    return state->data;
}

int block_recv_data(block_state* state, const void* data, size_t length, unsigned char* out, size_t* outLength) {
    *outLength = 0;
    if (length > block_free_space(state)) return kBlockOverflow;
    // With length 0 nothing is added and only held bytes are decoded, which lets a caller drain
    // several blocks from one read.
    if (length) {
        std::memcpy(state->data + state->count, data, length);
        state->count += uint32_t(length);
    }
    if (state->count < kBlockHeaderSize) return 0;
    uint32_t total = readLength(state->data);
    // Checked before waiting for more: a total above the buffer size could never arrive in full,
    // and one below 6 would make the payload length wrap.
    if (int32_t(total) < int32_t(kBlockHeaderSize) || total > kBlockMaxSize) return kBlockBadLength;
    if (total > state->count) return 0;
    unsigned flags = unsigned(state->data[4]) << 8 | state->data[5];
    size_t resultLength = 0;
    int failure = 0;
    const unsigned char* result =
        runFilters(state, flags, false, state->data + kBlockHeaderSize, total - kBlockHeaderSize, &resultLength,
                   &failure);
    int outcome = 1;
    if (result) {
        // When no filter ran, result points into state->data, so it has to be copied out before
        // the shift below overwrites it.
        if (resultLength) std::memmove(out, result, resultLength);
        *outLength = resultLength;
    } else {
        outcome = failure;
    }
    // Runs for failed blocks too, so the next one starts at offset 0. With count 250 and total
    // 100, 150 bytes move down.
    std::memmove(state->data, state->data + total, state->count - total);
    state->count -= total;
    return outcome;
}

// Shuffles the values 0 to 127 with the generator and takes the first keyLength entries as the
// key. Both peers must draw the same numbers in the same order, so any change to these steps
// breaks decryption between them.
void block_set_seed(block_state* state, int32_t seed) {
    state->seed = seed;
    unsigned char table[128];
    for (int i = 0; i < 128; ++i) table[i] = static_cast<unsigned char>(i);
    // Unsigned, so the products below wrap modulo 2^32 instead of overflowing.
    uint32_t s = static_cast<uint32_t>(seed);
    for (int i = 0; i < 128; ++i) {
        // With multiplier 1, increment 65536 and seed 0, the first draw is 65536, so j is 1 and
        // entries 0 and 1 swap.
        s = s * sMultiplier + sIncrement;
        unsigned j = (s >> 16) & 0x7F;
        unsigned char t = table[i];
        table[i] = table[j];
        table[j] = t;
    }
    s = s * sMultiplier + sIncrement;
    // Gives 4 to 15 bytes, within the 32 of key. In the same example the final draw is 129 *
    // 65536, and 129 % 12 + 4 makes 13.
    state->keyLength = int32_t(((s >> 16) & 0x7FFF) % 12 + 4);
    std::memset(state->key, 0, sizeof state->key);
    std::memcpy(state->key, table, size_t(state->keyLength));
}

// Needed before first use of a state in raw memory. The bytes in data stay, but a count of 0 makes
// them invalid, and a keyLength of 0 turns the cipher into a plain copy.
void block_clean_data(block_state* state) {
    state->count = 0;
    state->keyLength = 0;
    state->seed = 0;
    std::memset(state->key, 0, sizeof state->key);
}

bool block_is_empty(const block_state* state) { return state->count == 0; }

// Affects only later block_set_seed calls; keys already installed stay as they are.
void block_set_generator(uint32_t multiplier, uint32_t increment) {
    sMultiplier = multiplier;
    sIncrement = increment;
}

void block_get_generator(uint32_t* multiplier, uint32_t* increment) {
    *multiplier = sMultiplier;
    *increment = sIncrement;
}
