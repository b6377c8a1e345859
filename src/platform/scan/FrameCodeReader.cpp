#include "platform/scan/FrameCodeReader.h"

#include "platform/scan/PreviewPixels.h"
#include "platform/scan/LuminanceDecoder.h"
#include "platform/scan/PreviewLayer.h"

#include <QtConcurrent/QtConcurrentRun>

namespace platform::scan {

FrameCodeReader::FrameCodeReader(View *preview, std::unique_ptr<FrameSource> source, QObject *parent)
    : CodeReader(parent), source_(source.release()), preview_(preview) {
    source_->setParent(this);
    pool_.setMaxThreadCount(1);
    if (preview) {
        previewLayer_ = new PreviewLayer(preview);
        previewLayer_->setFrame(preview->bounds());
        CodeReader::setVideoLayerFrame(preview->bounds());
    }
    connect(source_, &FrameSource::started, this, [this] { captureStarted(); });
    connect(source_, &FrameSource::frameArrived, this, &FrameCodeReader::frameArrived);
    connect(&watcher_, &QFutureWatcher<QString>::finished, this, &FrameCodeReader::decodeFinished);
}

FrameCodeReader::~FrameCodeReader() {
    watcher_.disconnect(this);
    source_->stop();
    // The live picture goes with its reader; the preview view stays its screen's.
    delete previewLayer_.data();
}

void FrameCodeReader::setVideoLayerFrame(const QRectF &frame) {
    CodeReader::setVideoLayerFrame(frame);
    if (previewLayer_) previewLayer_->setFrame(frame);
}

QRect FrameCodeReader::decodingRectInFrame(const QSize &frameSize) const {
    const QRect whole(QPoint(0, 0), frameSize);
    const QRectF interest = rectOfInterest();
    if (interest.isEmpty()) return whole;
    if (videoLayerFrame().isEmpty()) return interest.toAlignedRect().intersected(whole);
    // The interest is in the preview's coordinates; the picture fills the video layer.
    const QRectF inLayer = interest.translated(-videoLayerFrame().topLeft());
    return viewRectInPicture(inLayer, videoLayerFrame().size(), frameSize);
}

void FrameCodeReader::startCapture() {
    source_->start();
}

void FrameCodeReader::stopCapture() {
    source_->stop();
}

void FrameCodeReader::frameArrived(const QImage &frame) {
    if (!isRunning()) return;
    if (previewLayer_) previewLayer_->showFrame(frame);
    if (decoding_) {
        ++droppedFrames_;
        return;
    }
    const QRect cut = decodingRectInFrame(frame.size());
    if (cut.isEmpty()) return;
    decoding_ = true;
    // The worker gets its own copy of the frame and nothing of the reader.
    watcher_.setFuture(QtConcurrent::run(
        &pool_, [frame, cut] { return decodeFirstText(cut == frame.rect() ? frame : frame.copy(cut)); }));
}

void FrameCodeReader::decodeFinished() {
    decoding_ = false;
    ++decodedFrames_;
    textRead(watcher_.result());
}

}  // namespace platform::scan
