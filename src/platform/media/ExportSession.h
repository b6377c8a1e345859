#pragma once

#include "platform/media/VideoAsset.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform::media {

// Writes a movie again at a preset size, in-process through the FFmpeg libraries: H.264 (MPEG-4 video when
// the encoder is missing), scaled to fit the preset keeping the aspect, as MPEG-4 whose index can stand at
// the front. The sound is not carried over yet. Runs on a worker thread; the end is reported once, on the main thread.
class ExportSession {
public:
    enum class Status { Waiting, Exporting, Completed, Failed, Cancelled };

    static const QString kPreset960x540;
    static const QString kFileTypeMPEG4;

    ExportSession(VideoAsset asset, QString presetName);
    ~ExportSession();
    ExportSession(const ExportSession &) = delete;
    ExportSession &operator=(const ExportSession &) = delete;

    const VideoAsset &asset() const { return asset_; }
    QString presetName() const { return presetName_; }
    QString outputPath() const { return outputPath_; }
    void setOutputPath(const QString &path) { outputPath_ = path; }
    QString outputFileType() const { return outputFileType_; }
    void setOutputFileType(const QString &type) { outputFileType_ = type; }
    bool shouldOptimizeForNetworkUse() const { return optimizeForNetwork_; }
    void setShouldOptimizeForNetworkUse(bool optimize) { optimizeForNetwork_ = optimize; }

    // Once per session; a failed or cancelled export leaves no file at the output path.
    void exportAsynchronously(std::function<void()> completion);
    void cancelExport();
    Status status() const;
    QString error() const;

private:
    struct Shared;

    VideoAsset asset_;
    QString presetName_;
    QString outputPath_;
    QString outputFileType_;
    bool optimizeForNetwork_ = false;
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform::media
