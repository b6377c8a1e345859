/*
 * Wraps a Qt position source for one-shot fixes and for continuous updates, and builds a fresh
 * source for each start. createSource picks, in order, a factory set by tests, a replay of the
 * file named in ORVO_NMEA_FILE, the platform's default source, and last a replay of the shipped
 * file. A generation counter, raised by every start and every finish, lets a pending time-out tell
 * whether its request is still the current one. updating_ tells which of the two modes the live
 * source serves.
 */
#include "platform/location/LocationManager.h"

#include "platform/foundation/Scheduler.h"
#include "platform/location/NmeaReplay.h"

#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>

static void loadLocationResources() {
    // The resources live in a static library: their initialiser runs only when called by name.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(location);
        return true;
    }();
    Q_UNUSED(loaded);
}

namespace platform::location {

namespace {

// Replays the file at the pace of its own time stamps, on the scheduler's clock; the first fix comes at once.
QGeoPositionInfoSource *createReplaySource(const QString &path, QObject *parent) {
    loadLocationResources();  // the path may name the shipped file
    auto *source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::RealTimeMode, parent);
    auto *replay = new NmeaReplay(path, source);
    if (replay->isOpen()) source->setDevice(replay);
    return source;
}

LocationManager::SourceFactory &sourceFactory() {
    static LocationManager::SourceFactory factory;
    return factory;
}

QGeoPositionInfoSource *createSource(QObject *parent) {
    if (sourceFactory()) return sourceFactory()(parent);
    const QString replay = qEnvironmentVariable("ORVO_NMEA_FILE");
    if (!replay.isEmpty()) return createReplaySource(replay, parent);
    if (QGeoPositionInfoSource *receiver = QGeoPositionInfoSource::createDefaultSource(parent))
        return receiver;
    return createReplaySource(LocationManager::shippedReplayFile(), parent);
}

}  // namespace

LocationManager::LocationManager(QObject *parent) : QObject(parent) {}

LocationManager::~LocationManager() {
    delete source_.data();
}

QString LocationManager::shippedReplayFile() {
    return QStringLiteral(":/location/replay.nmea");
}

void LocationManager::setSourceFactory(SourceFactory factory) {
    sourceFactory() = std::move(factory);
}

// Only access and closed errors get codes of their own; every other error, such as the source's
// update time-out, becomes LocationUnknown.
int LocationManager::errorCode(QGeoPositionInfoSource::Error error) {
    switch (error) {
        case QGeoPositionInfoSource::AccessError:
            return Denied;
        case QGeoPositionInfoSource::ClosedError:
            return Network;
        default:
            return LocationUnknown;
    }
}

void LocationManager::startUpdatingLocation() {
    sequence_.check();
    // Any one-shot request in progress is dropped together with its completion, which is then
    // never called.
    dropSource();
    completion_ = nullptr;
    ++generation_;
    updating_ = true;
    source_ = createSource(this);
    source_->setPreferredPositioningMethods(QGeoPositionInfoSource::SatellitePositioningMethods);
    QGeoPositionInfoSource *source = source_;
    connect(source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
        if (updating_ && didUpdateLocation) didUpdateLocation(info);
    });
    // The source is captured so the error is read from the source that raised it.
    connect(source, &QGeoPositionInfoSource::errorOccurred, this, [this, source] {
        if (updating_ && didFailWithError) didFailWithError(errorCode(source->error()));
    });
    source->startUpdates();
}

void LocationManager::stopUpdatingLocation() {
    sequence_.check();
    if (!updating_) return;
    updating_ = false;
    dropSource();
}

void LocationManager::dropSource() {
    if (!source_) return;
    source_->stopUpdates();
    source_->disconnect(this);
    // The source may be inside its own signal: let it return before it goes.
    source_->deleteLater();
    source_ = nullptr;
}

void LocationManager::requestLocation(Completion completion) {
    sequence_.check();
    updating_ = false;
    delete source_.data();
    completion_ = std::move(completion);
    // Example: the first request takes generation 1 and its timer captures 1; a fix arrives first,
    // finish raises the counter to 2, and when the timer fires it sees 2 and does nothing.
    const quint64 generation = ++generation_;

    source_ = createSource(this);
    const bool satellite =
        desiredAccuracy == Accuracy::BestForNavigation || desiredAccuracy == Accuracy::Best;
    source_->setPreferredPositioningMethods(satellite ? QGeoPositionInfoSource::SatellitePositioningMethods
                                                      : QGeoPositionInfoSource::AllPositioningMethods);
    connect(source_, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
        if (info.isValid() && info.coordinate().isValid()) finish(info.coordinate());
    });
    connect(source_, &QGeoPositionInfoSource::errorOccurred, this, [this] { finish(std::nullopt); });
    dispatch::after(locationTimeout, this, [this, generation] {
        // Answers with no coordinate only if no later request, start or finish has raised the
        // counter since this request began.
        if (generation == generation_ && source_) finish(std::nullopt);
    });
    source_->startUpdates();
}

void LocationManager::finish(const std::optional<QGeoCoordinate> &coordinate) {
    sequence_.check();
    // A second signal after the fix, or an error after the time-out, finds no source and does
    // nothing, so the completion runs at most once.
    if (!source_) return;
    ++generation_;
    source_->stopUpdates();
    // The source is still inside its own signal: let it return before it goes.
    source_->deleteLater();
    source_ = nullptr;
    // The completion is taken out before it runs, so it may start a new request without that one's
    // completion being cleared here.
    if (Completion completion = std::exchange(completion_, nullptr)) completion(coordinate);
}

}  // namespace platform::location
