/*
 * Picks the process's still camera. One installed through setShared wins; otherwise a machine
 * camera is built once, from files when either environment setting is present, else by the media
 * back end. FileStillCamera goes through its files in turn and decodes each only when asked.
 */
#include "platform/scan/StillCamera.h"

#include "platform/foundation/Scheduler.h"
#include "platform/media/ImageDecoder.h"
#include "platform/media/MediaDevices.h"
#include "platform/scan/ImageFileFrameSource.h"

#include <QDir>
#include <QFileInfo>

namespace platform::scan {

namespace {

constexpr char kSetting[] = "ORVO_CAMERA_STILL";

StillCamera *&installed() {
    static StillCamera *camera = nullptr;
    return camera;
}

StillCamera &machine() {
    // Built on first use and never rebuilt, so setShared(nullptr) always goes back to this same
    // instance.
    static StillCamera *const camera = []() -> StillCamera * {
        if (qEnvironmentVariableIsSet(kSetting) || ImageFileFrameSource::isConfigured())
            return new FileStillCamera(FileStillCamera::configuredFiles());
        return media::MediaDevices::shared().stillCamera().release();
    }();
    return *camera;
}

}  // namespace

StillCamera &StillCamera::shared() {
    return installed() ? *installed() : machine();
}

void StillCamera::setShared(StillCamera *camera) {
    installed() = camera;
}

QStringList FileStillCamera::configuredFiles() {
    const QString setting = qEnvironmentVariable(kSetting);
    if (setting.isEmpty()) return {};
    if (!QFileInfo(setting).isDir()) return {setting};
    const QDir folder(setting);
    QStringList files;
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) files.append(folder.filePath(name));
    return files;
}

void FileStillCamera::capture(QObject *context, Completion completion) {
    // The file is picked now and decoded later on the main thread; next_ wraps by the count, so
    // with three files the captures take 0, 1, 2, 0.
    const QString file = files_.isEmpty() ? QString() : files_.at(next_++ % files_.size());
    dispatch::main(context, [file, completion = std::move(completion)] {
        if (completion) completion(file.isEmpty() ? Image() : media::ImageDecoder::decodeFile(file));
    });
}

Image FileStillCamera::previewImage() const {
    return files_.isEmpty() ? Image() : media::ImageDecoder::decodeFile(files_.at(next_ % files_.size()));
}

}  // namespace platform::scan
