#pragma once

#include <QImage>
#include <QObject>

namespace platform::scan {

// Where a reader's pictures come from: the camera, or picture files standing in for it. Frames
// arrive on the main thread, upright as the person would see them.
class FrameSource : public QObject {
    Q_OBJECT
public:
    explicit FrameSource(QObject *parent = nullptr) : QObject(parent) {}

    void start();
    void stop();
    // Between start() and stop(); frames come only then.
    bool isActive() const { return active_; }

    virtual bool hasTorch() const { return false; }
    virtual void setTorch(bool /*on*/) {}

    // Hands a picture on as if the camera had seen it (tests and UIDriver::scan); dropped while stopped.
    void feed(const QImage &frame);

Q_SIGNALS:
    // Capture has begun after start().
    void started();
    void frameArrived(const QImage &frame);

protected:
    virtual void startCapture() = 0;
    virtual void stopCapture() = 0;
    // Subclasses: capture has begun (ignored once stopped again).
    void captureDidStart();

private:
    bool active_ = false;
};

}  // namespace platform::scan
