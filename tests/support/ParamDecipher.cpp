/*
 * Reverses the app's "param" cipher by an independent path. It Base64-decodes the text and lifts
 * out the key hidden in the buffer with recoverHiddenKey(). It then deciphers with OpenSSL's
 * Blowfish in CBC mode and checks and strips the block padding. Any step whose input cannot have
 * come from the cipher gives nullopt.
 */
#include "ParamDecipher.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/Blowfish.h"

// OpenSSL 3 marks its Blowfish deprecated; it is exactly the independent reference wanted here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <openssl/blowfish.h>

namespace orvotest {

std::optional<QByteArray> recoverHiddenKey(QByteArray &buffer) {
    const qsizetype tailLength = qsizetype(kBlowfishRandomKeyLength);
    // There must be at least one 8-byte block before the key tail, and the length must be a whole
    // number of blocks: 24 bytes give 16 of ciphertext and the tail.
    if (buffer.size() < 8 + tailLength || buffer.size() % 8 != 0) return std::nullopt;
    const qsizetype padded = buffer.size() - tailLength;
    auto *bytes = reinterpret_cast<uint8_t *>(buffer.data());
    QByteArray key(tailLength, '\0');
    // The walk starts at the last ciphertext byte and moves backwards. At each stop the byte there
    // is a key byte, and the tail byte taken from the far end (k = 0 reads the buffer's last byte)
    // goes back in its place. The step comes from BlowfishKeyWalkStep of the restored byte.
    qsizetype pos = padded - 1;
    for (qsizetype k = 0; k < tailLength; ++k) {
        const qsizetype tail = padded + tailLength - 1 - k;
        // Once the walk passes byte 1, the remaining key bytes were never swapped in and are read
        // straight from the tail.
        if (pos < 1) {
            key[k] = char(bytes[tail]);
            continue;
        }
        key[k] = char(bytes[pos]);
        bytes[pos] = bytes[tail];
        pos -= BlowfishKeyWalkStep(bytes[pos]);
    }
    // Dropping the tail leaves only the restored ciphertext for the decipher.
    buffer.truncate(padded);
    return key;
}

std::optional<QByteArray> decipherParam(const QByteArray &param) {
    QByteArray text = param;
    text.replace("\r\n", "");
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    QByteArray buffer = *decoded;
    const std::optional<QByteArray> key = recoverHiddenKey(buffer);
    if (!key) return std::nullopt;

    BF_KEY schedule;
    BF_set_key(&schedule, int(key->size()), reinterpret_cast<const unsigned char *>(key->constData()));
    unsigned char iv[8] = {};
    QByteArray plain(buffer.size(), '\0');
    BF_cbc_encrypt(reinterpret_cast<const unsigned char *>(buffer.constData()),
                   reinterpret_cast<unsigned char *>(plain.data()), long(buffer.size()), &schedule, iv,
                   BF_DECRYPT);

    // The last byte gives the pad length, 1 to 8 for a Blowfish block, and every pad byte must
    // equal it: a plain text ending 03 03 03 loses three bytes.
    const int pad = static_cast<unsigned char>(plain.back());
    if (pad < 1 || pad > 8) return std::nullopt;
    for (qsizetype i = plain.size() - pad; i < plain.size(); ++i)
        if (static_cast<unsigned char>(plain[i]) != pad) return std::nullopt;
    plain.chop(pad);
    return plain;
}

}  // namespace orvotest

#pragma GCC diagnostic pop
