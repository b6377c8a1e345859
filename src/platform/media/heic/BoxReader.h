#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <optional>

// Reading the boxes a HEIF file is made of, from bytes that may be anything: nothing is read past their end.
namespace platform::media::heic {

// Reads big-endian numbers from the front of `bytes`; one past the end leaves it failed.
class BoxReader {
public:
    explicit BoxReader(QByteArrayView bytes) : bytes_(bytes) {}

    // A number of up to 4 bytes, and of up to 8.
    quint32 number(int size);
    quint64 wide(int size);
    QByteArrayView take(qsizetype size);
    // The version of a full box, its flags in `flags`.
    quint32 version(quint32 *flags = nullptr);
    QByteArrayView rest() const { return bytes_; }
    bool atEnd() const { return bytes_.isEmpty(); }
    bool failed() const { return failed_; }

private:
    QByteArrayView bytes_;
    bool failed_ = false;
};

inline constexpr qint64 kToTheEnd = -1;

// A box's type and the length of its body (kToTheEnd: up to the end of what holds it), read from its header
// at the front of `reader`.
struct BoxHeader {
    QByteArrayView type;
    qint64 body;
};
std::optional<BoxHeader> headerOf(BoxReader &reader);

struct Box {
    QByteArrayView type;
    QByteArrayView body;
    QByteArrayView whole;  // its header and body
};

// The next box of `reader`; none at the end or for a box that runs past it.
std::optional<Box> nextBox(BoxReader &reader);

// The first box of `type` among those of `bytes`; none when absent or when a box before it does not read.
std::optional<QByteArrayView> childOf(QByteArrayView bytes, QByteArrayView type);

}  // namespace platform::media::heic
