/*
 * Scripted geo-position source for tests. Installer swaps LocationManager's source factory so that
 * each source it makes is a FakePositionSource, remembered as the latest, and it resets the start
 * count. A test then drives a source with fix() and fail(). These are ignored unless
 * startUpdates() or requestUpdate() has set the source running.
 */
#include "FakePositionSource.h"

#include "platform/location/LocationManager.h"

#include <QDateTime>

namespace orvotest {

namespace {
// A guarded pointer, so latest() yields null once the last source made has been destroyed by its
// parent, rather than a dangling pointer.
QPointer<FakePositionSource> latestSource;
// Counts startUpdates() calls across all sources, so two starts of one source count twice; only
// the Installer's constructor resets it.
int startCount = 0;
}  // namespace

FakePositionSource::FakePositionSource(QObject *parent) : QGeoPositionInfoSource(parent) {}

void FakePositionSource::fix(double latitude, double longitude) {
    if (!running_) return;
    // The fix is stamped with the current UTC time and kept, so lastKnownPosition() returns it
    // afterwards.
    last_ = QGeoPositionInfo(QGeoCoordinate(latitude, longitude), QDateTime::currentDateTimeUtc());
    Q_EMIT positionUpdated(last_);
}

void FakePositionSource::fail(Error error) {
    if (!running_) return;
    error_ = error;
    Q_EMIT errorOccurred(error);
}

void FakePositionSource::setUpdateInterval(int msec) {
    QGeoPositionInfoSource::setUpdateInterval(msec);
}

QGeoPositionInfo FakePositionSource::lastKnownPosition(bool) const {
    return last_;
}

void FakePositionSource::startUpdates() {
    running_ = true;
    ++startCount;
}

void FakePositionSource::stopUpdates() {
    running_ = false;
}

void FakePositionSource::requestUpdate(int) {
    // A single-shot request also marks the source running, so fix() delivers until stopUpdates(),
    // but it does not count as a start.
    running_ = true;
}

FakePositionSource *FakePositionSource::latest() {
    return latestSource;
}

int FakePositionSource::starts() {
    return startCount;
}

FakePositionSource::Installer::Installer() {
    startCount = 0;
    platform::location::LocationManager::setSourceFactory([](QObject *parent) {
        auto *source = new FakePositionSource(parent);
        latestSource = source;
        return source;
    });
}

FakePositionSource::Installer::~Installer() {
    // Clears the factory and the latest pointer so that a source from this installer is not
    // reported after it goes.
    platform::location::LocationManager::setSourceFactory(nullptr);
    latestSource = nullptr;
}

}  // namespace orvotest
