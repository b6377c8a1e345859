#include "support/HeicFiles.h"

#include "support/HeicWriter.h"
#include "support/SourceTree.h"

#include <QFile>
#include <QImage>

namespace orvotest {

QByteArray heicOnWhichLibheifAborts() {
    QFile file(sourceTree() +
               QStringLiteral("/tests/fuzz/corpus/image_decode_fuzz/heic-derived-item-to-nothing.heic"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray redHeic(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    return HeicWriter::encode(picture);
}

}  // namespace orvotest
