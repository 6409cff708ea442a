/*
 * Encodes and decodes Base64 piece by piece, so the input may arrive in blocks of any size.
 * Between calls the state struct keeps the position within the current group and the bits left
 * over from the last byte or character. Encoding takes an init, any number of block calls and one
 * blockend, which alone writes the padding; decoding takes only an init and block calls. The
 * output buffers belong to the caller, who must make them large enough.
 */
#include "Common/Base64Codec.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kGroupsPerLine = 72 / 4;

char encodeValue(int v) { return kAlphabet[v & 0x3F]; }

int decodeValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

void base64_init_encodestate(base64_encodestate* state_in) {
    state_in->step = step_A;
    state_in->result = 0;
    state_in->stepcount = 0;
}

// Each byte gives its high bits to one character and leaves the rest in `carry`. "Man" (0x4D 0x61
// 0x6E) gives the values 19, 22, 5 and 46, so "TWFu"; the third byte completes two characters at
// once.
int base64_encode_block(const char* plaintext_in, int length_in, char* code_out, base64_encodestate* state_in) {
    // Read as unsigned so that right shifts bring in zeros; sign bits of a byte from 0x80 up would
    // spoil the value merged with the carry.
    const unsigned char* in = reinterpret_cast<const unsigned char*>(plaintext_in);
    const unsigned char* end = in + (length_in > 0 ? length_in : 0);
    char* out = code_out;
    int carry = static_cast<unsigned char>(state_in->result);
    while (in < end) {
        unsigned char b = *in++;
        switch (state_in->step) {
        case step_A:
            *out++ = encodeValue(b >> 2);
            carry = (b & 0x03) << 4;
            state_in->step = step_B;
            break;
        case step_B:
            *out++ = encodeValue(carry | (b >> 4));
            carry = (b & 0x0F) << 2;
            state_in->step = step_C;
            break;
        case step_C:
            *out++ = encodeValue(carry | (b >> 6));
            *out++ = encodeValue(b);
            carry = 0;
            state_in->step = step_A;
            // The count lives in the state, so lines stay 72 characters long however the input is
            // cut into blocks. 54 input bytes fill one line.
            if (++state_in->stepcount == kGroupsPerLine) {
                *out++ = '\n';
                state_in->stepcount = 0;
            }
            break;
        }
    }
    state_in->result = static_cast<char>(carry);
    return int(out - code_out);
}

// One left-over byte ends as two characters and "==", two end as three and "=". The state is not
// reset, so it needs a new init before the next text.
int base64_encode_blockend(char* code_out, base64_encodestate* state_in) {
    char* out = code_out;
    switch (state_in->step) {
    case step_B:
        *out++ = encodeValue(static_cast<unsigned char>(state_in->result));
        *out++ = '=';
        *out++ = '=';
        break;
    case step_C:
        *out++ = encodeValue(static_cast<unsigned char>(state_in->result));
        *out++ = '=';
        break;
    case step_A:
        break;
    }
    *out++ = '\n';
    return int(out - code_out);
}

void base64_init_decodestate(base64_decodestate* state_in) {
    state_in->step = step_a;
    state_in->plainchar = 0;
}

int base64_decode_block(const char* code_in, int length_in, char* plaintext_out, base64_decodestate* state_in) {
    const char* in = code_in;
    const char* end = code_in + (length_in > 0 ? length_in : 0);
    char* out = plaintext_out;
    unsigned char partial = static_cast<unsigned char>(state_in->plainchar);
    while (in < end) {
        int v = decodeValue(*in++);
        // A skipped character leaves the step and the partial bits as they were, which lets a
        // group continue across line feeds and calls.
        if (v < 0) continue;
        switch (state_in->step) {
        case step_a:
            partial = static_cast<unsigned char>(v << 2);
            state_in->step = step_b;
            break;
        // The first whole byte needs two characters: "TQ" has the values 19 and 16, and 19 << 2 |
        // 16 >> 4 is 77, "M".
        case step_b:
            *out++ = static_cast<char>(partial | (v >> 4));
            partial = static_cast<unsigned char>((v & 0x0F) << 4);
            state_in->step = step_c;
            break;
        case step_c:
            *out++ = static_cast<char>(partial | (v >> 2));
            partial = static_cast<unsigned char>((v & 0x03) << 6);
            state_in->step = step_d;
            break;
        case step_d:
            *out++ = static_cast<char>(partial | v);
            partial = 0;
            state_in->step = step_a;
            break;
        }
    }
    state_in->plainchar = static_cast<char>(partial);
    return int(out - plaintext_out);
}

int base64_encoded_length(int length) {
    if (length < 0) length = 0;
    int groups = (length + 2) / 3;
    // Only whole groups count towards line feeds, because blockend does not advance the line
    // count. 54 bytes need 72 + 1 + 1 = 74 characters, one byte needs 4 + 0 + 1 = 5.
    return groups * 4 + (length / 3) / kGroupsPerLine + 1;
}
