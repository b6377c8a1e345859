/*
 * Runs one export on a worker thread and reports its end on the main thread. The session and that
 * work share one Shared block through a shared pointer, so the cancel flag, error and status
 * outlive the session while the work runs. The status goes from Waiting to Exporting once. The
 * work stores the error first, and the main queue sets the final status just before the completion
 * runs.
 */
#include "platform/media/ExportSession.h"

#include "platform/foundation/Scheduler.h"
#include "platform/media/MediaCodecs.h"

#include <QFile>
#include <QMutex>
#include <atomic>


namespace platform::media {

const QString ExportSession::kPreset960x540 = QStringLiteral("960x540");
const QString ExportSession::kFileTypeMPEG4 = QStringLiteral("public.mpeg-4");

struct ExportSession::Shared {
    std::atomic<bool> cancelled{false};
    std::atomic<Status> status{Status::Waiting};
    QMutex mutex;
    QString error;  // under mutex
};


ExportSession::ExportSession(VideoAsset asset, QString presetName)
    : asset_(std::move(asset)), presetName_(std::move(presetName)), shared_(std::make_shared<Shared>()) {}

ExportSession::~ExportSession() = default;

ExportSession::Status ExportSession::status() const {
    return shared_->status;
}

QString ExportSession::error() const {
    QMutexLocker locker(&shared_->mutex);
    return shared_->error;
}

void ExportSession::cancelExport() {
    shared_->cancelled = true;
}

void ExportSession::exportAsynchronously(std::function<void()> completion) {
    Status waiting = Status::Waiting;
    // A second call finds Exporting or a final status and starts nothing.
    if (!shared_->status.compare_exchange_strong(waiting, Status::Exporting)) return;
    const bool supported = presetName_ == kPreset960x540 && outputFileType_ == kFileTypeMPEG4 &&
                           !outputPath_.isEmpty() && !asset_.isNull();
    // The whole asset goes along: a movie held open by it stays open until the export ends.
    dispatch::global([shared = shared_, input = asset_, output = outputPath_, supported,
                      fastStart = optimizeForNetwork_, completion = std::move(completion)] {
        QString error = supported ? QString() : QStringLiteral("unsupported");
        if (error.isEmpty())
            error = MediaCodecs::shared().exportVideo(input.path, output, fastStart, shared->cancelled);
        // Only a started export may have written the output, so only then is it removed.
        if (!error.isEmpty() && supported) QFile::remove(output);
        {
            QMutexLocker locker(&shared->mutex);
            shared->error = error;
        }
        // An export that fails after cancelExport reports Cancelled, not Failed.
        const Status end = error.isEmpty()     ? Status::Completed
                           : shared->cancelled ? Status::Cancelled
                                               : Status::Failed;
        dispatch::mainQueue([shared, end, completion] {
            shared->status = end;
            if (completion) completion();
        });
    });
}

}  // namespace platform::media
