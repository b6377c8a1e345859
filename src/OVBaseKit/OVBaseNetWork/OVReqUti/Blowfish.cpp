/*
 * Blowfish enciphering: a key schedule, block encryption over big-endian word pairs, CBC or
 * codebook chaining, two padding rules and an optional random key per call. BlowfishEncrypt ties
 * them together: it may draw and set a fresh key, copies and pads the text into the destination,
 * enciphers it in place block by block, and with a random key hides that key inside the output
 * through hideKey's walk. BlowfishEncryptedLength gives the size the caller must allocate.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/Blowfish.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/BlowfishTables.h"

#include <QRandomGenerator>
#include <cstring>

namespace {

inline uint32_t feistel(const BlowfishContext *c, uint32_t x) {
    return ((c->S[0][x >> 24] + c->S[1][(x >> 16) & 0xFF]) ^ c->S[2][(x >> 8) & 0xFF]) + c->S[3][x & 0xFF];
}

inline uint32_t readBigEndian(const uint8_t *p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline void writeBigEndian(uint8_t *p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Example: 13 bytes become 16 under either rule; 16 bytes stay 16 with zero padding but become 24
// with pad count.
size_t paddedLength(size_t length, unsigned mode) {
    // Pad-count padding always adds at least one byte, so a whole block of 8s follows an aligned text.
    return (mode & BlowfishModePadCount) ? (length + 8) & ~size_t(7) : (length + 7) & ~size_t(7);
}

// Moves the key into the ciphertext from the end backwards, so only the same walk can find it again.
void hideKey(uint8_t *buffer, size_t padded, const uint8_t *key) {
    // Each key byte swaps into the walk position, and the byte it displaces goes to the 8-byte
    // tail, filled from its last byte back; the step, 2 to 8, comes from the displaced byte. Once
    // the walk drops below 1, the remaining key bytes go straight to the tail. Example: with
    // padded 16 the walk starts at 15 and byte 15 moves to offset 23.
    long pos = long(padded) - 1;
    for (size_t k = 0; k < kBlowfishRandomKeyLength; ++k) {
        const size_t tail = padded + kBlowfishRandomKeyLength - 1 - k;
        if (pos < 1) {
            buffer[tail] = key[k];
            continue;
        }
        const uint8_t moved = buffer[pos];
        buffer[tail] = moved;
        buffer[pos] = key[k];
        pos -= BlowfishKeyWalkStep(moved);
    }
}

}  // namespace

size_t BlowfishEncryptedLength(const BlowfishContext *context, size_t length, unsigned mode) {
    return paddedLength(length, mode) + (context->randomKey ? kBlowfishRandomKeyLength : 0);
}

void BlowfishEncryptBlock(const BlowfishContext *context, uint32_t *left, uint32_t *right) {
    uint32_t l = *left;
    uint32_t r = *right;
    for (int i = 0; i < 16; i += 2) {
        l ^= context->P[i];
        r ^= feistel(context, l);
        r ^= context->P[i + 1];
        l ^= feistel(context, r);
    }
    *left = r ^ context->P[17];
    *right = l ^ context->P[16];
}

void BlowfishSetKey(BlowfishContext *context, const uint8_t *key, size_t keyLength) {
    static const uint8_t kNoKey = 0;
    // An empty key is treated as one zero byte, so the modulo below never divides by zero.
    if (keyLength == 0) {
        key = &kNoKey;
        keyLength = 1;
    }
    std::memcpy(context->S, kBlowfishInitialS, sizeof context->S);
    for (int i = 0, k = 0; i < 18; ++i) {
        uint32_t word = 0;
        // The key bytes are cycled, four to a word, over all 18 P entries.
        for (int b = 0; b < 4; ++b, k = (k + 1) % int(keyLength)) word = word << 8 | key[k];
        context->P[i] = kBlowfishInitialP[i] ^ word;
    }
    uint32_t l = 0;
    uint32_t r = 0;
    // P and then each S box are overwritten in order by successive encryptions of one block that
    // starts at zero, so each step uses the entries already changed.
    for (int i = 0; i < 18; i += 2) {
        BlowfishEncryptBlock(context, &l, &r);
        context->P[i] = l;
        context->P[i + 1] = r;
    }
    for (auto &box : context->S) {
        for (int i = 0; i < 256; i += 2) {
            BlowfishEncryptBlock(context, &l, &r);
            box[i] = l;
            box[i + 1] = r;
        }
    }
}

size_t BlowfishEncrypt(BlowfishContext *context, const uint8_t *source, uint8_t *destination, size_t length,
                       unsigned mode, const uint8_t *iv) {
    uint8_t key[kBlowfishRandomKeyLength];
    if (context->randomKey) {
        // Printable "!" to "z": 90 values, each drawn uniformly.
        for (uint8_t &byte : key) byte = uint8_t(33 + QRandomGenerator::system()->bounded(90));
        BlowfishSetKey(context, key, sizeof key);
    }

    const size_t padded = paddedLength(length, mode);
    if (length) std::memcpy(destination, source, length);
    // Pad-count padding writes the count itself, e.g. 3 bytes of value 3 after a 13-byte text;
    // otherwise zeros.
    const uint8_t pad = (mode & BlowfishModePadCount) ? uint8_t(padded - length) : 0;
    std::memset(destination + length, pad, padded - length);

    // The chain stays in two words: each block is read and written once.
    const bool cbc = mode & BlowfishModeCBC;
    uint32_t chainLeft = iv ? readBigEndian(iv) : 0;
    uint32_t chainRight = iv ? readBigEndian(iv + 4) : 0;
    for (size_t offset = 0; offset < padded; offset += 8) {
        uint8_t *block = destination + offset;
        uint32_t left = readBigEndian(block);
        uint32_t right = readBigEndian(block + 4);
        if (cbc) {
            left ^= chainLeft;
            right ^= chainRight;
        }
        BlowfishEncryptBlock(context, &left, &right);
        writeBigEndian(block, left);
        writeBigEndian(block + 4, right);
        chainLeft = left;
        chainRight = right;
    }

    if (!context->randomKey) return padded;
    hideKey(destination, padded, key);
    return padded + kBlowfishRandomKeyLength;
}
