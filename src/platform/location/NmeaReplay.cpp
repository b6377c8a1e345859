#include "platform/location/NmeaReplay.h"

#include "platform/foundation/Scheduler.h"

#include <QFile>
#include <cstring>
#include <optional>

namespace platform::location {

namespace {

// Seconds of the day in a sentence's time field ("$GPRMC,hhmmss.ss,..."); none when it has no time.
std::optional<double> timeOfDay(const QByteArray &sentence) {
    const QList<QByteArray> fields = sentence.split(',');
    if (fields.size() < 2 || fields[1].size() < 6) return std::nullopt;
    bool ok = false;
    const double hhmmss = fields[1].toDouble(&ok);
    if (!ok) return std::nullopt;
    const int whole = int(hhmmss);
    return (whole / 10000) * 3600 + (whole / 100 % 100) * 60 + (hhmmss - whole / 100 * 100);
}

}  // namespace

NmeaReplay::NmeaReplay(const QString &path, QObject *parent) : QIODevice(parent) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    bursts_ = burstsOf(file.readAll());
    open(QIODevice::ReadOnly);
    // The reader connects once it is handed this device: the first burst waits for the next turn. The
    // others are due at their offsets from now, whenever the first one went out.
    dispatch::main(this, [this] { handOutUntil(0); });
    double due = 0;
    for (qsizetype index = 1; index < bursts_.size(); ++index) {
        due += bursts_[index].delay;
        dispatch::after(due, this, [this, index] { handOutUntil(index); });
    }
}

QList<NmeaReplay::Burst> NmeaReplay::burstsOf(const QByteArray &text) {
    QList<Burst> bursts;
    std::optional<double> previous;
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty()) continue;
        const std::optional<double> time = timeOfDay(line);
        if (bursts.isEmpty() || (time && previous && *time != *previous)) {
            double delay = time && previous ? *time - *previous : 0;
            if (delay < 0) delay += 24 * 3600;  // past midnight
            bursts.append(Burst{delay, {}});
        }
        if (time) previous = time;
        bursts.last().sentences += line + "\r\n";
    }
    return bursts;
}

void NmeaReplay::handOutUntil(qsizetype index) {
    if (next_ > index) return;
    while (next_ <= index) pending_ += bursts_[next_++].sentences;
    Q_EMIT readyRead();
}

qint64 NmeaReplay::readData(char *data, qint64 maxSize) {
    const qint64 size = qMin<qint64>(maxSize, pending_.size());
    memcpy(data, pending_.constData(), size_t(size));
    pending_.remove(0, size);
    return size;
}

}  // namespace platform::location
