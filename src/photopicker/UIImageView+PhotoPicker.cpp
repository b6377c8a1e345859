#include "photopicker/UIImageView+PhotoPicker.h"

#include "platform/net/ImageLoader.h"
#include "platform/ui/ImageView.h"

void pk_setImageWithPhoto(platform::ImageView *view, const HLPhotoItemPtr &item, PKProgressBlock progress,
                          PKCompletedBlock completed) {
    pk_setImageWithPhoto(platform::net::ImageLoader::shared(), view, item, std::move(progress),
                         std::move(completed));
}

void pk_setImageWithPhoto(platform::net::ImageLoader &loader, platform::ImageView *view,
                          const HLPhotoItemPtr &item, PKProgressBlock progress, PKCompletedBlock completed) {
    auto onProgress = [item, progress = std::move(progress)](qint64 received, qint64 expected) {
        item->receivedSize = received;
        item->expectedSize = expected;
        // An unknown size gives no fraction (and never a NaN).
        if (progress && expected > 0) progress(double(received) / double(expected), item);
    };
    const QString address = item->networkPhotoUrl.toString();
    // The view takes only its latest load (a reused cell never shows an earlier picture); the item
    // learns the outcome through a second waiter on the same load, view or no view.
    if (view) loader.loadInto(view, address, item->thumbPhoto, {}, std::move(onProgress));
    loader.load(
        address,
        [item, completed = std::move(completed)](const platform::Image &image) {
            QString error;
            if (image.isNull()) {
                error = QStringLiteral("the picture could not be loaded");
                item->downloadError = true;
                item->downloadComplete = true;
            } else {
                item->setImageSize(image.size());
                item->thumbPhoto = image;
                item->previewPhoto = image;
                item->downloadComplete = true;
                item->downloadError = false;
            }
            if (completed) completed(image, error, item);
        },
        view ? platform::net::ImageLoader::Progress() : std::move(onProgress));
}
