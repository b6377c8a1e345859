#pragma once

#include <cstddef>
#include <cstdint>

// Blowfish with the envelope's own framing: CBC, pad-count padding and a random key hidden in the output.
struct BlowfishContext {
    uint32_t P[18];
    uint32_t S[4][256];
    // Draw a fresh random key in BlowfishEncrypt and hide it in the last 8 bytes of the output.
    uint8_t randomKey;
};

enum BlowfishMode : unsigned {
    BlowfishModeCBC = 1u << 0,  // without it: electronic codebook
    BlowfishModePadCount =
        1u << 1,  // pad with the pad length (1..8); without it: zero bytes to a block boundary
};

// The key-hiding walk steps down by (moved byte % modulus) + addend; the server walks back with the same
// two values.
inline constexpr unsigned kBlowfishKeyWalkModulus = 7;
inline constexpr unsigned kBlowfishKeyWalkAddend = 2;
inline constexpr int BlowfishKeyWalkStep(uint8_t movedByte) {
    return static_cast<int>(movedByte % kBlowfishKeyWalkModulus + kBlowfishKeyWalkAddend);
}
inline constexpr size_t kBlowfishRandomKeyLength = 8;

// The length BlowfishEncrypt writes for `length` source bytes under `mode` (hidden key included).
size_t BlowfishEncryptedLength(const BlowfishContext *context, size_t length, unsigned mode);

void BlowfishSetKey(BlowfishContext *context, const uint8_t *key, size_t keyLength);
void BlowfishEncryptBlock(const BlowfishContext *context, uint32_t *left, uint32_t *right);
// Enciphers length bytes of source into destination (BlowfishEncryptedLength bytes, zero-filled by the
// caller); iv is 8 bytes or null for zeros. Returns the number of bytes written.
size_t BlowfishEncrypt(BlowfishContext *context, const uint8_t *source, uint8_t *destination, size_t length,
                       unsigned mode, const uint8_t *iv);
