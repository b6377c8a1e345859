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
    bool isLocating() const { return source_ && !updating_; }

    // The file a machine without a receiver replays when ORVO_NMEA_FILE is not set.
    static QString shippedReplayFile();

    // Continuous updates: didUpdateLocation for every fix until stopUpdatingLocation(); an error of the
    // source goes to didFailWithError with its code and leaves the updates running until stopped.
    // A running one-shot request is replaced, and starting again restarts the source.
    enum ErrorCode { LocationUnknown = 0, Denied = 1, Network = 2 };
    std::function<void(const QGeoPositionInfo &location)> didUpdateLocation;
    std::function<void(int code)> didFailWithError;
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return updating_ && source_; }
    static int errorCode(QGeoPositionInfoSource::Error error);

    // Where position sources come from (tests script their own); nullptr restores the device's.
    using SourceFactory = std::function<QGeoPositionInfoSource *(QObject *parent)>;
    static void setSourceFactory(SourceFactory factory);

private:
    void finish(const std::optional<QGeoCoordinate> &coordinate);
    void dropSource();

    QPointer<QGeoPositionInfoSource> source_;
    Completion completion_;
    quint64 generation_ = 0;
    bool updating_ = false;
    SequenceChecker sequence_;
};

}  // namespace platform::location
