/*
 * Builds an edit record by encoding the image as PNG once and using those bytes both for the saved
 * file and for editSize, while the width and height come from the image's own size.
 */
#include "photopicker/HLEditPhotoItem.h"

#include "photopicker/HLPhotoPickerHelper.h"
#include "platform/media/ImageEncoder.h"

HLEditPhotoItem HLEditPhotoItem::factoryEditImageModel(const platform::Image &image) {
    HLEditPhotoItem item;
    item.editImage = image;
    item.editName = HLPhotoPickerHelper::createHashName(QStringLiteral("editIMG.PNG"));
    const QByteArray data = platform::media::ImageEncoder::png(image);
    item.editPath = HLPhotoPickerHelper::saveImageData(data, item.editName);
    item.editWidth = qint64(image.size().width());
    item.editHeight = qint64(image.size().height());
    item.editSize = data.size();
    return item;
}
