#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <functional>

#include "photopicker/HLAlbumItem.h"
#include "photopicker/HLPhotoItem.h"
#include "platform/media/ExportSession.h"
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

    // Library requests. Every callback may be empty and runs on the main queue; each returns the id of
    // its first request (0: none), which callers cancel through the shared library's image manager.
    using RequestId = platform::photos::ImageRequestId;
    using Info = platform::photos::ImageResultInfo;
    template <typename... Args>
    using Block = std::function<void(Args...)>;

    // `withoutPicture` hears of a final answer that brings no picture, unreadable when the picture is there
    // but cannot be shown (one in the cloud is not there yet); a cancelled request hears nothing.
    static RequestId getPhotoImage(const HLPhotoItemPtr &item,
                                   Block<const platform::Image &, const HLPhotoItemPtr &> completion,
                                   Block<const HLPhotoItemPtr &, bool> withoutPicture = {});
    // Waits for the picture; the completion still runs later on the main queue.
    static RequestId getPhotoOriginalImage(const HLPhotoItemPtr &item,
                                           Block<const platform::Image &, const HLPhotoItemPtr &> completion);
    // `withoutPicture` as for getPhotoImage().
    static RequestId getPhotoForPHAsset(const platform::photos::PhotoAsset &asset, QSizeF size,
                                        Block<const platform::Image &, const Info &> completion,
                                        Block<bool> withoutPicture = {});
    static RequestId getPhotoWithAlbum(const HLAlbumItemPtr &album, QSizeF size,
                                       Block<const platform::Image &, const HLAlbumItemPtr &> completion,
                                       Block<bool> withoutPicture = {});

    // Downloading requests: a result that lies in the cloud starts one second request.
    static RequestId getHighQualityFormatPhoto(const platform::photos::PhotoAsset &asset, QSizeF size,
                                               Block<RequestId> startRequestIcloud,
                                               Block<double> progressHandler,
                                               Block<const platform::Image &> completion,
                                               Block<const Info &> failed);
    static RequestId getImageData(const platform::photos::PhotoAsset &asset,
                                  Block<RequestId> startRequestIcloud, Block<double> progressHandler,
                                  Block<const QByteArray &, int> completion, Block<const Info &> failed);
    static RequestId getLivePhotoForAsset(const platform::photos::PhotoAsset &asset, QSizeF size,
                                          Block<RequestId> startRequestICloud, Block<double> progressHandler,
                                          Block<const platform::photos::LivePhoto &> completion,
                                          Block<> failed);
    static RequestId getAVAssetWithPHAsset(const platform::photos::PhotoAsset &asset,
                                           Block<RequestId> startRequestIcloud, Block<double> progressHandler,
                                           Block<const platform::media::VideoAsset &> completion,
                                           Block<const Info &> failed);
    static RequestId getExportSessionWithPHAsset(
        const platform::photos::PhotoAsset &asset, platform::photos::VideoDeliveryMode deliveryMode,
        const QString &presetName, Block<RequestId> startRequestIcloud, Block<double> progressHandler,
        Block<const std::shared_ptr<platform::media::ExportSession> &, const Info &> completion,
        Block<const Info &> failed);

    // Item requests keep the download's flags, progress and request id in the item.
    static RequestId getImageDataWithModel(const HLPhotoItemPtr &item,
                                           Block<const HLPhotoItemPtr &, RequestId> startRequestIcloud,
                                           Block<const HLPhotoItemPtr &, double> progressHandler,
                                           Block<const HLPhotoItemPtr &, const QByteArray &, int> completion,
                                           Block<const HLPhotoItemPtr &, const Info &> failed);
    static RequestId getLivePhotoWithModel(
        const HLPhotoItemPtr &item, QSizeF size, Block<const HLPhotoItemPtr &, RequestId> startRequestICloud,
        Block<const HLPhotoItemPtr &, double> progressHandler,
        Block<const HLPhotoItemPtr &, const platform::photos::LivePhoto &> completion,
        Block<const HLPhotoItemPtr &, const Info &> failed);
    static RequestId getAVAssetWithModel(
        const HLPhotoItemPtr &item, Block<const HLPhotoItemPtr &, RequestId> startRequestIcloud,
        Block<const HLPhotoItemPtr &, double> progressHandler,
        Block<const HLPhotoItemPtr &, const platform::media::VideoAsset &> completion,
        Block<const HLPhotoItemPtr &, const Info &> failed);

    // The stored size of the items as a size text, once, on the main queue ("0B" for none).
    static void calculatePhotosBytes(const QList<HLPhotoItemPtr> &items, Block<const QString &> completion);

private:
    using AssetRequest = std::function<QString(platform::photos::ChangeRequests &)>;
    static void saveToAlbum(AssetRequest createAsset, QString albumName,
                            std::function<void(bool)> completion);
    static void saveToCollectionWithName(AssetRequest createAsset, const QString &albumName,
                                         std::function<void(bool)> completion);
};
