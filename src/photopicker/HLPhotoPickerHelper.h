#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <functional>

#include "platform/photos/PhotoLibrary.h"

#include <optional>

// The picker's toolbox: file names, picture kinds, display texts and sizes, safe saves.
class HLPhotoPickerHelper {
public:
    HLPhotoPickerHelper() = delete;

    // Twelve hex digits of the template's first part hashed with the wall-clock time, a dot, the
    // template's last part. A null template hashes the time with "(null)".
    static QString createHashName(const QString &nameTemplate);

    // The written path, or an empty text when the name is not one plain component or the atomic
    // write failed.
    static QString saveImageData(const QByteArray &data, const QString &name);
    static QString saveSmallImageData(const QByteArray &data, const QString &name);
    // Small copies never share a folder with the pictures, even when both folders answer the same.
    static QString smallImageDirectory();

    static QString contentTypeForImageData(const QByteArray &data);
    static QString getBytesFromDataLength(qint64 length);
    static QString getVideoTimeFromDurationSecond(qint64 seconds);
    static QString transFormAlbumTitle(const QString &title);
    static QSizeF calculateDisplaySize(const platform::Image &image);
    static QSizeF calculateDisplaySize(QSizeF imageSize);

    static bool isPlainFileName(const QString &name);

    // Saves into the named album ("最近项目" for an empty name), made when missing. The completion
    // runs on the main queue, or at once on this thread when access is already refused.
    static void saveImageToAlbum(const platform::Image &image, const QString &albumName,
                                 std::function<void(bool)> completion);
    static void saveVideoToAlbum(const QString &videoFilePath, const QString &albumName,
                                 std::function<void(bool)> completion);
    // The first user album whose title contains the text.
    static std::optional<platform::photos::AssetCollection> getCurrentPhotoCollectionWithTitle(
        const QString &title);

private:
    using AssetRequest = std::function<QString(platform::photos::ChangeRequests &)>;
    static void saveToAlbum(AssetRequest createAsset, QString albumName,
                            std::function<void(bool)> completion);
    static void saveToCollectionWithName(AssetRequest createAsset, const QString &albumName,
                                         std::function<void(bool)> completion);
};
