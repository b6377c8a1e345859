// Any short file as a movie, as the photo library and the picker read it: a movie either is one, with a
// picture size and a finite length, or is none with neither; a frame, when one decodes, is a picture.
// (A damaged stream may decode at another size than its header gives, so the sizes need not agree.)
#include "FuzzApp.h"
#include "platform/media/VideoFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using platform::media::VideoFile;

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    orvofuzz::ensureApplication();
    static QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("clip.mov"));
    {
        QFile file(path);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const VideoFile movie(path);
    require(std::isfinite(movie.duration()) && movie.duration() >= 0);
    if (!movie.isValid()) {
        require(movie.pixelSize() == QSize(0, 0));
        return 0;
    }
    require(movie.pixelSize().width() > 0 && movie.pixelSize().height() > 0);
    const QImage frame = movie.frameAt(movie.duration() / 2);
    if (!frame.isNull()) require(frame.width() > 0 && frame.height() > 0);
    return 0;
}
