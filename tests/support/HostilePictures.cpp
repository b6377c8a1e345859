#include "support/HostilePictures.h"

#include <QString>
#include <QtEndian>
#include <algorithm>
#include <utility>

namespace orvotest {

namespace {

QByteArray segment(char marker, const QByteArray &body) {
    QByteArray out("\xFF");
    out += marker;
    QByteArray length(2, '\0');
    qToBigEndian(quint16(body.size() + 2), length.data());
    return out + length + body;
}

// A Huffman table of one code, "0", for one symbol.
QByteArray oneCodeTable(char classAndId, char symbol) {
    QByteArray counts(16, '\0');
    counts[0] = 1;
    return segment('\xC4', QByteArray(1, classAndId) + counts + symbol);
}

// A TIFF directory entry of one value held in the entry itself, or of several held at `at`.
QByteArray entry(quint16 tag, quint16 type, quint32 count, quint32 valueOrAt) {
    QByteArray out(12, '\0');
    qToLittleEndian(tag, out.data());
    qToLittleEndian(type, out.data() + 2);
    qToLittleEndian(count, out.data() + 4);
    if (type == 3 && count == 1)
        qToLittleEndian(quint16(valueOrAt), out.data() + 8);
    else
        qToLittleEndian(valueOrAt, out.data() + 8);
    return out;
}

}  // namespace

QByteArray tiff(quint16 compression, const QByteArray &payload, const QList<TiffStrip> &strips, bool tiled) {
    constexpr quint16 kShort = 3, kLong = 4;
    constexpr quint32 kSide = 16;
    const auto count = quint32(strips.size());
    QByteArray offsets, lengths;
    for (const TiffStrip &strip : strips) {
        QByteArray values(8, '\0');
        qToLittleEndian(quint32(8 + strip.at), values.data());
        qToLittleEndian(quint32(strip.length), values.data() + 4);
        offsets += values.first(4);
        lengths += values.sliced(4);
    }
    QList<QByteArray> entries = {entry(256, kLong, 1, kSide), entry(257, kLong, 1, kSide * count),
                                 entry(258, kShort, 1, 8), entry(259, kShort, 1, compression),
                                 entry(262, kShort, 1, 1)};  // grey, black at zero
    const quint32 directory = quint32(8 + payload.size() + payload.size() % 2);
    const int fields = tiled ? 10 : 9;
    const quint32 arrays = directory + 2 + 12 * fields + 4;
    // One value is held in its entry; more lie after the directory.
    const auto table = [&](int index) {
        return count == 1 ? qFromLittleEndian<quint32>((index == 0 ? offsets : lengths).constData())
                          : arrays + quint32(index) * 4 * count;
    };
    if (tiled) {
        entries += {entry(277, kShort, 1, 1), entry(322, kLong, 1, kSide), entry(323, kLong, 1, kSide),
                    entry(324, kLong, count, table(0)), entry(325, kLong, count, table(1))};
    } else {
        entries += {entry(273, kLong, count, table(0)), entry(277, kShort, 1, 1), entry(278, kLong, 1, kSide),
                    entry(279, kLong, count, table(1))};
    }
    QByteArray out("II*\0", 4);
    QByteArray at(4, '\0');
    qToLittleEndian(directory, at.data());
    out += at + payload + QByteArray(payload.size() % 2, '\0');
    QByteArray number(2, '\0');
    qToLittleEndian(quint16(fields), number.data());
    out += number;
    for (const QByteArray &field : entries) out += field;
    out += QByteArray(4, '\0');  // no next directory
    if (count > 1) out += offsets + lengths;
    return out;
}

QByteArray stripTiff(quint32 width, quint32 height, quint32 rowsPerStrip, quint32 strips) {
    constexpr quint16 kShort = 3, kLong = 4;
    constexpr int kFields = 9;
    const quint32 stripBytes = width * std::min(rowsPerStrip, height);
    const quint32 directory = 8 + stripBytes + stripBytes % 2;
    const quint32 offsetsAt = directory + 2 + 12 * kFields + 4;
    const quint32 countsAt = offsetsAt + 4 * strips;
    const QList<QByteArray> entries = {
        entry(256, kLong, 1, width),
        entry(257, kLong, 1, height),
        entry(258, kShort, 1, 8),
        entry(259, kShort, 1, 1),
        entry(262, kShort, 1, 1),
        entry(273, kLong, strips, strips == 1 ? 8 : offsetsAt),
        entry(277, kShort, 1, 1),
        entry(278, kLong, 1, rowsPerStrip),
        entry(279, kLong, strips, strips == 1 ? stripBytes : countsAt),
    };
    QByteArray out("II*\0", 4);
    QByteArray number(4, '\0');
    qToLittleEndian(directory, number.data());
    out += number + QByteArray(stripBytes + stripBytes % 2, '\x80');
    qToLittleEndian(quint16(kFields), number.data());
    out += number.first(2);
    for (const QByteArray &field : entries) out += field;
    out += QByteArray(4, '\0');  // no next directory
    if (strips > 1) {
        QByteArray tables(8 * qsizetype(strips), '\0');
        for (quint32 i = 0; i < strips; ++i) {
            qToLittleEndian(quint32(8), tables.data() + 4 * i);
            qToLittleEndian(stripBytes, tables.data() + 4 * (qsizetype(strips) + i));
        }
        out += tables;
    }
    return out;
}

QByteArray gifOnScreen(QSize screen, const QList<QRect> &frames) {
    const auto number = [](int value) {
        QByteArray bytes(2, '\0');
        qToLittleEndian(quint16(value), bytes.data());
        return bytes;
    };
    // A colour table of two colours, black and white.
    QByteArray gif = "GIF89a" + number(screen.width()) + number(screen.height()) + QByteArray("\x80\0\0", 3) +
                     QByteArray("\0\0\0\xFF\xFF\xFF", 6);
    for (const QRect &frame : frames) {
        gif += ',' + number(frame.x()) + number(frame.y()) + number(frame.width()) + number(frame.height());
        // No colour table of its own; codes of two bits: clear, colour 0, end.
        gif += QByteArray("\0\x02\x02\x44\x01\0", 6);
    }
    return gif + ';';
}

quint32 crc32(const QByteArray &bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray manyScanJpeg(int scans, int side) {
    const int blocks = (side / 8) * (side / 8);
    QByteArray frame;
    frame += char(8);
    QByteArray sides(4, '\0');
    qToBigEndian(quint16(side), sides.data());
    qToBigEndian(quint16(side), sides.data() + 2);
    frame += sides;
    frame += QByteArray("\x01\x01\x11\x00", 4);  // one component, no subsampling, table 0
    QByteArray jpeg("\xFF\xD8");
    jpeg += segment('\xDB', QByteArray(1, '\0') + QByteArray(64, '\x01'));
    jpeg += segment('\xC2', frame);
    jpeg += oneCodeTable('\x00', '\x00');  // DC: every difference zero
    // AC: an end-of-band run of 2^14 blocks or fewer with fourteen more bits, all zero, so the run is
    // exactly 2^14; a smaller picture ends its run at its last block.
    jpeg += oneCodeTable('\x10', '\xE0');
    // The DC scan: one "0" bit a block.
    jpeg += segment('\xDA', QByteArray("\x01\x01\x00\x00\x00\x00", 6));
    jpeg += QByteArray((blocks + 7) / 8, '\0');
    // Each AC scan: the code and its fourteen bits (fifteen zeros), padded with ones.
    const QByteArray acScan =
        segment('\xDA', QByteArray("\x01\x01\x00\x01\x3F\x00", 6)) + QByteArray("\x00\x01", 2);
    for (int i = 1; i < scans; ++i) jpeg += acScan;
    return jpeg + "\xFF\xD9";
}

QByteArray flatJpeg(QSize size, bool progressive) {
    QByteArray frame(1, char(8));
    QByteArray sides(4, '\0');
    qToBigEndian(quint16(size.height()), sides.data());
    qToBigEndian(quint16(size.width()), sides.data() + 2);
    frame += sides;
    frame += QByteArray("\x03\x01\x22\x00\x02\x11\x00\x03\x11\x00", 10);  // Y 2 x 2, Cb and Cr 1 x 1
    QByteArray jpeg("\xFF\xD8");
    jpeg += segment('\xDB', QByteArray(1, '\0') + QByteArray(64, '\x01'));
    jpeg += segment(progressive ? '\xC2' : '\xC0', frame);
    jpeg += oneCodeTable('\x00', '\x00');  // DC: every difference zero
    jpeg += oneCodeTable('\x10', '\x00');  // AC: every block ends at once
    // Coded bits, all "0" codes, padded with ones.
    const auto codes = [](qint64 bits) {
        QByteArray data((bits + 7) / 8, '\0');
        if (bits % 8) data.back() = char((1 << (8 - bits % 8)) - 1);
        return data;
    };
    // Units of 16 x 16 pixels: four blocks of Y and one of each colour.
    const qint64 units = qint64((size.width() + 15) / 16) * ((size.height() + 15) / 16);
    const QByteArray allComponents("\x03\x01\x00\x02\x00\x03\x00", 7);
    if (!progressive) {
        jpeg += segment('\xDA', allComponents + QByteArray("\x00\x3F\x00", 3));
        return jpeg + codes(units * 6 * 2) + "\xFF\xD9";
    }
    jpeg += segment('\xDA', allComponents + QByteArray("\x00\x00\x00", 3));
    jpeg += codes(units * 6);
    const QSize colour((size.width() + 1) / 2, (size.height() + 1) / 2);
    const std::pair<char, QSize> components[] = {{'\x01', size}, {'\x02', colour}, {'\x03', colour}};
    for (const auto &[id, side] : components) {
        jpeg += segment('\xDA', QByteArray(1, '\x01') + id + QByteArray("\x00\x01\x3F\x00", 4));
        jpeg += codes(qint64((side.width() + 7) / 8) * ((side.height() + 7) / 8));
    }
    return jpeg + "\xFF\xD9";
}

QByteArray svgz(int levels, int copies) {
    QString svg = QStringLiteral(
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
        "width='4000' height='3000'><defs><rect id='l0' width='9' height='9'/>");
    for (int level = 1; level <= levels; ++level) {
        svg += QStringLiteral("<g id='l%1'>").arg(level);
        for (int copy = 0; copy < copies; ++copy)
            svg += QStringLiteral("<use xlink:href='#l%1' x='%2'/>").arg(level - 1).arg(copy);
        svg += QStringLiteral("</g>");
    }
    svg += QStringLiteral("</defs><use xlink:href='#l%1'/></svg>").arg(levels);
    const QByteArray plain = svg.toUtf8();
    // qCompress gives a four-byte length, a zlib header and trailer around the raw deflate stream that
    // gzip wraps in its own.
    const QByteArray deflated = qCompress(plain).mid(6).chopped(4);
    QByteArray gzip("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    QByteArray trailer(8, '\0');
    qToLittleEndian(crc32(plain), trailer.data());
    qToLittleEndian(quint32(plain.size()), trailer.data() + 4);
    return gzip + deflated + trailer;
}

}  // namespace orvotest
