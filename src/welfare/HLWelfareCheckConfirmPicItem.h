#pragma once

#include <QSizeF>
#include <QString>

// One tile of a picture row: a saved picture, or the row's "add" tile. Rows keep tiles by shared
// pointer and remove them by identity, so a tile has no equality of its own.
struct HLWelfareCheckConfirmPicItem {
    bool isDefalut = false;  // the "add" tile
    QString filename;
    QString filepath;  // what the upload reads
    QSizeF imageSize;
    QString fileUrl;  // the stored address; empty until uploaded
};
