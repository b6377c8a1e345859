/*
 * Implements the shared part of every code reader. make() picks a test factory, a file-backed
 * frame source or the camera. start and stop keep running_ and call the subclass capture hooks
 * once per transition. Subclasses report back through captureStarted and textRead, both gated on
 * running_.
 */
#include "platform/scan/CodeReader.h"

#include "platform/media/MediaDevices.h"
#include "platform/scan/FrameCodeReader.h"
#include "platform/scan/ImageFileFrameSource.h"

#include <QPointer>

namespace platform::scan {

namespace {

CodeReader::Factory &installedFactory() {
    static CodeReader::Factory factory;
    return factory;
}

// A QPointer reads null once its reader is destroyed, so inUse() never returns a dangling pointer.
QPointer<CodeReader> &lastStarted() {
    static QPointer<CodeReader> reader;
    return reader;
}

}  // namespace

CodeReader::~CodeReader() = default;

CodeReader *CodeReader::make(View *preview, QObject *parent) {
    if (installedFactory()) return installedFactory()(preview, parent);
    std::unique_ptr<FrameSource> source;
    if (ImageFileFrameSource::isConfigured())
        source = std::make_unique<ImageFileFrameSource>(ImageFileFrameSource::configuredFiles());
    else
        source = media::MediaDevices::shared().cameraFrames();
    return new FrameCodeReader(preview, std::move(source), parent);
}

void CodeReader::setFactory(Factory factory) {
    installedFactory() = std::move(factory);
}

CodeReader *CodeReader::inUse() {
    CodeReader *reader = lastStarted();
    return reader && reader->isRunning() ? reader : nullptr;
}

void CodeReader::start() {
    // Recorded even when already running, so a repeated start makes this reader the one inUse()
    // reports.
    lastStarted() = this;
    if (running_) return;
    running_ = true;
    startCapture();
}

void CodeReader::stop() {
    if (!running_) return;
    running_ = false;
    stopCapture();
}

void CodeReader::toggleTorch() {
    if (!hasTorch()) return;
    torchOn_ = !torchOn_;
    applyTorch(torchOn_);
}

void CodeReader::captureStarted() {
    if (running_ && startedHandler_) startedHandler_();
}

void CodeReader::textRead(const QString &text) {
    if (!running_ || text.isEmpty()) return;
    // A one-shot reader stops before handing over, so a second text arriving during the handler
    // fails the running_ check.
    if (!continuous_) stop();
    // The handler may release this reader (a screen that replaces itself): touch nothing after it.
    if (resultHandler_) {
        // Copied onto the stack so the handler stays alive if calling it destroys this reader.
        const ResultHandler handler = resultHandler_;
        handler(text);
    }
}

}  // namespace platform::scan
