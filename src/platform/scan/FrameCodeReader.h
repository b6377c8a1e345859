#pragma once

#include "platform/scan/CodeReader.h"
#include "platform/scan/FrameSource.h"

#include <QImage>
#include <QPointer>
#include <memory>
#include <optional>

namespace platform::scan {

class PreviewLayer;

// The reader over a frame source: each frame is shown in the preview, cut to the rectangle of
// interest (mapped through the preview's aspect fill) and decoded on a thread of the reader's own.
// While a decode runs, the latest frame waits and older waiting ones are dropped, so the reader never
// falls behind the camera.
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
    // A frame is being decoded or waits for the decoder.
    bool isDecoding() const { return decoding_; }
    // The part of a frame of that size that is decoded.
    QRect decodingRectInFrame(const QSize &frameSize) const;

protected:
    void startCapture() override;
    void stopCapture() override;
    void applyTorch(bool on) override { source_->setTorch(on); }

private:
    class Decoder;
    // A frame as the decoder gets it, with the run of the reader it was seen in.
    struct Job {
        QImage frame;
        QRect cut;
        int run = 0;
    };

    void frameArrived(const QImage &frame);
    void decode(Job job);
    void decodeFinished(int run, const QString &text);

    FrameSource *source_;
    QPointer<PreviewLayer> previewLayer_;
    QPointer<View> preview_;
    // Made at the first start; its thread ends with the reader, before any result could reach it.
    std::unique_ptr<Decoder> decoder_;
    std::optional<Job> waiting_;
    bool decoding_ = false;
    // Counts stops: a text read from a frame seen before the last stop is handed to nobody.
    int run_ = 0;
    int decodedFrames_ = 0;
    int droppedFrames_ = 0;
};

}  // namespace platform::scan
