/*
 * Gates a source's frames and start signal on active_, so subclass hooks run once per start and
 * stop transition and nothing is emitted while stopped.
 */
#include "platform/scan/FrameSource.h"

namespace platform::scan {

void FrameSource::start() {
    if (active_) return;
    active_ = true;
    startCapture();
}

void FrameSource::stop() {
    if (!active_) return;
    active_ = false;
    stopCapture();
}

void FrameSource::feed(const QImage &frame) {
    if (active_ && !frame.isNull()) Q_EMIT frameArrived(frame);
}

void FrameSource::captureDidStart() {
    if (active_) Q_EMIT started();
}

}  // namespace platform::scan
