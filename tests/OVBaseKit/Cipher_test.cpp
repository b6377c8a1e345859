// The "param" cipher against OpenSSL's Blowfish, the key-hiding walk both ways, and the Base64 lines.
#include "OVBaseKit/OVBaseNetWork/OVReqUti/Base64.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/Blowfish.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVSecurityHelper.h"
#include "support/ParamDecipher.h"

#include <gtest/gtest.h>
#include <memory>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <openssl/blowfish.h>

namespace {

// Cycles 'a' to 'z' so every length gives the same bytes, e.g. n = 28 gives "abc…zab".
QByteArray plainOfLength(int n) {
    QByteArray plain;
    for (int i = 0; i < n; ++i) plain += char('a' + i % 26);
    return plain;
}

// OpenSSL's Blowfish-CBC with PKCS#5 padding and a zero initial vector.
QByteArray opensslEncrypt(const QByteArray &plain, const QByteArray &key) {
    // PKCS#5 always adds at least one byte: 13 bytes get 3 bytes of value 3, 8 bytes get a whole
    // block of eight 8s (16 out), and 0 bytes become one block of eight 8s.
    const int pad = 8 - int(plain.size() % 8);
    const QByteArray padded = plain + QByteArray(pad, char(pad));
    BF_KEY schedule;
    BF_set_key(&schedule, int(key.size()), reinterpret_cast<const unsigned char *>(key.constData()));
    // BF_cbc_encrypt advances iv in place, so a fresh zeroed vector per call keeps calls
    // independent.
    unsigned char iv[8] = {};
    QByteArray out(padded.size(), '\0');
    BF_cbc_encrypt(reinterpret_cast<const unsigned char *>(padded.constData()),
                   reinterpret_cast<unsigned char *>(out.data()), long(padded.size()), &schedule, iv,
                   BF_ENCRYPT);
    return out;
}

// The hiding walk written out again from its description: the reference the app's output must match.
QByteArray hideKeyReference(QByteArray ciphertext, const QByteArray &key, int *moves = nullptr) {
    // padded is the CBC length, a multiple of 8. The eight appended zero bytes form the tail: key
    // byte k goes to index padded + 7 - k, so byte 0 ends up last and byte 7 at index padded.
    const int padded = int(ciphertext.size());
    ciphertext += QByteArray(8, '\0');
    int pos = padded - 1, moved = 0;
    for (int k = 0; k < 8; ++k) {
        const int tail = padded + 7 - k;
        // Position 0 is never used; once the walk falls below 1, each remaining key byte goes
        // straight into its tail slot.
        if (pos < 1) {
            ciphertext[tail] = key[k];
            continue;
        }
        // The displaced ciphertext byte is kept in the tail, and the next step down depends on its
        // value, so the tail alone holds what is needed to retrace the walk.
        const auto byte = static_cast<uint8_t>(ciphertext[pos]);
        ciphertext[tail] = char(byte);
        ciphertext[pos] = key[k];
        pos -= byte % kBlowfishKeyWalkModulus + kBlowfishKeyWalkAddend;
        ++moved;
    }
    // moves counts the key bytes placed inside the ciphertext rather than straight into the tail.
    if (moves) *moves = moved;
    return ciphertext;
}

// Base64Encode inserts CR LF pairs; removing them gives the single line that QByteArray's own
// Base64 uses.
QByteArray stripLineBreaks(QByteArray text) {
    return text.replace("\r\n", "");
}

// Lengths straddle block edges (0, 7, 8, 9) plus longer texts; CBC with PadCount must produce
// OpenSSL's PKCS#5 output byte for byte.
TEST(Blowfish, FixedKeyMatchesOpenSsl) {
    const QByteArray key = "K3y!zZ09";
    for (int n : {0, 1, 7, 8, 9, 216, 223, 1839}) {
        SCOPED_TRACE(n);
        const QByteArray plain = plainOfLength(n);
        auto context = std::make_unique<BlowfishContext>();
        context->randomKey = 0;
        BlowfishSetKey(context.get(), reinterpret_cast<const uint8_t *>(key.constData()), size_t(key.size()));
        const unsigned mode = BlowfishModeCBC | BlowfishModePadCount;
        // The buffer is sized by BlowfishEncryptedLength, and the encryption must fill it exactly,
        // e.g. n = 8 yields 16 because a whole padding block is added.
        QByteArray out(qsizetype(BlowfishEncryptedLength(context.get(), size_t(n), mode)), '\0');
        const size_t written =
            BlowfishEncrypt(context.get(), reinterpret_cast<const uint8_t *>(plain.constData()),
                            reinterpret_cast<uint8_t *>(out.data()), size_t(n), mode, nullptr);
        EXPECT_EQ(written, size_t(out.size()));
        EXPECT_EQ(out.toHex(), opensslEncrypt(plain, key).toHex());
    }
}

// Mode 0 is ECB with zero padding: 13 bytes are padded with three zeros to 16, and each 8-byte
// block is enciphered on its own, which the OpenSSL loop below reproduces.
TEST(Blowfish, EcbAndZeroPaddingMatchOpenSsl) {
    const QByteArray key = "another key, longer";
    const QByteArray plain = plainOfLength(13);
    auto context = std::make_unique<BlowfishContext>();
    context->randomKey = 0;
    BlowfishSetKey(context.get(), reinterpret_cast<const uint8_t *>(key.constData()), size_t(key.size()));
    QByteArray out(16, '\0');
    EXPECT_EQ(BlowfishEncrypt(context.get(), reinterpret_cast<const uint8_t *>(plain.constData()),
                              reinterpret_cast<uint8_t *>(out.data()), 13, 0, nullptr),
              16u);

    BF_KEY schedule;
    BF_set_key(&schedule, int(key.size()), reinterpret_cast<const unsigned char *>(key.constData()));
    const QByteArray padded = plain + QByteArray(3, '\0');
    QByteArray expected(16, '\0');
    for (int offset = 0; offset < 16; offset += 8)
        BF_ecb_encrypt(reinterpret_cast<const unsigned char *>(padded.constData()) + offset,
                       reinterpret_cast<unsigned char *>(expected.data()) + offset, &schedule, BF_ENCRYPT);
    EXPECT_EQ(out.toHex(), expected.toHex());
}

// Expected sizes for one plaintext length. Example: 223 pads to 224, plus 8 gives 232; 232 bytes
// need 78 Base64 groups, which is 312 characters, plus one CR LF, giving 314.
struct EnvelopeCase {
    int plainLength;
    int bufferLength;  // padded length + 8 hidden-key bytes
    int base64Length;  // line breaks included
    bool endsWithLineBreak;
};

class ParamCipher : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(ParamCipher, DeciphersWithOpenSslAndHidesTheKeyAsTheWalkSays) {
    const EnvelopeCase c = GetParam();
    const QByteArray plain = plainOfLength(c.plainLength);
    const QByteArray param =
        EncryptParamString(reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size()));

    EXPECT_EQ(param.size(), c.base64Length);
    EXPECT_EQ(param.endsWith("\r\n"), c.endsWithLineBreak);
    // Breaks come after every 231 input bytes, which is 308 output characters (231 / 3 × 4), so a
    // buffer of 232 or more has CR LF at 308.
    if (c.bufferLength >= 232) {
        EXPECT_EQ(param.mid(308, 2), "\r\n");
    }
    // For example, 1848 / 231 gives 8 breaks, 232 gives 1 and 16 gives 0.
    EXPECT_EQ(param.count("\r\n"), c.bufferLength / 231);

    const QByteArray buffer = QByteArray::fromBase64(stripLineBreaks(param));
    ASSERT_EQ(buffer.size(), c.bufferLength);

    // Backwards: the server's walk finds the key, OpenSSL deciphers.
    QByteArray restored = buffer;
    // recoverHiddenKey works on restored in place; the test later expects restored to equal the
    // bare ciphertext, with displaced bytes back and the tail gone.
    const std::optional<QByteArray> key = orvotest::recoverHiddenKey(restored);
    ASSERT_TRUE(key);
    for (char byte : *key) {
        EXPECT_GE(byte, '!');
        EXPECT_LE(byte, 'z');
    }
    EXPECT_EQ(orvotest::decipherParam(param), plain);

    // Forwards: OpenSSL's ciphertext under that key, walked by the reference, is exactly what was sent.
    const QByteArray ciphertext = opensslEncrypt(plain, *key);
    EXPECT_EQ(restored.toHex(), ciphertext.toHex());
    EXPECT_EQ(hideKeyReference(ciphertext, *key).toHex(), buffer.toHex());
}

// 8 pads to 16, plus 8 gives 24, which is 32 characters. 1839 pads to 1840, plus 8 gives 1848,
// exactly 8 × 231, so eight breaks follow 2464 characters, the last one at the very end.
INSTANTIATE_TEST_SUITE_P(Lengths, ParamCipher,
                         ::testing::Values(EnvelopeCase{0, 16, 24, false},  // one block of 8s
                                           EnvelopeCase{7, 16, 24, false},
                                           EnvelopeCase{8, 24, 32, false},  // a whole block of padding
                                           EnvelopeCase{223, 232, 312 + 2, false},  // CR LF after 308
                                           EnvelopeCase{1839, 1848, 2464 + 16,
                                                        true}));  // 8 lines, ends CR LF

TEST(ParamCipher, ShortBuffersKeepTheLastKeyBytesInTheTail) {
    // From position 7 the walk falls below 1 within four moves, so the tail holds the rest of the key.
    QByteArray ciphertext = QByteArray::fromHex("00010203fcfdfeff");
    const QByteArray key = "ABCDEFGH";
    int moves = 0;
    QByteArray hidden = hideKeyReference(ciphertext, key, &moves);
    ASSERT_LT(moves, 8);
    // The bytes not moved inside sit at 15 - k (padded 8 + 7 - k); e.g. with two moves, key bytes
    // 2 to 7 fill indices 13 down to 8.
    for (int k = moves; k < 8; ++k) {
        EXPECT_EQ(hidden[15 - k], key[k]) << k;
    }

    EXPECT_EQ(orvotest::recoverHiddenKey(hidden), key);
    // Recovery has put hidden back to the original eight ciphertext bytes.
    EXPECT_EQ(hidden.toHex(), ciphertext.toHex());
}

TEST(ParamCipher, LongBuffersHideEveryKeyByteInside) {
    // The bytes are i × 37 + 11 wrapped to 8 bits; at 64 bytes the walk must stay at or above 1
    // for all eight moves.
    QByteArray ciphertext(64, '\0');
    for (int i = 0; i < ciphertext.size(); ++i) ciphertext[i] = char(i * 37 + 11);
    const QByteArray key = "!#%')+-z";
    int moves = 0;
    QByteArray hidden = hideKeyReference(ciphertext, key, &moves);
    EXPECT_EQ(moves, 8);
    EXPECT_EQ(orvotest::recoverHiddenKey(hidden), key);
    EXPECT_EQ(hidden.toHex(), ciphertext.toHex());
}

// The same text enciphered twice must differ, yet both must decipher to it, which shows each call
// uses its own key.
TEST(ParamCipher, EveryCallDrawsAFreshKey) {
    const QString plain = QStringLiteral("fair_id=12&method=harlo.erp.appvisit.add");
    const QString first = OVSecurityHelper::securityHelperEncrypt(plain);
    const QString second = OVSecurityHelper::securityHelperEncrypt(plain);
    EXPECT_NE(first, second);
    EXPECT_EQ(orvotest::decipherParam(first.toLatin1()), plain.toUtf8());
    EXPECT_EQ(orvotest::decipherParam(second.toLatin1()), plain.toUtf8());
}

// UTF-8 text, including a CR LF inside the value, must round-trip. Text after QChar(0) is dropped,
// so only "a=1" comes back.
TEST(ParamCipher, EnciphersUtf8UpToAZeroCharacter) {
    const QString chinese = QStringLiteral("name=张三&note=a\r\nb");
    EXPECT_EQ(orvotest::decipherParam(OVSecurityHelper::securityHelperEncrypt(chinese).toLatin1()),
              chinese.toUtf8());
    const QString withZero = QStringLiteral("a=1") + QChar(0) + QStringLiteral("&b=2");
    EXPECT_EQ(orvotest::decipherParam(OVSecurityHelper::securityHelperEncrypt(withZero).toLatin1()), "a=1");
}

TEST(Base64, MatchesTheStandardAndBreaksEvery231Bytes) {
    for (int n : {0, 1, 2, 3, 230, 231, 232, 233, 462, 463, 1848}) {
        SCOPED_TRACE(n);
        QByteArray bytes(n, '\0');
        for (int i = 0; i < n; ++i) bytes[i] = char(i * 7 + 3);
        const QByteArray text = Base64Encode(bytes);
        EXPECT_EQ(stripLineBreaks(text), bytes.toBase64());
        QByteArray expected;
        const QByteArray plain = bytes.toBase64();
        // Builds the expected text in 308-character chunks. A CR LF follows each full chunk,
        // except the final one, which gets it only when n is a multiple of 231: n = 231 or 462
        // ends with CR LF, while n = 230 gives 308 characters and no break.
        for (qsizetype i = 0; i < plain.size(); i += 308) {
            expected += plain.mid(i, 308);
            if (i + 308 <= plain.size() && (i + 308 < plain.size() || n % 231 == 0)) expected += "\r\n";
        }
        EXPECT_EQ(text, expected);
    }
}

}  // namespace

#pragma GCC diagnostic pop
