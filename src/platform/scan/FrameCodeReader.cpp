#include "platform/scan/FrameCodeReader.h"

#include "platform/foundation/TsanHandOff.h"
#include "platform/scan/PreviewPixels.h"
#include "platform/scan/LuminanceDecoder.h"
#include "platform/scan/PreviewLayer.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform::scan {

namespace {

// The cut of a frame over the frame's own pixels, no copy: the job holds the frame while it is decoded.
// Pixels of less than a byte, or a colour table, make a copy of the cut.
QImage cutOf(const QImage &frame, const QRect &cut) {
    if (cut == frame.rect()) return frame;
    if (frame.depth() % 8 != 0 || !frame.colorTable().isEmpty()) return frame.copy(cut);
    const uchar *first = frame.constScanLine(cut.top()) + cut.left() * (frame.depth() / 8);
    return QImage(first, cut.width(), cut.height(), frame.bytesPerLine(), frame.format());
}

}  // namespace

// One thread that sleeps until the reader hands it a frame, decodes it and posts the text straight to
// the reader's thread. The reader hands a frame only while none is being decoded.
class FrameCodeReader::Decoder {
public:
    explicit Decoder(FrameCodeReader *reader) : reader_(reader), thread_([this] { run(); }) {}
    ~Decoder() {
        {
            const std::lock_guard lock(mutex_);
            ending_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    void hand(Job job) {
        {
            const std::lock_guard lock(mutex_);
            next_ = std::move(job);
        }
        wake_.notify_one();
    }

private:
    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return ending_ || next_; });
                if (ending_) return;
                job = std::move(*next_);
                next_.reset();
            }
            // The thread reads the frame the job shares with the camera, and touches nothing of the reader.
            const QString text = decodeFirstText(cutOf(job.frame, job.cut));
            QMetaObject::invokeMethod(
                reader_, handedOver([reader = reader_, run = job.run, text] { reader->decodeFinished(run, text); }),
                Qt::QueuedConnection);
        }
    }

    FrameCodeReader *const reader_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> next_;
    bool ending_ = false;
    std::thread thread_;  // last: it starts once the rest is made
};

FrameCodeReader::FrameCodeReader(View *preview, std::unique_ptr<FrameSource> source, QObject *parent)
    : CodeReader(parent), source_(source.release()), preview_(preview) {
    source_->setParent(this);
    if (preview) {
        previewLayer_ = new PreviewLayer(preview);
        previewLayer_->setFrame(preview->bounds());
        CodeReader::setVideoLayerFrame(preview->bounds());
    }
    connect(source_, &FrameSource::started, this, [this] { captureStarted(); });
    connect(source_, &FrameSource::frameArrived, this, &FrameCodeReader::frameArrived);
}

FrameCodeReader::~FrameCodeReader() {
    source_->stop();
    // A decode still running ends here; its text was posted to this reader and goes with it.
    decoder_.reset();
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
    // The thread is there before the first frame; it ends with the reader.
    if (!decoder_) decoder_ = std::make_unique<Decoder>(this);
    source_->start();
}

void FrameCodeReader::stopCapture() {
    source_->stop();
    ++run_;
    if (waiting_) {
        waiting_.reset();
        ++droppedFrames_;
    }
}

void FrameCodeReader::frameArrived(const QImage &frame) {
    if (!isRunning()) return;
    if (previewLayer_) previewLayer_->showFrame(frame);
    const QRect cut = decodingRectInFrame(frame.size());
    if (cut.isEmpty()) return;
    Job job{frame, cut, run_};
    if (!decoding_) {
        decode(std::move(job));
        return;
    }
    if (waiting_) ++droppedFrames_;
    waiting_ = std::move(job);
}

void FrameCodeReader::decode(Job job) {
    decoding_ = true;
    decoder_->hand(std::move(job));
}

void FrameCodeReader::decodeFinished(int run, const QString &text) {
    decoding_ = false;
    ++decodedFrames_;
    if (waiting_) {
        decode(std::move(*waiting_));
        waiting_.reset();
    }
    // The handler may release this reader: nothing of it is touched after the text.
    if (run == run_) textRead(text);
}

}  // namespace platform::scan
