/*
 * Holds a file's name, path and size as given text, with a factory that only copies its three
 * arguments in order.
 */
#pragma once

#include <QString>

// A plain file record.
struct HLFileItem {
    static HLFileItem factorySelectFileModelWithFilename(const QString &filename, const QString &filepath,
                                                         const QString &filesize) {
        return {filename, filepath, filesize};
    }

    QString filename;
    QString filepath;
    QString filesize;
};
