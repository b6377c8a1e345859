#pragma once

#include "platform/ui/Image.h"

#include <QString>

// A file's kind and icon from its name (the first kind whose text the lower-cased name contains
// anywhere: 1 text, 2 picture, 9 document, 3 presentation, 5 spreadsheet, 4 vector graphic,
// 6 program, 7 audio, 10 PDF, 11 rar, 12 zip, 13 video, else 0), and the names two modules accept.
class HLFileTypeHelper {
public:
    static quint64 matchFiletypeWithName(const QString &name);
    // The icon's name in the kit's bundle; any kind outside the table has the unknown icon.
    static QString iconNameWithFiletype(quint64 filetype);
    static platform::Image matchImageWithFiletype(quint64 filetype);
    static platform::Image matchImageWithName(const QString &name);
    static bool isFiletypeEnableForOAModuleWithName(const QString &name);
    static bool isFiletypeEnableForCRMModuleWithName(const QString &name);
};
