#include "photopicker/HLEditPhotoItem.h"

#include "photopicker/HLPhotoPickerHelper.h"

#include <QBuffer>

HLEditPhotoItem HLEditPhotoItem::factoryEditImageModel(const platform::Image &image) {
    HLEditPhotoItem item;
    item.editImage = image;
    item.editName = HLPhotoPickerHelper::createHashName(QStringLiteral("editIMG.PNG"));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.uprightBitmap().save(&buffer, "PNG");
    item.editPath = HLPhotoPickerHelper::saveImageData(data, item.editName);
    item.editWidth = qint64(image.size().width());
    item.editHeight = qint64(image.size().height());
    item.editSize = data.size();
    return item;
}
