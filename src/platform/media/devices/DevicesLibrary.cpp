// The devices' library entry: it installs QtMultimedia's camera, sounds and player and the barcode library
// as it loads.
#include "platform/media/MediaDevices.h"
#include "platform/media/devices/BarcodeLibrary.h"
#include "platform/media/devices/CameraFrameSource.h"
#include "platform/media/devices/MediaVideoPlayer.h"
#include "platform/media/devices/QtStillCamera.h"

#include <QMediaDevices>
#include <QSoundEffect>

namespace platform::media {

namespace {

// Puts QSoundEffect behind SoundEffect, with its source set once at construction.
class QtSoundEffect : public SoundEffect {
public:
    QtSoundEffect(const QUrl &source, QObject *parent) : SoundEffect(parent) {
        effect_.setSource(source);
    }
    void play() override { effect_.play(); }

private:
    QSoundEffect effect_{this};
};

// Answers each MediaDevices request with a QtMultimedia or barcode library object. Frame sources
// and still cameras go to the caller to own, while sound effects and players are parented to the
// QObject given.
class DevicesLibrary : public MediaDevices {
public:
    // True when any video input exists, not only a default one.
    bool hasCamera() override { return !QMediaDevices::videoInputs().isEmpty(); }
    std::unique_ptr<scan::FrameSource> cameraFrames() override {
        return std::make_unique<scan::CameraFrameSource>();
    }
    std::unique_ptr<scan::StillCamera> stillCamera() override { return std::make_unique<scan::QtStillCamera>(); }
    SoundEffect *soundEffect(const QUrl &source, QObject *parent) override {
        return new QtSoundEffect(source, parent);
    }
    VideoPlayer *videoPlayer(const QString &path, QObject *parent) override {
        return new MediaVideoPlayer(path, parent);
    }
    // Both pass through to BarcodeLibrary, whose reader takes only an 8-bit grey picture.
    QString decodeFirstText(const QImage &luminance) override { return zxingFirstText(luminance); }
    QImage qrCodeModules(const QByteArray &utf8Message) override { return zxingQrCodeModules(utf8Message); }
};

// Runs as the library loads; the function-local static keeps the library alive for the whole
// program, so install is handed an address that stays valid.
[[maybe_unused]] const bool installed = [] {
    static DevicesLibrary library;
    MediaDevices::install(&library);
    return true;
}();

}  // namespace

}  // namespace platform::media
