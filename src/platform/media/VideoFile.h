#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace platform::media {

// An MP4 or QuickTime movie read in-process through the FFmpeg libraries: its picture size, its length and
// single frames. Nothing here starts a program.
class VideoFile {
public:
    explicit VideoFile(QString path);

    // False when the file holds no video stream we can read.
    bool isValid() const { return valid_; }
    // As the movie is shown (a movie recorded sideways has its sides swapped); 0 x 0 when invalid.
    QSize pixelSize() const { return size_; }
    double duration() const { return duration_; }  // seconds

    // The frame of the key frame at or before `seconds` (the start for a shorter movie), shown upright;
    // null when nothing decodes.
    QImage frameAt(double seconds) const;

private:
    QString path_;
    bool valid_ = false;
    QSize size_{0, 0};
    double duration_ = 0;
};

}  // namespace platform::media
