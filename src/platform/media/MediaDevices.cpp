#include "platform/media/MediaDevices.h"

#include "platform/foundation/OwnLibrary.h"
#include "platform/scan/ImageFileFrameSource.h"
#include "platform/scan/StillCamera.h"

namespace platform::media {

namespace {

class Silence : public SoundEffect {
public:
    explicit Silence(QObject *parent) : SoundEffect(parent) {}
    void play() override {}
};

// Without the library: no camera, no still pictures, silent sounds, no movie player, no codes read or drawn.
class NoDevices : public MediaDevices {
public:
    bool hasCamera() override { return false; }
    std::unique_ptr<scan::FrameSource> cameraFrames() override {
        return std::make_unique<scan::ImageFileFrameSource>(QStringList());
    }
    std::unique_ptr<scan::StillCamera> stillCamera() override {
        return std::make_unique<scan::FileStillCamera>(QStringList());
    }
    SoundEffect *soundEffect(const QUrl &, QObject *parent) override { return new Silence(parent); }
    VideoPlayer *videoPlayer(const QString &, QObject *) override { return nullptr; }
    QString decodeFirstText(const QImage &) override { return {}; }
    QImage qrCodeModules(const QByteArray &) override { return {}; }
};

// The scanner's reader asks off the main thread, possibly while a screen asks on it.
OwnLibraryPart<MediaDevices> &part() {
    static NoDevices none;
    static OwnLibraryPart<MediaDevices> devices(QStringLiteral("liborvo_devices.so"), none);
    return devices;
}

}  // namespace

MediaDevices &MediaDevices::shared() {
    return part().get();
}

bool MediaDevices::isMissing() {
    return part().isMissing();
}

void MediaDevices::install(MediaDevices *devices) {
    part().install(devices);
}

}  // namespace platform::media
