#pragma once

#include "platform/scan/CodeReader.h"
#include "platform/scan/FrameSource.h"

#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <QThreadPool>
#include <memory>

namespace platform::scan {

class PreviewLayer;

// The reader over a frame source: each frame is shown in the preview, cut to the rectangle of
// interest (mapped through the preview's aspect fill) and decoded on a worker thread of its own.
// Frames that come while a decode runs are dropped, so the reader never falls behind the camera.
class FrameCodeReader : public CodeReader {
    Q_OBJECT
public:
    // The preview may be null (no picture is shown; the rectangle of interest is then in frame pixels).
    FrameCodeReader(View *preview, std::unique_ptr<FrameSource> source, QObject *parent = nullptr);
    ~FrameCodeReader() override;

    FrameSource *frameSource() const { return source_; }
    void setVideoLayerFrame(const QRectF &frame) override;
    bool hasTorch() const override { return source_->hasTorch(); }

    // Frames decoded and frames dropped since the reader was made.
    int decodedFrames() const { return decodedFrames_; }
    int droppedFrames() const { return droppedFrames_; }
    bool isDecoding() const { return decoding_; }
    // The part of a frame of that size that is decoded.
    QRect decodingRectInFrame(const QSize &frameSize) const;

protected:
    void startCapture() override;
    void stopCapture() override;
    void applyTorch(bool on) override { source_->setTorch(on); }

private:
    void frameArrived(const QImage &frame);
    void decodeFinished();

    FrameSource *source_;
    QPointer<PreviewLayer> previewLayer_;
    QPointer<View> preview_;
    // The watcher goes before the pool: no result is delivered once destruction begins, and the pool
    // then waits for a decode still running.
    QThreadPool pool_;
    QFutureWatcher<QString> watcher_;
    bool decoding_ = false;
    int decodedFrames_ = 0;
    int droppedFrames_ = 0;
};

}  // namespace platform::scan
