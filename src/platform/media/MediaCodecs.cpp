#include "platform/media/MediaCodecs.h"

#include <QCoreApplication>
#include <QLibrary>
#include <atomic>
#include <mutex>

namespace platform::media {

namespace {

std::atomic<MediaCodecs *> installed{nullptr};

}  // namespace

MediaCodecs &MediaCodecs::shared() {
    static std::once_flag loading;
    std::call_once(loading, [] {
        if (installed.load()) return;  // linked into the program (the sanitizer builds of one test)
        // Beside the program once installed; the build's own copy when run from the build.
        QStringList candidates = {QCoreApplication::applicationDirPath() + QStringLiteral("/liborvo_media.so")};
#ifdef ORVO_MEDIA_LIBRARY
        candidates << QStringLiteral(ORVO_MEDIA_LIBRARY);
#endif
        QString failure;
        for (const QString &path : candidates) {
            QLibrary library(path);
            if (library.load()) break;
            failure = library.errorString();
        }
        if (!installed.load()) qFatal("the media library did not load: %s", qPrintable(failure));
    });
    return *installed.load();
}

void MediaCodecs::install(MediaCodecs *codecs) {
    installed.store(codecs);
}

}  // namespace platform::media
