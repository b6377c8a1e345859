#include "OVBaseKit/OVBaseNetWork/OVReqUti/Base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The server reads the text in lines of 308 characters.
constexpr int kBytesPerLine = 231;

}  // namespace

QByteArray Base64Encode(const QByteArray &bytes) {
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    QByteArray out;
    out.reserve((n + 2) / 3 * 4 + n / kBytesPerLine * 2);
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const uint32_t group = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        out += kAlphabet[group >> 18];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += kAlphabet[group & 63];
        if ((i + 3) % kBytesPerLine == 0) out += "\r\n";
    }
    if (i < n) {
        const uint32_t group = uint32_t(in[i]) << 16 | (i + 1 < n ? uint32_t(in[i + 1]) << 8 : 0);
        out += kAlphabet[group >> 18];
        out += kAlphabet[(group >> 12) & 63];
        out += i + 1 < n ? kAlphabet[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}
