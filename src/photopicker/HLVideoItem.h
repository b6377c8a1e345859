#pragma once

#include <QString>

// A recorded clip's file record; its size is read from the file.
struct HLVideoItem {
    static HLVideoItem factorySelectVoiceModelWithFilename(const QString &filename, const QString &recordPath,
                                                           const QString &voiceDuration);

    QString filename;
    QString recordPath;
    QString voiceDuration;
    QString filesize;
};
