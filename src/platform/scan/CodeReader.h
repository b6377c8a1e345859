#pragma once

#include "platform/scan/InterfaceOrientation.h"

#include <QObject>
#include <QRectF>
#include <QString>
#include <functional>

namespace platform {
class View;
}

namespace platform::scan {

// The camera reader a scanner screen drives: it reads codes from the picture behind a preview view
// and hands each text to the result handler on the main thread. A stopped reader hands over nothing.
class CodeReader : public QObject {
    Q_OBJECT
public:
    using ResultHandler = std::function<void(const QString &text)>;
    using Factory = std::function<CodeReader *(View *preview, QObject *parent)>;

    explicit CodeReader(QObject *parent = nullptr) : QObject(parent) {}
    ~CodeReader() override;

    // A reader over the preview view: the installed factory's (tests), else one over the picture
    // files of ORVO_CAMERA_FRAMES when that is set, else one over the camera.
    static CodeReader *make(View *preview, QObject *parent);
    static void setFactory(Factory factory);  // an empty one restores the default
    // The reader that started last and has not stopped since; nullptr when none runs.
    static CodeReader *inUse();

    void setResultHandler(ResultHandler handler) { resultHandler_ = std::move(handler); }
    // Runs each time capture has begun after start().
    void setStartedHandler(std::function<void()> handler) { startedHandler_ = std::move(handler); }

    // Where codes are read, in the preview's coordinates; an empty rectangle reads the whole picture.
    void setRectOfInterest(const QRectF &rect) { rectOfInterest_ = rect; }
    QRectF rectOfInterest() const { return rectOfInterest_; }
    // Continuous readers go on after a text; the others stop once one is handed over.
    void setContinuous(bool continuous) { continuous_ = continuous; }
    bool isContinuous() const { return continuous_; }
    // The capture orientation. Cameras and picture files here give upright frames already, so the
    // reader only keeps it (a phone's sensor would need its frames turned by it).
    void setVideoOrientation(InterfaceOrientation orientation) { videoOrientation_ = orientation; }
    InterfaceOrientation videoOrientation() const { return videoOrientation_; }
    // Where the live picture is drawn, in the preview's coordinates.
    virtual void setVideoLayerFrame(const QRectF &frame) { videoLayerFrame_ = frame; }
    QRectF videoLayerFrame() const { return videoLayerFrame_; }

    void start();
    void stop();
    bool isRunning() const { return running_; }

    virtual bool hasTorch() const = 0;
    // Switches the torch on or off where the camera has one; nothing otherwise.
    void toggleTorch();
    bool isTorchOn() const { return torchOn_; }

protected:
    virtual void startCapture() = 0;
    virtual void stopCapture() = 0;
    virtual void applyTorch(bool on) = 0;
    // Subclasses, on the main thread: capture has begun; a text was read.
    void captureStarted();
    void textRead(const QString &text);

private:
    ResultHandler resultHandler_;
    std::function<void()> startedHandler_;
    QRectF rectOfInterest_;
    QRectF videoLayerFrame_;
    InterfaceOrientation videoOrientation_ = InterfaceOrientation::Portrait;
    bool continuous_ = true;
    bool running_ = false;
    bool torchOn_ = false;
};

}  // namespace platform::scan
