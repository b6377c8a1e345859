/*
 * Encodes bytes three at a time into four alphabet characters, adds CR LF after every 231 input
 * bytes and pads the last one or two leftover bytes with "=", writing into a buffer sized exactly
 * up front.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/Base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The server reads the text in lines of 308 characters.
constexpr int kBytesPerLine = 231;

}  // namespace

QByteArray Base64Encode(const QByteArray &bytes) {
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    const qsizetype whole = n / 3 * 3;
    // A line ends after every full 231 bytes; the last partial group is padded with "=".
    QByteArray out(whole / 3 * 4 + whole / kBytesPerLine * 2 + (n > whole ? 4 : 0), Qt::Uninitialized);
    char *o = out.data();
    for (qsizetype i = 0; i < whole; i += 3) {
        const uint32_t group = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        o[0] = kAlphabet[group >> 18];
        o[1] = kAlphabet[(group >> 12) & 63];
        o[2] = kAlphabet[(group >> 6) & 63];
        o[3] = kAlphabet[group & 63];
        o += 4;
        // A break also follows the last group when the length is a multiple of 231, and the size
        // above counts it.
        if ((i + 3) % kBytesPerLine == 0) {
            o[0] = '\r';
            o[1] = '\n';
            o += 2;
        }
    }
    if (n > whole) {
        const qsizetype i = whole;
        const uint32_t group = uint32_t(in[i]) << 16 | (i + 1 < n ? uint32_t(in[i + 1]) << 8 : 0);
        o[0] = kAlphabet[group >> 18];
        o[1] = kAlphabet[(group >> 12) & 63];
        o[2] = i + 1 < n ? kAlphabet[(group >> 6) & 63] : '=';
        o[3] = '=';
    }
    return out;
}
