#pragma once

#include "platform/ui/Image.h"

#include <QObject>
#include <QStringList>
#include <functional>

namespace platform::scan {

// Takes one still picture at a time. The machine's camera is QtMultimedia's; with the setting
// ORVO_CAMERA_STILL (a picture file, or a folder of them) the pictures come from files instead, each
// keeping the orientation its file gives, as a phone camera's do. Where ORVO_CAMERA_FRAMES replaces
// the video camera and ORVO_CAMERA_STILL is not set, there is no still camera at all, so nothing
// wakes the multimedia back end. Tests install their own.
class StillCamera {
public:
    using Completion = std::function<void(const Image &picture)>;

    virtual ~StillCamera() = default;

    static StillCamera &shared();
    static void setShared(StillCamera *camera);  // nullptr puts this machine's back

    virtual bool isAvailable() const = 0;
    // The completion runs on the main thread, later, while context lives; a null picture when none came.
    virtual void capture(QObject *context, Completion completion) = 0;
    // What the camera sees before the shutter, where it can tell; null otherwise.
    virtual Image previewImage() const { return {}; }
};

// Pictures from files, one after another and round again.
class FileStillCamera : public StillCamera {
public:
    explicit FileStillCamera(const QStringList &files) : files_(files) {}

    // The picture files of ORVO_CAMERA_STILL.
    static QStringList configuredFiles();

    bool isAvailable() const override { return !files_.isEmpty(); }
    void capture(QObject *context, Completion completion) override;
    Image previewImage() const override;

private:
    QStringList files_;
    int next_ = 0;
};

}  // namespace platform::scan
