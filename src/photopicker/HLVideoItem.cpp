/*
 * Builds a clip's record, reading the recorded file's byte count as its size.
 */
#include "photopicker/HLVideoItem.h"

#include <QFile>

HLVideoItem HLVideoItem::factorySelectVoiceModelWithFilename(const QString &filename,
                                                             const QString &recordPath,
                                                             const QString &voiceDuration) {
    HLVideoItem item{filename, recordPath, voiceDuration, QStringLiteral("0")};
    QFile file(recordPath);
    // An unopenable file leaves the size "0"; the size comes from reading the whole file into
    // memory.
    if (file.open(QIODevice::ReadOnly)) item.filesize = QString::number(file.readAll().size());
    return item;
}
