#pragma once

#include <QColor>
#include <QSize>
#include <QString>

namespace orvotest {

// Writes small movies in-process with the FFmpeg libraries (MPEG-4 video; the container follows the file's
// extension, ".mp4" or ".mov"). Frame i is filled with colourOfFrame(i), so a test can tell frames apart; the
// sound, when asked for, is a mono 440 Hz tone as long as the pictures.
class ClipWriter {
public:
    QSize size{32, 24};
    int framesPerSecond = 10;
    int frameCount = 10;
    int keyFrameInterval = 5;
    int clockwiseTurn = 0;  // kept in the stream's display matrix, as phones record sideways movies
    enum class Sound { None, Aac, RawSamples };
    Sound sound = Sound::None;
    int sampleRate = 44100;

    bool write(const QString &path) const;
    static QColor colourOfFrame(int index);
};

}  // namespace orvotest
