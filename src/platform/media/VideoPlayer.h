#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

namespace platform::media {

// Plays one movie file: its picture goes to the video layers attached to it, its sound to the speaker.
// A new player waits for play(). Main thread only.
class VideoPlayer : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<VideoPlayer *(const QString &path, QObject *parent)>;

    // A player of the file from the installed factory; nullptr when none is installed. The application
    // installs the one over the system's media player at launch, tests a scripted one.
    static VideoPlayer *make(const QString &path, QObject *parent);
    static void setFactory(Factory factory);  // an empty one leaves players unmade

    QString path() const { return path_; }
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(double seconds) = 0;
    virtual bool isPlaying() const = 0;
    virtual double position() const = 0;  // seconds
    // The picture on show now; null before the first one.
    QImage currentFrame() const { return frame_; }

Q_SIGNALS:
    void frameChanged();
    // The movie reached its end and stopped there.
    void playedToEnd();

protected:
    VideoPlayer(QString path, QObject *parent) : QObject(parent), path_(std::move(path)) {}
    void showFrame(const QImage &frame);

private:
    QString path_;
    QImage frame_;
};

}  // namespace platform::media
