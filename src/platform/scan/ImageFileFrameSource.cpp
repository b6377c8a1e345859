/*
 * Stands in for a camera with pictures loaded once, at construction. startCapture reports the
 * start later and, when any picture loaded, runs a repeating timer whose ticks feed pictures in
 * turn; stopCapture drops the timer. configuredFiles turns the environment setting into the file
 * list the constructor takes.
 */
#include "platform/scan/ImageFileFrameSource.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace platform::scan {

namespace {

constexpr char kSetting[] = "ORVO_CAMERA_FRAMES";

}  // namespace

ImageFileFrameSource::ImageFileFrameSource(const QStringList &files, QObject *parent) : FrameSource(parent) {
    for (const QString &file : files) {
        QImageReader reader(file);
        // Applies the file's own orientation, so a turned photo is fed upright; unreadable files
        // are skipped, so there may be fewer pictures than files.
        reader.setAutoTransform(true);
        const QImage picture = reader.read();
        if (!picture.isNull()) pictures_.append(picture);
    }
}

ImageFileFrameSource::~ImageFileFrameSource() {
    if (timer_) timer_->invalidate();
}

bool ImageFileFrameSource::isConfigured() {
    return qEnvironmentVariableIsSet(kSetting);
}

QStringList ImageFileFrameSource::configuredFiles() {
    const QString setting = qEnvironmentVariable(kSetting);
    if (setting.isEmpty()) return {};
    if (QFileInfo(setting).isDir()) {
        QStringList files;
        const QDir folder(setting);
        const QStringList names = folder.entryList({QStringLiteral("*.png"), QStringLiteral("*.jpg"),
                                                    QStringLiteral("*.jpeg"), QStringLiteral("*.bmp")},
                                                   QDir::Files, QDir::Name);
        for (const QString &name : names) files.append(folder.filePath(name));
        return files;
    }
    return setting.split(QDir::listSeparator(), Qt::SkipEmptyParts);
}

void ImageFileFrameSource::startCapture() {
    // A camera takes a moment to start as well: the started signal never comes inside start().
    dispatch::main(this, [this] { captureDidStart(); });
    // The start is still reported, but with nothing loaded no timer runs, so tick never divides by
    // a picture count of zero.
    if (pictures_.isEmpty()) return;
    frame_ = 0;
    timer_ = Timer::repeating(kFrameInterval, this, [this] { tick(); });
}

void ImageFileFrameSource::stopCapture() {
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
}

void ImageFileFrameSource::tick() {
    // Each picture holds for 30 ticks: frame_ 45 gives 45 / 30 = 1, the second picture, and the
    // count wraps back to the first.
    const int index = (frame_ / kFramesPerPicture) % int(pictures_.size());
    ++frame_;
    feed(pictures_.at(index));
}

}  // namespace platform::scan
