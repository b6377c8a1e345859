/*
 * Supplies HEIC inputs for tests: a corpus file read from the source tree, a small red picture,
 * and a large camera-like picture encoded through HeicWriter. The camera picture is built once
 * through madeOnce under a fixed key. The decoder program's name is chosen by whether the build is
 * sanitized.
 */
#include "support/HeicFiles.h"

#include "support/AddressSanitizer.h"

#include "support/HeicWriter.h"
#include "support/MadeOnce.h"
#include "support/SourceTree.h"

#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace orvotest {

QByteArray heicOnWhichLibheifAborts() {
    QFile file(sourceTree() +
               QStringLiteral("/tests/fuzz/corpus/image_decode_fuzz/heic-derived-item-to-nothing.heic"));
    // An unreadable file gives an empty array rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString plainHeicDecoder() {
#ifdef ORVO_ASAN
    return QStringLiteral("orvo-heic-decoder-plain");
#else
    return QStringLiteral("orvo-heic-decoder");
#endif
}

QByteArray redHeic(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    return HeicWriter::encode(picture);
}

const QByteArray &cameraHeic() {
    return madeOnce(QStringLiteral("camera-4032x3024"), [] {
        QImage picture(4032, 3024, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 4032, 3024);
        gradient.setColorAt(0, QColor(210, 120, 60));
        gradient.setColorAt(1, QColor(40, 90, 160));
        painter.fillRect(picture.rect(), gradient);
        for (int i = 0; i < 200; ++i) {
            painter.setBrush(QColor::fromHsv(i * 37 % 360, 160, 200));
            // Centres and radii step with i, wrapped by the picture's sides; ring 2 lands at (422,
            // 254) with radii 82 by 62.
            painter.drawEllipse(QPoint(i * 211 % 4032, i * 127 % 3024), 80 + i % 90, 60 + i % 70);
        }
        // The painter is ended so that all drawing is in the image before it is encoded.
        painter.end();
        // The second argument asks for the 320-pixel thumbnail to be stored alongside.
        return HeicWriter::encode(picture, 320);
    });
}

}  // namespace orvotest
