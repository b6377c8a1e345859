/*
 * Feeds the default camera's frames into the FrameSource base. The capture session routes the
 * camera into a video sink, and each frame the sink reports becomes a QImage passed to feed()
 * while the source is active. The camera is made on the first startCapture and kept for later
 * starts; captureDidStart runs each time it reports itself active.
 */
#include "platform/media/devices/CameraFrameSource.h"

#include "platform/foundation/Logger.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QVideoFrame>

namespace platform::scan {

CameraFrameSource::CameraFrameSource(QObject *parent) : FrameSource(parent) {
    session_.setVideoSink(&sink_);
    connect(&sink_, &QVideoSink::videoFrameChanged, this, &CameraFrameSource::frameChanged);
}

CameraFrameSource::~CameraFrameSource() {
    if (camera_) camera_->stop();
}

bool CameraFrameSource::hasTorch() const {
    return camera_ && camera_->isTorchModeSupported(QCamera::TorchOn);
}

void CameraFrameSource::setTorch(bool on) {
    if (hasTorch()) camera_->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
}

void CameraFrameSource::startCapture() {
    if (!camera_) {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull()) return;
        camera_ = std::make_unique<QCamera>(device);
        connect(camera_.get(), &QCamera::activeChanged, this, [this](bool active) {
            if (active) captureDidStart();
        });
        connect(camera_.get(), &QCamera::errorOccurred, this, [](QCamera::Error error, const QString &) {
            log::logger()->error("camera error {}", int(error));
        });
        session_.setCamera(camera_.get());
    }
    camera_->start();
}

void CameraFrameSource::stopCapture() {
    if (camera_) camera_->stop();
}

void CameraFrameSource::frameChanged(const QVideoFrame &frame) {
    // Frames that are invalid, or that arrive after the source went inactive, are dropped.
    if (!isActive() || !frame.isValid()) return;
    feed(frame.toImage());
}

}  // namespace platform::scan
