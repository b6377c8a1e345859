#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>

namespace platform::location {

// An NMEA file handed out at the pace of its own time stamps on the scheduler's clock, so a replay runs in
// step with the rest of the application (and with a test's virtual clock). The first fix comes at once.
class NmeaReplay : public QIODevice {
    Q_OBJECT
public:
    explicit NmeaReplay(const QString &path, QObject *parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return pending_.size() + QIODevice::bytesAvailable(); }
    bool canReadLine() const override { return pending_.contains('\n') || QIODevice::canReadLine(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Burst {
        double delay = 0;  // seconds after the previous burst
        QByteArray sentences;
    };
    static QList<Burst> burstsOf(const QByteArray &text);
    // Hands out every burst up to `index` not handed out yet, in order.
    void handOutUntil(qsizetype index);

    QList<Burst> bursts_;
    qsizetype next_ = 0;
    QByteArray pending_;
};

}  // namespace platform::location
