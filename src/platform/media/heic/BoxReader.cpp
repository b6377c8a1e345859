/*
 * Reads a HEIF box stream from an untrusted byte view. BoxReader consumes big-endian numbers and
 * byte runs from the front of its view and shrinks it. Its failure flag is sticky: after one
 * overrun, every later read also fails and returns 0 or an empty view. headerOf parses a box's
 * size and type on top of it, and nextBox cuts each box's header and body out of the same view.
 * childOf walks sibling boxes with nextBox until it finds the requested type.
 */
#include "platform/media/heic/BoxReader.h"

#include <algorithm>

namespace platform::media::heic {

quint32 BoxReader::number(int size) {
    if (failed_ || size > bytes_.size()) {
        failed_ = true;
        return 0;
    }
    quint32 value = 0;
    // Big-endian accumulation: the bytes 01 02 give 0x0102, which is 258.
    for (int i = 0; i < size; ++i) value = value << 8 | quint8(bytes_[i]);
    bytes_ = bytes_.sliced(size);
    return value;
}

quint64 BoxReader::wide(int size) {
    // The high part is read in its own statement so it comes off the view before the low four
    // bytes. For example, a size of 6 reads 2 bytes as the high part, then 4 bytes as the low
    // part.
    const quint64 high = size > 4 ? number(size - 4) : 0;
    return high << 32 | number(std::min(size, 4));
}

QByteArrayView BoxReader::take(qsizetype size) {
    if (failed_ || size < 0 || size > bytes_.size()) {
        failed_ = true;
        return {};
    }
    const QByteArrayView taken = bytes_.first(size);
    bytes_ = bytes_.sliced(size);
    return taken;
}

quint32 BoxReader::version(quint32 *flags) {
    const quint32 version = number(1);
    const quint32 bits = number(3);
    if (flags) *flags = bits;
    return version;
}

std::optional<BoxHeader> headerOf(BoxReader &reader) {
    const qint64 size32 = reader.number(4);
    const QByteArrayView type = reader.take(4);
    qint64 size = size32;
    qint64 header = 8;
    // A 32-bit size of 1 means a 64-bit size follows the type, and the header grows from 8 bytes
    // to 16.
    if (size32 == 1) {
        const qint64 high = reader.number(4), low = reader.number(4);
        if (high > 0) return std::nullopt;  // no file we read is that long
        size = low;
        header = 16;
    }
    // A size of 0 means the box runs to the end and skips the length check. Any other size must at
    // least cover its own header.
    if (reader.failed() || (size32 != 0 && size < header)) return std::nullopt;
    // The body length is the size less the header: a size of 24 with an 8-byte header gives a
    // 16-byte body.
    return BoxHeader{type, size32 == 0 ? kToTheEnd : size - header};
}

std::optional<Box> nextBox(BoxReader &reader) {
    if (reader.atEnd()) return std::nullopt;
    const QByteArrayView start = reader.rest();
    const std::optional<BoxHeader> header = headerOf(reader);
    if (!header) return std::nullopt;
    // Measuring how far the view shrank gives 8 or 16 bytes, whichever header form was read.
    const qsizetype headerBytes = start.size() - reader.rest().size();
    const QByteArrayView body = reader.take(header->body == kToTheEnd ? reader.rest().size() : header->body);
    if (reader.failed()) return std::nullopt;
    return Box{header->type, body, start.first(headerBytes + body.size())};
}

std::optional<QByteArrayView> childOf(QByteArrayView bytes, QByteArrayView type) {
    BoxReader reader(bytes);
    // The scan stops at the first box that fails to read, so a match after it is never reached.
    while (const std::optional<Box> box = nextBox(reader))
        if (box->type == type) return box->body;
    return std::nullopt;
}

}  // namespace platform::media::heic
