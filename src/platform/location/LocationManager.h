#pragma once

#include "platform/foundation/SequenceChecker.h"

#include <QGeoCoordinate>
#include <QGeoPositionInfoSource>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

namespace platform::location {

// One fix at a time from the device's position source: the machine's receiver, or a replay of an NMEA
// file where there is none to ask. ORVO_NMEA_FILE names the file to replay (tests, the demo) and also
// takes the place of the receiver; without it a machine with no receiver replays the file shipped with
// the application. Main thread only.
class LocationManager : public QObject {
    Q_OBJECT
public:
    enum class Accuracy { BestForNavigation, Best, HundredMeters, Kilometer };
    using Completion = std::function<void(const std::optional<QGeoCoordinate> &coordinate)>;

    explicit LocationManager(QObject *parent = nullptr);
    ~LocationManager() override;

    // The satellite receiver for the two best accuracies, any method for the others.
    Accuracy desiredAccuracy = Accuracy::Best;
    // Seconds of scheduler time to wait for a fix before answering with none.
    double locationTimeout = 10;

    // Hands the first valid fix, or nothing after the time-out or an error of the source, to completion,
    // once. A new request replaces a running one, whose completion is then dropped.
    void requestLocation(Completion completion);
    bool isLocating() const { return source_ != nullptr; }

    // The file a machine without a receiver replays when ORVO_NMEA_FILE is not set.
    static QString shippedReplayFile();

private:
    void finish(const std::optional<QGeoCoordinate> &coordinate);

    QPointer<QGeoPositionInfoSource> source_;
    Completion completion_;
    quint64 generation_ = 0;
    SequenceChecker sequence_;
};

}  // namespace platform::location
