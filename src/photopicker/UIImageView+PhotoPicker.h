#pragma once

#include "photopicker/HLPhotoItem.h"

#include <functional>

namespace platform {
class ImageView;
namespace net {
class ImageLoader;
}
}  // namespace platform

// Loads the item's network picture into the view through the shared remote-image loader, showing the
// item's thumbnail until then, and writes the sizes, the picture and the outcome into the item.
// The progress block runs on the main thread only while the expected size is known (above 0); the
// completion gets the picture (null on failure), an error text (empty on success) and the item.
using PKProgressBlock = std::function<void(double fraction, const HLPhotoItemPtr &item)>;
using PKCompletedBlock =
    std::function<void(const platform::Image &image, const QString &error, const HLPhotoItemPtr &item)>;

void pk_setImageWithPhoto(platform::ImageView *view, const HLPhotoItemPtr &item,
                          PKProgressBlock progress = {}, PKCompletedBlock completed = {});
// The same through another loader (tests).
void pk_setImageWithPhoto(platform::net::ImageLoader &loader, platform::ImageView *view,
                          const HLPhotoItemPtr &item, PKProgressBlock progress, PKCompletedBlock completed);
