#pragma once
// Streaming Base64 in the libb64 form: the encoder breaks its output with a
// line feed after every 72 characters (18 whole 3-byte groups) and ends it
// with one more; the decoder skips every character outside the alphabet
// (line feeds, padding and junk alike).

enum base64_encodestep { step_A, step_B, step_C };
struct base64_encodestate {
    base64_encodestep step;
    char result;
    int stepcount;
};

enum base64_decodestep { step_a, step_b, step_c, step_d };
struct base64_decodestate {
    base64_decodestep step;
    char plainchar;
};

void base64_init_encodestate(base64_encodestate* state_in);
// Writes the encoded characters of `length_in` bytes; returns how many.
int base64_encode_block(const char* plaintext_in, int length_in, char* code_out, base64_encodestate* state_in);
// Writes the padding of a last partial group and the final line feed.
int base64_encode_blockend(char* code_out, base64_encodestate* state_in);

void base64_init_decodestate(base64_decodestate* state_in);
// Writes the decoded bytes of `length_in` characters; returns how many.
int base64_decode_block(const char* code_in, int length_in, char* plaintext_out, base64_decodestate* state_in);

// Characters the encoder writes for `length` bytes, line feeds included.
int base64_encoded_length(int length);
