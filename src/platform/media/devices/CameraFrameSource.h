#pragma once

#include "platform/scan/FrameSource.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QVideoSink>
#include <memory>

namespace platform::scan {

// Frames of the default video input. Without one nothing starts and no frame comes.
class CameraFrameSource : public FrameSource {
    Q_OBJECT
public:
    explicit CameraFrameSource(QObject *parent = nullptr);
    ~CameraFrameSource() override;

    bool hasTorch() const override;
    void setTorch(bool on) override;

protected:
    void startCapture() override;
    void stopCapture() override;

private:
    void frameChanged(const QVideoFrame &frame);

    // The session goes first, while the camera and the sink it refers to still stand.
    QVideoSink sink_;
    std::unique_ptr<QCamera> camera_;
    QMediaCaptureSession session_;
};

}  // namespace platform::scan
