#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

namespace platform::scan {
class FrameSource;
class StillCamera;
}  // namespace platform::scan

namespace platform::media {

class VideoPlayer;

// A shipped sound, ready to play at once; it lives as long as its parent.
class SoundEffect : public QObject {
public:
    using QObject::QObject;
    virtual void play() = 0;
};

// QtMultimedia (with the sound server's client and the libraries of its codecs) and the barcode library
// serve only the scanners, the sounds and movies: they sit in a library of their own (liborvo_devices),
// loaded with the first camera, sound, movie or code read or drawn, so a start that shows none of them
// never loads them. The camera, sounds and movies on the main thread; the codes on any thread.
class MediaDevices {
public:
    virtual ~MediaDevices() = default;

    virtual bool hasCamera() = 0;
    // The default camera's frames.
    virtual std::unique_ptr<scan::FrameSource> cameraFrames() = 0;
    // The default camera's still pictures.
    virtual std::unique_ptr<scan::StillCamera> stillCamera() = 0;
    virtual SoundEffect *soundEffect(const QUrl &source, QObject *parent) = 0;
    // A player of the movie file over the system's media player.
    virtual VideoPlayer *videoPlayer(const QString &path, QObject *parent) = 0;
    // See scan/LuminanceDecoder.h (a grey picture: 8-bit luminance) and scan/QrCode.h.
    virtual QString decodeFirstText(const QImage &luminance) = 0;
    virtual QImage qrCodeModules(const QByteArray &utf8Message) = 0;

    // Loads the library on first use; without it, devices that are all off. Any thread.
    static MediaDevices &shared();
    // Whether the library was asked for and could not be opened (the camera is missing, not refused).
    static bool isMissing();
    // The library's part: called as it loads.
    static void install(MediaDevices *devices);
};

}  // namespace platform::media
