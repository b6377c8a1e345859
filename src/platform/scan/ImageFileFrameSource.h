#pragma once

#include "platform/foundation/Scheduler.h"
#include "platform/scan/FrameSource.h"

#include <QList>
#include <QStringList>

namespace platform::scan {

// Picture files in place of a camera, for the demo and tests: each picture is shown for a few
// seconds, ten frames a second, then the next, round and round. With no files it shows nothing
// until fed.
class ImageFileFrameSource : public FrameSource {
    Q_OBJECT
public:
    static constexpr double kFrameInterval = 0.1;
    static constexpr int kFramesPerPicture = 30;

    explicit ImageFileFrameSource(const QStringList &files, QObject *parent = nullptr);
    ~ImageFileFrameSource() override;

    // The setting ORVO_CAMERA_FRAMES: a folder (its pictures in name order) or a list of files joined
    // by the path-list separator. Set, even empty, it replaces the camera.
    static bool isConfigured();
    static QStringList configuredFiles();

    int pictureCount() const { return int(pictures_.size()); }

protected:
    void startCapture() override;
    void stopCapture() override;

private:
    void tick();

    QList<QImage> pictures_;
    QPointer<Timer> timer_;
    int frame_ = 0;
};

}  // namespace platform::scan
