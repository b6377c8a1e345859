#pragma once

#include <QGeoPositionInfoSource>
#include <QPointer>

namespace orvotest {

// A position source whose fixes and errors a test scripts. While an instance of Installer lives, every
// LocationManager gets a new FakePositionSource; `latest()` is the last one made.
class FakePositionSource : public QGeoPositionInfoSource {
    Q_OBJECT
public:
    explicit FakePositionSource(QObject *parent = nullptr);

    // Delivers a fix or an error, only while updates run (as a device does).
    void fix(double latitude, double longitude);
    void fail(Error error);
    bool isRunning() const { return running_; }

    void setUpdateInterval(int msec) override;
    QGeoPositionInfo lastKnownPosition(bool fromSatellitePositioningMethodsOnly = false) const override;
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return error_; }
    void startUpdates() override;
    void stopUpdates() override;
    void requestUpdate(int timeout = 0) override;

    static FakePositionSource *latest();
    // How many sources were started since the installer came.
    static int starts();

    struct Installer {
        Installer();
        ~Installer();
    };

private:
    QGeoPositionInfo last_;
    Error error_ = NoError;
    bool running_ = false;
};

}  // namespace orvotest
